// The realm interior: the realm's tableau in five parallax layers, its characters standing in it, the
// pieces on its ground, and the panel naming the realm and its performer. The player does not walk here:
// the pointer sways the layers, clicks talk and take, and Escape or the back button leave.
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { artifactById, type Piece } from '../../content/artifacts';
import { sortLinks, type PageRealm } from '../../content/realms';
import type { DrawnPath } from '../../engine';
import type { SceneContext } from '../../expedition/scene-slots';
import { loopStarted, loopStopped, recordFrame, setActivity } from '../../expedition/performance/perf';
import { scrollActions } from '../../expedition/store';
import { drawBucket } from '../../plate/bucket';
import type { RealmDrawing } from './drawing';
import {
  amplitudes, bubbleLayout, bubbleSize, handleReserve, sceneScale, characterHit, characterLabel, charactersOverPieces, clickCharacter, depthLayer, depthOpacity,
  depths, fixed1, groundPiecesOf, INK, inhabitantsOf, layerNames, MIN_TARGET_PX, PAPER, phaseDelay, pieceHit, pieceLabel, pressEscape,
  quietState, reachedTarget, readingOrder, SCENE_H, SCENE_W, swayOf,
  type Depth, type Holding, type Inhabitant, type LayerName, type SceneItem, type ShownTarget, type TalkState,
} from './model';
import { startParallax, type ParallaxHost } from './parallax';
import { realmPaperCanvas } from './paper';
import { readyRealmDrawing, realmDrawing } from './realm-client';
import { useSceneFocus } from '../../walkable/focus';
import { useSceneKeys } from '../../walkable/keys';
import { svgOrderRuns } from '../../raster/draw';
import { askRasterEarly, RasterLayer, rasterWanted, useRasterPath } from '../../raster/RasterLayer';
import type { RasterView } from '../../raster/raster-view';
import '../../styles/realm-interior.css';

const NO_PATHS: readonly DrawnPath[] = Object.freeze([]);

/**
 * Whether each layer's pen work is drawn as bitmaps by the raster worker (where the web view can) rather
 * than as SVG paths, when the page does not say (`?raster=1`, or "ostmere.raster" stored as "1" or "0").
 */
export const REALM_RASTER_BY_DEFAULT = false;
askRasterEarly(typeof window !== 'undefined' && rasterWanted(REALM_RASTER_BY_DEFAULT));
const REALM_COLOURS = Object.freeze({ ink: INK, paper: PAPER });
// The bitmaps fill the layer's element; the scene is placed in it as the SVG's "meet" places its view box.
const STROKES_HOST = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;pointer-events:none';
const exactScale = (s: number) => s;

/**
 * A layer's pen work as bitmaps, the SVG drawing standing in until they cover the layer: one bitmap grid
 * at the scene's own scale and its sway margin, moved with the layer's element by the parallax and drawn
 * again only when the window's size changes.
 */
const RasterStrokes = memo(function RasterStrokes({ paths, amplitude, viewBox }: { paths: readonly DrawnPath[]; amplitude: number; viewBox: string }) {
  const svg = useRef<SVGSVGElement>(null);
  const view = useRef<RasterView | null>(null);
  const [covered, setCovered] = useState(false);
  const sway = swayOf(amplitude);
  const mx = Math.ceil(sway.x) + 2, my = Math.ceil(sway.y) + 2;
  const bounds = useMemo(() => ({ x: -mx, y: -my, w: SCENE_W + 2 * mx, h: SCENE_H + 2 * my }), [mx, my]);
  const options = useMemo(() => ({ quantum: exactScale, overview: false, still: true, margin: Math.max(mx, my), onCovered: () => setCovered(true) }), [mx, my]);
  const lists = useMemo(() => svgOrderRuns(paths), [paths]);
  const placed = useRef('');
  const place = () => {
    const v = view.current;
    const layer = svg.current?.parentElement;
    if (!v || !layer) return;
    const w = layer.clientWidth, h = layer.clientHeight;
    const key = `${w} ${h}`;
    if (key === placed.current) return;
    placed.current = key;
    const s = Math.min(w / SCENE_W, h / SCENE_H);
    v.place({ tx: (w - SCENE_W * s) / 2, ty: (h - SCENE_H * s) / 2, scale: s }, { width: w, height: h });
  };
  useLayoutEffect(place);
  useEffect(() => {
    const onResize = () => place();
    window.addEventListener('resize', onResize, { passive: true });
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return (
    <>
      <RasterLayer
        lists={lists}
        colours={REALM_COLOURS}
        bounds={bounds}
        name="realm"
        hostStyle={STROKES_HOST}
        options={options}
        before={() => svg.current}
        onView={(v) => {
          view.current = v;
          placed.current = '';
          place();
        }}
      />
      <svg ref={svg} class="sv-realm-strokes" viewBox={viewBox} preserveAspectRatio="xMidYMid meet" style={covered ? { display: 'none' } : undefined}>
        {covered ? null : <Paths paths={paths} />}
      </svg>
    </>
  );
});
const Paths = memo(function Paths({ paths }: { paths: readonly DrawnPath[] }) {
  return <>{paths.map((p, i) => drawBucket({ ...p, key: String(i) }, p.colour ?? INK, PAPER))}</>;
});

const PaperEdge = memo(function PaperEdge({ paths }: { paths: readonly DrawnPath[] }) {
  return (
    <>
      {paths.filter((p) => !p.occlude).map((p, i) => (
        <path key={String(i)} d={p.d} fill={p.fill ? PAPER : 'none'} stroke={PAPER} stroke-width={(p.w || 1) + 5} stroke-opacity={0.92} stroke-linecap="round" stroke-linejoin="round" />
      ))}
    </>
  );
});

/** The remark bubble of a speaker standing at `at` (scene units), drawn in its own units. */
export function RemarkBubble({ remark, height, accent, at = { x: SCENE_W / 2, y: SCENE_H }, margin, size = 1, rightMargin }: {
  remark: string; height: number; accent: string; at?: { x: number; y: number }; margin?: number; size?: number; rightMargin?: number;
}) {
  const b = bubbleLayout(remark, at, height, margin, size, rightMargin ?? margin);
  const n = b.lines.length;
  const style = size === 1 ? { '--sv-halo': '4.5px' } : { '--sv-halo': `${fixed1(4.5 * size)}px`, fontSize: `${fixed1(14 * size)}px` };
  return (
    <g class="sv-prompt-in sv-npc-bubble" pointer-events="none" data-flipped={b.flipped ? '1' : '0'}>
      {b.leader ? (
        <path d={`M 0 ${fixed1(b.leader.from)} L 0 ${fixed1(b.leader.to)}`} stroke={accent} stroke-width={0.8} stroke-opacity={0.7} fill="none" />
      ) : null}
      {b.lines.map((line, i) => (
        <text
          class="sv-label sv-npc-line"
          x={fixed1(b.x)}
          y={fixed1(b.baseline - (n - 1 - i) * 17 * size)}
          text-anchor={b.flipped ? 'end' : undefined}
          style={style}
        >{line}</text>
      ))}
      <path d={`M ${fixed1(b.underline.x0)} ${fixed1(b.underline.y)} L ${fixed1(b.underline.x1)} ${fixed1(b.underline.y)}`} stroke={accent} stroke-width={0.7} stroke-opacity={0.5} fill="none" />
    </g>
  );
}

export interface StageProps {
  drawing: RealmDrawing | undefined;
  inhabitants: readonly Inhabitant[];
  ground: readonly Piece[];
  talk: TalkState;
  accent: string;
  onCharacter: (who: Inhabitant) => void;
  onPiece: (piece: Piece) => void;
  /** The character or piece whose key has the focus: it wears the focus ring. */
  focused?: string | null;
  /** How much the bubbles' letters are enlarged, for a scene shown small. */
  bubbleScale?: number;
  /** Scene units at the right edge kept clear for the Scroll's handle. */
  rightReserve?: number;
  /** Receives each moving picture, bottom to top, with its parallax amplitude. */
  layerRef?: (index: number, el: HTMLDivElement | null, amplitude: number) => void;
  /** The layers' pen work drawn as bitmaps by the raster worker (the view has found that it can). */
  rastered?: boolean;
}

function setNear(event: Event, id: string, near: boolean) {
  // The hover state is one attribute on the character's root, written without drawing anything again; a
  // stand-in hit over the pieces finds its character by id.
  const scene = (event.currentTarget as Element | null)?.closest?.('.sv-realm-scene');
  scene?.querySelector(`.sv-npc-root[data-npc="${id}"]`)?.setAttribute('data-near', near ? '1' : '0');
}

function FocusRing({ cy, r }: { cy: number; r: number }) {
  // Two pen rings in the scene's ink, the outer one faint, like the plate's own marks.
  return (
    <g class="sv-focus-ring" pointer-events="none">
      <circle cx={0} cy={fixed1(cy)} r={fixed1(r)} stroke={INK} stroke-width={1.6} fill="none" />
      <circle cx={0} cy={fixed1(cy)} r={fixed1(r + 4)} stroke={INK} stroke-width={0.7} stroke-opacity={0.45} fill="none" stroke-dasharray="5 4" />
    </g>
  );
}

function Npc({ who, drawing, accent, focused, onCharacter }: {
  who: Inhabitant; drawing: RealmDrawing | undefined; accent: string; focused: boolean; onCharacter: (who: Inhabitant) => void;
}) {
  const c = who.character;
  const figure = drawing?.figures[c.id];
  const mark = who.carried && who.carriedDrawn ? drawing?.carried[who.carried.id] : undefined;
  const parts = (
    <>
      <g class="sv-npc-body"><Paths paths={figure?.body ?? NO_PATHS} /></g>
      <g class="sv-npc-limbs"><Paths paths={figure?.limbs ?? NO_PATHS} /></g>
      <g class="sv-npc-head"><Paths paths={figure?.head ?? NO_PATHS} /></g>
      <Paths paths={figure?.detail ?? NO_PATHS} />
    </>
  );
  const scaled = figure && figure.scale !== 1;
  const hit = characterHit(c);
  return (
    <g
      class="sv-npc-root"
      data-near="0"
      data-npc={c.id}
      data-focus={focused ? '1' : undefined}
      transform={`translate(${fixed1(SCENE_W * c.x)} ${fixed1(SCENE_H * c.y)})`}
      opacity={depthOpacity[c.depth]}
      style={{ '--sv-npc-phase': phaseDelay(c.id) }}
    >
      <g class="sv-npc-figure">
        <g class={`sv-npc sv-npc-${c.behaviour}`}>
          {scaled ? <g transform={`scale(${figure.scale})`}>{parts}</g> : parts}
          {mark ? (
            <g class="sv-npc-carried" data-piece={who.carried!.id} transform={`translate(${fixed1(0.3 * c.height)} ${fixed1(-0.42 * c.height)})`}>
              <Paths paths={mark} />
            </g>
          ) : null}
        </g>
      </g>
      {who.interactive ? (
        <g class="sv-npc-notice" pointer-events="none">
          <circle cx={0} cy={fixed1(-c.height - 14)} r={4.2} stroke={accent} stroke-width={1.4} fill="none" />
          <circle cx={0} cy={fixed1(-c.height - 14)} r={1.3} fill={accent} />
        </g>
      ) : null}
      {focused ? <FocusRing cy={-0.5 * c.height} r={hit.r} /> : null}
      <circle
        class="sv-npc-hit"
        cx={0}
        cy={fixed1(-0.5 * c.height)}
        r={fixed1(hit.r)}
        fill="transparent"
        pointer-events={who.interactive ? 'all' : 'none'}
        onPointerEnter={(e) => setNear(e, c.id, true)}
        onPointerLeave={(e) => setNear(e, c.id, false)}
        onClick={() => onCharacter(who)}
      />
    </g>
  );
}

/** A character's hit circle again, over the pieces lying in front of it, where it is the smaller target. */
function StandInHit({ who, onCharacter }: { who: Inhabitant; onCharacter: (who: Inhabitant) => void }) {
  const hit = characterHit(who.character);
  return (
    <circle
      class="sv-npc-hit sv-npc-stand-in"
      data-npc-hit={who.character.id}
      cx={fixed1(hit.x)}
      cy={fixed1(hit.y)}
      r={fixed1(hit.r)}
      fill="transparent"
      pointer-events="all"
      onPointerEnter={(e) => setNear(e, who.character.id, true)}
      onPointerLeave={(e) => setNear(e, who.character.id, false)}
      onClick={() => onCharacter(who)}
    />
  );
}

function GroundPiece({ piece, mark, accent, focused, onPiece }: {
  piece: Piece; mark: readonly DrawnPath[]; accent: string; focused: boolean; onPiece: (p: Piece) => void;
}) {
  const at = piece.at!;
  return (
    <g class="sv-piece" data-piece={piece.id} data-focus={focused ? '1' : undefined} transform={`translate(${fixed1(SCENE_W * at.x)} ${fixed1(SCENE_H * at.y)})`}>
      {/* A paper edge under the mark, so that it reads over whatever busy scenery it lies on. */}
      <g class="sv-piece-ground"><PaperEdge paths={mark} /></g>
      <g class="sv-piece-mark"><Paths paths={mark} /></g>
      <circle class="sv-piece-halo" cx={0} cy={-44} r={5} stroke={accent} stroke-width={1.5} fill="none" />
      {focused ? <FocusRing cy={-20} r={40} /> : null}
      <circle class="sv-piece-hit" cx={0} cy={-10} r={52} fill="transparent" onClick={() => onPiece(piece)} />
    </g>
  );
}

/** The bands over the front layer, one per depth: far, mid, near, each swaying with its depth's layer. */
const bandLayer: Readonly<Record<Depth, LayerName>> = depthLayer;

/**
 * The drawing itself. The five layers of the tableau, bottom to top, each the pen work with any quiet
 * character standing in it; then, over the front layer, one band per depth holding what the player can act
 * on (the ground pieces with the near band), so no stroke of the scenery ever covers it, each band swaying
 * with its own depth's layer; then the open bubbles over everything. Each picture is composited apart: the
 * parallax then only moves finished pictures, and a figure's idle motion repaints its band alone.
 */
export function RealmStage({ drawing, inhabitants, ground, talk, accent, onCharacter, onPiece, focused = null, bubbleScale = 1, rightReserve = 0, layerRef, rastered = false }: StageProps) {
  const viewBox = `0 0 ${SCENE_W} ${SCENE_H}`;
  let index = 0;
  const picture = (kind: string, name: string, amplitude: number, content: ComponentChildren, attrs: Record<string, string>) => {
    const i = index++;
    return (
      <div class={`sv-realm-layer ${kind}`} {...attrs} ref={layerRef ? (el: HTMLDivElement | null) => layerRef(i, el, amplitude) : undefined}>
        {content}
      </div>
    );
  };
  const npcGroup = (depth: Depth, group: readonly Inhabitant[]) => (
    <g class="sv-npc-depth" data-depth={depth}>
      {group.map((w) => (
        <Npc who={w} drawing={drawing} accent={accent} focused={focused === w.character.id} onCharacter={onCharacter} />
      ))}
    </g>
  );
  const layers = layerNames.map((name) => {
    // Quiet characters stay in their layer, where the Part's stacking puts them.
    const groups = depths.filter((d) => depthLayer[d] === name).flatMap((depth) => {
      const group = inhabitants.filter((w) => w.character.depth === depth && !w.interactive);
      return group.length ? [npcGroup(depth, group)] : [];
    });
    const paths = drawing?.layers[name] ?? NO_PATHS;
    return picture('sv-realm-pen', name, amplitudes[name], (
      <>
        {rastered ? <RasterStrokes paths={paths} amplitude={amplitudes[name]} viewBox={viewBox} /> : (
          <svg class="sv-realm-strokes" viewBox={viewBox} preserveAspectRatio="xMidYMid meet">
            <Paths paths={paths} />
          </svg>
        )}
        {groups.length ? <svg class="sv-realm-figures" viewBox={viewBox} preserveAspectRatio="xMidYMid meet">{groups}</svg> : null}
      </>
    ), rastered ? { 'data-layer': name, 'data-rastered': 'true' } : { 'data-layer': name });
  });
  const standIns = charactersOverPieces(inhabitants, ground);
  const bands = depths.map((depth) => {
    const group = inhabitants.filter((w) => w.character.depth === depth && w.interactive);
    const pieces = depth === 'near'
      ? ground.map((piece) => {
        const mark = drawing?.ground[piece.id];
        return mark ? <GroundPiece piece={piece} mark={mark} accent={accent} focused={focused === piece.id} onPiece={onPiece} /> : null;
      }).filter((el) => el !== null)
      : [];
    const content = pieces.length + group.length > 0 ? (
      <svg class="sv-realm-figures" viewBox={viewBox} preserveAspectRatio="xMidYMid meet">
        {pieces}
        {pieces.length && standIns.length ? (
          <g class="sv-npc-stand-ins">{standIns.map((w) => <StandInHit who={w} onCharacter={onCharacter} />)}</g>
        ) : null}
        {group.length ? npcGroup(depth, group) : null}
      </svg>
    ) : null;
    return picture('sv-realm-band', depth, amplitudes[bandLayer[depth]], content, { 'data-band': depth });
  });
  const bubbles = depths.map((depth) => {
    const id = talk.open[depth];
    const who = id === null ? undefined : inhabitants.find((w) => w.character.id === id);
    const c = who?.character;
    const at = c ? { x: SCENE_W * c.x, y: SCENE_H * c.y } : undefined;
    const amplitude = amplitudes[bandLayer[depth]];
    const content = c && at && who.remark !== undefined ? (
      <svg class="sv-realm-figures" viewBox={viewBox} preserveAspectRatio="xMidYMid meet">
        <g class="sv-npc-talk" data-npc-talk={c.id} transform={`translate(${fixed1(at.x)} ${fixed1(at.y)})`}>
          <RemarkBubble remark={who.remark} height={c.height} accent={accent} at={at} margin={8 + swayOf(amplitude).x} size={bubbleScale} rightMargin={8 + swayOf(amplitude).x + rightReserve} />
        </g>
      </svg>
    ) : null;
    return picture('sv-realm-talk', depth, amplitude, content, { 'data-talk': depth });
  });
  return <div class="sv-realm-pictures" aria-hidden="true">{layers}{bands}{bubbles}</div>;
}

const itemId = (item: SceneItem) => (item.kind === 'character' ? item.who.character.id : item.piece.id);

/** The keys of the scene: one button per character and piece, in reading order, over where each stands. */
export function SceneKeys({ items, onCharacter, onPiece, onFocus, least = 0 }: {
  items: readonly SceneItem[];
  onCharacter: (who: Inhabitant) => void;
  onPiece: (piece: Piece) => void;
  onFocus: (id: string | null) => void;
  /** The least radius a key is given, in scene units: a screen reader's touch finds it as a finger would. */
  least?: number;
}) {
  return (
    <div class="sv-realm-keys">
      {items.map((item) => {
        const hit = item.kind === 'character' ? characterHit(item.who.character) : pieceHit(item.piece);
        const id = itemId(item);
        const label = item.kind === 'character'
          ? characterLabel(item.who)
          : pieceLabel(item.piece, artifactById(item.piece.artifactId)?.name);
        // Kept inside the box, so that focusing one never scrolls the clipped scene.
        const r = Math.max(hit.r, least);
        const d = 2 * r;
        const left = Math.min(Math.max(hit.x - r, 0), SCENE_W - d);
        const top = Math.min(Math.max(hit.y - r, 0), SCENE_H - d);
        return (
          <button
            // Keyed by what it stands for: a card closing hands focus back to the key that opened it, which
            // must still be that figure's key once a piece before it has left the ground.
            key={id}
            type="button"
            class="sv-realm-key"
            data-key-for={id}
            aria-label={label}
            style={{ left: `${(100 * left) / SCENE_W}%`, top: `${(100 * top) / SCENE_H}%`, width: `${(100 * d) / SCENE_W}%`, height: `${(100 * d) / SCENE_H}%` }}
            onFocus={() => onFocus(id)}
            onBlur={() => onFocus(null)}
            onClick={() => (item.kind === 'character' ? onCharacter(item.who) : onPiece(item.piece))}
          />
        );
      })}
    </div>
  );
}

/** The header bar and the realm panel with the performer's links; the panel folds to its name. */
export function RealmPanel({ realm, onLeave, open = true, onToggle }: {
  realm: PageRealm; onLeave: () => void; open?: boolean; onToggle?: () => void;
}) {
  const performer = realm.artists?.[0];
  const heading = performer?.displayName ?? realm.name;
  const links = performer ? sortLinks(performer) : [];
  return (
    <>
      <header class="sv-vellum-bar sv-realm-bar">
        <button type="button" class="sv-underline sv-realm-back" onClick={onLeave}>← Back to the plate</button>
        <span class="sv-realm-archetype">{performer?.archetype ?? ''}</span>
      </header>
      <aside class="sv-vellum sv-realm-panel" data-open={open ? '1' : '0'}>
        <p class="sv-realm-name">{realm.name}</p>
        <h1 class="sv-realm-heading">{heading}</h1>
        {onToggle ? (
          <button type="button" class="sv-realm-fold" aria-expanded={open ? 'true' : 'false'} aria-controls="sv-realm-notes" onClick={onToggle}>
            {open ? 'Fold away' : 'Read more'}
          </button>
        ) : null}
        <div class="sv-realm-notes" id="sv-realm-notes" hidden={!open}>
          <p class="sv-realm-summary">{realm.summary}</p>
          {realm.lore.map((line) => <p class="sv-realm-lore">{line}</p>)}
          {links.length > 0 ? (
            <nav class="sv-realm-links" aria-label={`${heading} links`}>
              <ul>
                {links.map((link) => (
                  <li>
                    <a class="sv-underline" href={link.url} target="_blank" rel="noopener noreferrer">{link.label}</a>
                  </li>
                ))}
              </ul>
            </nav>
          ) : null}
        </div>
      </aside>
    </>
  );
}

export interface RealmInteriorProps {
  realm: PageRealm;
  accent: string;
  holding: Holding;
  onLeave: () => void;
  onTakePiece: (piece: Piece) => void;
  /** The store's `hearFrom`. */
  onHear: (id: string) => void;
}

const meter = { recordFrame, setActivity, loopStarted, loopStopped };

/** Windows too small to show the panel's notes without covering the scene start with them folded. */
const FOLDED_QUERY = '(max-width: 1023px), (max-height: 759px)';

function startsFolded(): boolean {
  try {
    return typeof window !== 'undefined' && window.matchMedia?.(FOLDED_QUERY).matches === true;
  } catch {
    return false;
  }
}

/**
 * How the scene fits this window: its bubbles' letters' enlargement, the handle's share of the right edge,
 * and the radius in scene units of the least touch target.
 */
function windowFit(): { size: number; reserve: number; least: number } {
  if (typeof window === 'undefined') return { size: 1, reserve: 0, least: 0 };
  const { innerWidth: w, innerHeight: h } = window;
  const k = sceneScale(w, h);
  return { size: bubbleSize(k), reserve: handleReserve(w, h), least: MIN_TARGET_PX / 2 / k };
}

/** Each thing to act on as its hit circle is shown now (swayed with its band), in window pixels. */
function shownTargets(scene: Element, items: readonly SceneItem[]): ShownTarget[] {
  return items.flatMap((item) => {
    const id = itemId(item);
    const hit = scene.querySelector(item.kind === 'character'
      ? `.sv-realm-band [data-npc="${id}"] > .sv-npc-hit`
      : `.sv-realm-band [data-piece="${id}"] > .sv-piece-hit`);
    if (!hit) return [];
    const r = hit.getBoundingClientRect();
    return r.width > 0 ? [{ id, x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2 }] : [];
  });
}

export function RealmInteriorView({ realm, accent, holding, onLeave, onTakePiece, onHear }: RealmInteriorProps) {
  const [drawn, setDrawn] = useState<RealmDrawing | undefined>(() => readyRealmDrawing(realm.slug));
  const drawing = drawn?.slug === realm.slug ? drawn : readyRealmDrawing(realm.slug);
  const [talk, setTalk] = useState<TalkState>(quietState);
  const [focused, setFocused] = useState<string | null>(null);
  const [panelOpen, setPanelOpen] = useState(() => !startsFolded());
  const [fit, setFit] = useState(windowFit);
  const [inked, setInked] = useState(false);
  const rastered = useRasterPath(rasterWanted(REALM_RASTER_BY_DEFAULT));
  useEffect(() => {
    const onResize = () => setFit(windowFit());
    window.addEventListener('resize', onResize, { passive: true });
    return () => window.removeEventListener('resize', onResize);
  }, []);
  useEffect(() => {
    // A window made small while the notes are open would have them over the scene: they fold as it crosses
    // into the small sizes, and open again as it leaves them; between crossings the player's choice holds.
    let query: MediaQueryList | undefined;
    try {
      query = window.matchMedia?.(FOLDED_QUERY);
    } catch {
      query = undefined;
    }
    if (!query?.addEventListener) return undefined;
    const onChange = (e: MediaQueryListEvent) => setPanelOpen(!e.matches);
    query.addEventListener('change', onChange);
    return () => query.removeEventListener('change', onChange);
  }, []);
  const latest = useRef({ talk, onLeave });
  latest.current = { talk, onLeave };
  const layers = useRef<(HTMLDivElement | null)[]>([]);
  // The scene holds the keyboard's focus on entering, and takes it back when a card closes over a key that
  // has gone (a piece taken from the ground) or over nothing focused (a click on the tableau).
  const scene = useRef<HTMLDivElement>(null);
  useSceneFocus(scene);
  const layerAmps = useRef<number[]>([]);

  useEffect(() => {
    if (drawing) return undefined;
    let live = true;
    realmDrawing(realm.slug).then((d) => live && setDrawn(d), () => {});
    return () => { live = false; };
  }, [realm.slug, drawing]);

  useLayoutEffect(() => {
    if (!drawing) return undefined;
    // The frame that first paints the tableau, for the benchmark and a profiler: the next animation frame
    // after the commit is the one that paints it.
    const h = requestAnimationFrame(() => {
      try {
        performance.mark('sv-realm-drawn', { detail: { slug: realm.slug } });
      } catch {
        // Only a measure.
      }
    });
    return () => cancelAnimationFrame(h);
  }, [drawing]);

  useEffect(() => startParallax(window as unknown as ParallaxHost, () => layers.current, meter, () => layerAmps.current), []);

  useSceneKeys({
    down(event) {
      if (event.defaultPrevented) return;
      if (event.key === 'Escape') {
        const { state, leave } = pressEscape(latest.current.talk);
        if (leave) latest.current.onLeave();
        else setTalk(state);
        return;
      }
      // E on a character's or a piece's key acts as its click; Enter and Space are the button's own.
      const target = event.target as Element | null;
      if ((event.key === 'e' || event.key === 'E') && !event.metaKey && !event.ctrlKey && !event.altKey
        && target?.classList?.contains('sv-realm-key')) {
        event.preventDefault();
        if (!event.repeat) (target as HTMLButtonElement).click();
      }
    },
  });

  // Derived on every draw, so a store change (a piece taken, an inner realm visited) shows at once.
  const inhabitants = inhabitantsOf(realm.slug, holding);
  const ground = groundPiecesOf(realm.slug, holding).filter((p) => !drawing || drawing.ground[p.id]);
  const overheard = talk.overheard === null ? undefined : inhabitants.find((w) => w.character.id === talk.overheard);
  const overheardLine = overheard ? overheard.remark : undefined;
  const items = readingOrder(inhabitants, ground);
  const talkers = items.filter((i) => i.kind === 'character').length;
  const pieces = items.length - talkers;

  const onCharacter = (who: Inhabitant) => {
    const outcome = clickCharacter(latest.current.talk, who);
    if (outcome.kind === 'take') onTakePiece(outcome.piece);
    else if (outcome.kind === 'talk') {
      setTalk(outcome.state);
      if (outcome.hear !== undefined) onHear(outcome.hear);
    }
  };

  // A click that met no hit circle comes to the scene itself: on a scene shown small it is for the thing
  // whose circle, grown to a finger's width, it falls in.
  const onReach = (event: MouseEvent) => {
    if (event.target !== event.currentTarget) return;
    const id = reachedTarget({ x: event.clientX, y: event.clientY }, shownTargets(event.currentTarget as Element, items));
    const item = id === null ? undefined : items.find((i) => itemId(i) === id);
    if (item?.kind === 'character') onCharacter(item.who);
    else if (item) onTakePiece(item.piece);
  };

  const counted = (n: number, one: string, many: string) => `${n === 0 ? 'no' : n} ${n === 1 ? one : many}`;
  const label = `${realm.name}: ${counted(talkers, 'figure', 'figures')} to listen to, ${counted(pieces, 'piece', 'pieces')} to take. `
    + 'Tab between them, Enter, E or Space to act, Escape to leave.';

  return (
    <div
      class={`sv-realm sv-cursor-none sv-paper sv-grain sv-vignette${inked ? '' : ' sv-ink-in'}`}
      onAnimationEnd={(e) => { if (e.target === e.currentTarget && e.animationName === 'sv-realm-ink-in') setInked(true); }}
      data-realm={realm.slug}
      data-drawn={drawing ? '1' : '0'}
      style={{ '--sv-realm-accent': accent }}
    >
      <canvas class="sv-realm-paper" ref={realmPaperCanvas} aria-hidden="true" />
      <div ref={scene} class="sv-realm-scene" role="region" aria-label={label} tabIndex={-1} data-sv-scene="" onClick={onReach}>
        <RealmStage
          drawing={drawing}
          inhabitants={inhabitants}
          ground={ground}
          talk={talk}
          accent={accent}
          focused={focused}
          bubbleScale={fit.size}
          rightReserve={fit.reserve}
          rastered={rastered}
          onCharacter={onCharacter}
          onPiece={onTakePiece}
          layerRef={(i, el, amplitude) => { layers.current[i] = el; layerAmps.current[i] = amplitude; }}
        />
        <SceneKeys items={items} onCharacter={onCharacter} onPiece={onTakePiece} onFocus={setFocused} least={fit.least} />
      </div>
      <RealmPanel realm={realm} onLeave={onLeave} open={panelOpen} onToggle={() => setPanelOpen((o) => !o)} />
      <div class="sv-realm-overheard-live" aria-live="polite">
        {overheardLine !== undefined ? (
          <p class="sv-vellum sv-prompt-in sv-realm-overheard">
            <span class="sv-realm-overheard-word">overheard</span>
            {overheardLine}
          </p>
        ) : null}
      </div>
    </div>
  );
}

/** The scene of phase "realm": the current realm with the store's holdings. */
export function RealmInterior(ctx: SceneContext) {
  const realm = ctx.realms.find((r) => r.slug === ctx.state.currentRealm);
  if (!realm) return null;
  const h = ctx.holdings;
  const holding: Holding = {
    held: h.held,
    completed: h.completed,
    keys: h.keys.map((k) => k.id),
    innerVisited: ctx.scroll.innerVisited,
    found: ctx.scroll.discoveryIds,
  };
  return (
    <RealmInteriorView
      realm={realm}
      accent={ctx.derived.accent}
      holding={holding}
      onLeave={ctx.controller.leaveRealm}
      onTakePiece={ctx.controller.takePiece}
      onHear={(id) => scrollActions().hearFrom(id)}
    />
  );
}


// The realm interior: the realm's tableau in five parallax layers, its characters standing in it, the
// pieces on its ground, and the panel naming the realm and its performer. The player does not walk here:
// the pointer sways the layers, clicks talk and take, and Escape or the back button leave.
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { Piece } from '../../content/artifacts';
import { sortLinks, type PageRealm } from '../../content/realms';
import type { DrawnPath } from '../../engine/drawings';
import type { SceneContext } from '../../expedition/scene-slots';
import { loopStarted, loopStopped, recordFrame, setActivity } from '../../expedition/performance/perf';
import { scrollActions } from '../../expedition/store';
import { drawBucket } from '../../plate/bucket';
import type { RealmDrawing } from './drawing';
import {
  clickCharacter, depthLayer, depthOpacity, depths, fillLines, fixed1, groundPiecesOf, INK, inhabitantsOf,
  layerNames, PAPER, phaseDelay, pressEscape, quietState, SCENE_H, SCENE_W,
  type Holding, type Inhabitant, type TalkState,
} from './model';
import { startParallax, type ParallaxHost } from './parallax';
import { vignetteCanvas } from '../vignette';
import { readyRealmDrawing, realmDrawing } from './realm-client';
import { useSceneKeys } from '../../walkable/keys';
import '../../styles/realm-interior.css';

const NO_PATHS: readonly DrawnPath[] = Object.freeze([]);

const Paths = memo(function Paths({ paths }: { paths: readonly DrawnPath[] }) {
  return <>{paths.map((p, i) => drawBucket({ ...p, key: String(i) }, p.colour ?? INK, PAPER))}</>;
});

/** The remark bubble over a character of this height, in its root group's units. */
export function RemarkBubble({ remark, height, accent }: { remark: string; height: number; accent: string }) {
  const lines = fillLines(remark);
  const h = -height - 40;
  const n = lines.length;
  const last = lines[n - 1] ?? '';
  return (
    <g class="sv-prompt-in sv-npc-bubble" pointer-events="none">
      <path d={`M 0 ${fixed1(-height - 16)} L 0 ${fixed1(h + 6)}`} stroke={accent} stroke-width={0.8} stroke-opacity={0.7} fill="none" />
      {lines.map((line, i) => (
        <text class="sv-label sv-npc-line" x={10} y={fixed1(h - (n - 1 - i) * 17)} style={{ '--sv-halo': '4.5px' }}>{line}</text>
      ))}
      <path d={`M 8 ${fixed1(h + 5)} L ${fixed1(8 + Math.min(280, 7 * last.length))} ${fixed1(h + 5)}`} stroke={accent} stroke-width={0.7} stroke-opacity={0.5} fill="none" />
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
  /** Receives each layer, bottom to top, for the parallax writes. */
  layerRef?: (index: number, el: HTMLDivElement | null) => void;
}

function setNear(event: Event, near: boolean) {
  // The hover state is one attribute on the character's root, written without drawing anything again.
  const root = (event.currentTarget as Element | null)?.parentNode as Element | null;
  root?.setAttribute('data-near', near ? '1' : '0');
}

function Npc({ who, drawing, open, accent, onCharacter }: {
  who: Inhabitant; drawing: RealmDrawing | undefined; open: boolean; accent: string; onCharacter: (who: Inhabitant) => void;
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
  return (
    <g
      class="sv-npc-root"
      data-near="0"
      data-npc={c.id}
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
      <circle
        class="sv-npc-hit"
        cx={0}
        cy={fixed1(-0.5 * c.height)}
        r={fixed1(Math.max(26, 0.62 * c.height))}
        fill="transparent"
        pointer-events={who.interactive ? 'all' : 'none'}
        onPointerEnter={(e) => setNear(e, true)}
        onPointerLeave={(e) => setNear(e, false)}
        onClick={() => onCharacter(who)}
      />
      {open && who.remark !== undefined ? <RemarkBubble remark={who.remark} height={c.height} accent={accent} /> : null}
    </g>
  );
}

function GroundPiece({ piece, mark, accent, onPiece }: { piece: Piece; mark: readonly DrawnPath[]; accent: string; onPiece: (p: Piece) => void }) {
  const at = piece.at!;
  return (
    <g class="sv-piece" data-piece={piece.id} transform={`translate(${fixed1(SCENE_W * at.x)} ${fixed1(SCENE_H * at.y)})`}>
      <g class="sv-piece-mark"><Paths paths={mark} /></g>
      <circle class="sv-piece-halo" cx={0} cy={-44} r={5} stroke={accent} stroke-width={1.5} fill="none" />
      <circle class="sv-piece-hit" cx={0} cy={-10} r={52} fill="transparent" onClick={() => onPiece(piece)} />
    </g>
  );
}

/**
 * The drawing itself: layers, characters by depth and the ground pieces. Pure: everything comes in.
 * Each layer is its own pair of pictures, the pen work and the figures standing in it, each composited
 * apart: the parallax then only moves finished layers, and a figure's idle motion repaints the figures
 * alone, never the long merged strokes of the tableau behind or before it.
 */
export function RealmStage({ drawing, inhabitants, ground, talk, accent, onCharacter, onPiece, layerRef }: StageProps) {
  const viewBox = `0 0 ${SCENE_W} ${SCENE_H}`;
  return (
    <div class="sv-realm-scene" aria-hidden="true">
      {layerNames.map((name, index) => {
        const pieces = name === 'near'
          ? ground.map((piece) => {
            const mark = drawing?.ground[piece.id];
            return mark ? <GroundPiece piece={piece} mark={mark} accent={accent} onPiece={onPiece} /> : null;
          }).filter((el) => el !== null)
          : [];
        const groups = depths.filter((d) => depthLayer[d] === name).flatMap((depth) => {
          const group = inhabitants.filter((w) => w.character.depth === depth);
          if (group.length === 0) return [];
          return [
            <g class="sv-npc-depth" data-depth={depth}>
              {group.map((who) => (
                <Npc who={who} drawing={drawing} open={talk.open[depth] === who.character.id} accent={accent} onCharacter={onCharacter} />
              ))}
            </g>,
          ];
        });
        return (
          <div class="sv-realm-layer" data-layer={name} ref={layerRef ? (el: HTMLDivElement | null) => layerRef(index, el) : undefined}>
            <svg class="sv-realm-strokes" viewBox={viewBox} preserveAspectRatio="xMidYMid meet">
              <Paths paths={drawing?.layers[name] ?? NO_PATHS} />
            </svg>
            {pieces.length + groups.length > 0 ? (
              <svg class="sv-realm-figures" viewBox={viewBox} preserveAspectRatio="xMidYMid meet">
                {pieces}
                {groups}
              </svg>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}

/** The header bar and the realm panel with the performer's links. */
export function RealmPanel({ realm, onLeave }: { realm: PageRealm; onLeave: () => void }) {
  const performer = realm.artists?.[0];
  const heading = performer?.displayName ?? realm.name;
  const links = performer ? sortLinks(performer) : [];
  return (
    <>
      <header class="sv-vellum-bar sv-realm-bar">
        <button type="button" class="sv-underline sv-realm-back" onClick={onLeave}>← Back to the plate</button>
        <span class="sv-realm-archetype">{performer?.archetype ?? ''}</span>
      </header>
      <aside class="sv-vellum sv-realm-panel">
        <p class="sv-realm-name">{realm.name}</p>
        <h1 class="sv-realm-heading">{heading}</h1>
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

export function RealmInteriorView({ realm, accent, holding, onLeave, onTakePiece, onHear }: RealmInteriorProps) {
  const [drawn, setDrawn] = useState<RealmDrawing | undefined>(() => readyRealmDrawing(realm.slug));
  const drawing = drawn?.slug === realm.slug ? drawn : readyRealmDrawing(realm.slug);
  const [talk, setTalk] = useState<TalkState>(quietState);
  const latest = useRef({ talk, onLeave });
  latest.current = { talk, onLeave };
  const layers = useRef<(HTMLDivElement | null)[]>([]);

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

  useEffect(() => startParallax(window as unknown as ParallaxHost, () => layers.current, meter), []);

  useSceneKeys({
    down(event) {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      const { state, leave } = pressEscape(latest.current.talk);
      if (leave) latest.current.onLeave();
      else setTalk(state);
    },
  });

  // Derived on every draw, so a store change (a piece taken, an inner realm visited) shows at once.
  const inhabitants = inhabitantsOf(realm.slug, holding);
  const ground = groundPiecesOf(realm.slug, holding);
  const overheard = talk.overheard === null ? undefined : inhabitants.find((w) => w.character.id === talk.overheard);
  const overheardLine = overheard ? overheard.remark : undefined;

  const onCharacter = (who: Inhabitant) => {
    const outcome = clickCharacter(latest.current.talk, who);
    if (outcome.kind === 'take') onTakePiece(outcome.piece);
    else if (outcome.kind === 'talk') {
      setTalk(outcome.state);
      if (outcome.hear !== undefined) onHear(outcome.hear);
    }
  };

  return (
    <div
      class="sv-realm sv-cursor-none sv-paper sv-grain sv-vignette sv-ink-in"
      data-realm={realm.slug}
      data-drawn={drawing ? '1' : '0'}
      style={{ '--sv-realm-accent': accent }}
    >
      <canvas class="sv-vignette-shadows" ref={vignetteCanvas} aria-hidden="true" />
      <RealmStage
        drawing={drawing}
        inhabitants={inhabitants}
        ground={ground}
        talk={talk}
        accent={accent}
        onCharacter={onCharacter}
        onPiece={onTakePiece}
        layerRef={(i, el) => { layers.current[i] = el; }}
      />
      <RealmPanel realm={realm} onLeave={onLeave} />
      {overheardLine !== undefined ? (
        <p class="sv-vellum sv-prompt-in sv-realm-overheard">
          <span class="sv-realm-overheard-word">overheard</span>
          {overheardLine}
        </p>
      ) : null}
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


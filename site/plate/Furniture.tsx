// The cartographer's furniture on the plate: the ruled frame, the title block, the realms' names with their
// performers, the pencilled margin notes, the surveyor's workings, the compass rose and the scale of leagues.
// The pen work comes from the engine; the lettering is set here in the label look. None of it answers the
// pointer, and each piece is memoised so that zooming and tile mounting never redraw it.
import { memo } from 'preact/compat';
import type { DrawnPath, FurnitureDrawings } from '../engine';
import { realmAccents } from '../content/realms';
import { hashString } from '../content/seeded';
import { memoByIdentity, memoOnce } from '../lib/memo';
import { drawBucket, type PathBucket } from './bucket';
import { HALO, HALO_FINE, rasterText as letter, type RasterText as Letter } from '../raster/text';
import type { PlateTerritory } from './scene';
import { plateStyle, type PlateStyle } from './style';
import '../styles/labels.css';

export const SERIF = 'Iowan Old Style, Palatino Linotype, Palatino, Georgia, Cambria, Times New Roman, serif';
export const MONO = 'ui-monospace, SFMono-Regular, Menlo, Consolas, Liberation Mono, monospace';

const TITLE_X = 2944;

export interface MarginNote {
  x: number;
  y: number;
  rotation: number;
  text: string;
  size: number;
}

const note = (x: number, y: number, rotation: number, text: string, size = 20): MarginNote => ({ x, y, rotation, text, size });

/** The pencilled notes in the margins of knowledge, where they stand and how they lean. */
export const marginNoteTable: readonly MarginNote[] = Object.freeze([
  note(384, 1510, -3, 'here be something', 22),
  note(1766, 384, 2, 'not surveyed'),
  note(896, 2253, -2, 'route uncertain'),
  note(2893, 1203, 3, 'walls older than the range?'),
  note(3277, 2099, -4, 'ash falls upward here'),
  note(5350, 1434, 3, 'stopped drawing'),
  note(1613, 3354, -6, '?', 40),
  note(3610, 486, 5, '?', 30),
  note(4454, 1818, -3, 'counted twice'),
  note(2381, 2099, 4, 'the lake was smaller'),
  note(1254, 3226, -5, 'water rising'),
  note(5069, 3046, 2, 'no road to it'),
  note(2790, 3610, -2, 'the delta moves'),
  note(794, 640, 3, 'cold all year'),
  note(4250, 973, -4, 'nothing grows'),
  note(2099, 1126, 2, 'two streams, one name'),
]);

const NONE: readonly DrawnPath[] = Object.freeze([]);

/** The engine's merged paths as bucket list entries, kept as long as the list lives so it keeps its identity. */
export const asBuckets: (paths: readonly DrawnPath[]) => readonly PathBucket[] = memoByIdentity((paths) =>
  paths.map((p, i) => ({ key: String(i), d: p.d, w: p.w, o: p.o, fill: p.fill, occlude: p.occlude })));

/** The engine's lists come merged and occluders first already. */
function Pen({ paths, ink, paper }: { paths: readonly DrawnPath[]; ink: string; paper: string }) {
  return <>{asBuckets(paths).map((b) => drawBucket(b, ink, paper))}</>;
}

/**
 * One record as a text element in the label look: its halo's width as the look's custom property where it
 * is not the look's own default, its lean as a transform where it has one (a realm's group leans instead).
 */
export function LetterText(l: Letter) {
  const fine = l.fine;
  return (
    <text
      class={fine ? 'sv-label-fine' : 'sv-label'} x={l.x} y={l.y} transform={l.rotate ? `rotate(${l.rotate} ${l.px} ${l.py})` : undefined}
      text-anchor="middle" font-family={l.family} font-style={l.italic ? 'italic' : undefined} font-size={l.size}
      letter-spacing={l.spacing ? `${l.spacing}em` : undefined} fill={l.fill} fill-opacity={l.alpha === 1 ? undefined : l.alpha}
      style={l.halo === undefined || l.halo === (fine ? HALO_FINE : HALO) ? undefined : `--sv-halo: ${l.halo}px`}
    >{l.text}</text>
  );
}

/**
 * The share of one letter spacing that a canvas counts, less the share this web view's SVG counts, in the
 * length a line is centred by (each counts the last letter's spacing or not): measured once, on two lines
 * of two letters each, 20 pixels apart and not.
 */
export const centringDifference = memoOnce((): number => {
  if (typeof document === 'undefined' || !document.body) return 0;
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('style', 'position:absolute;left:-200px;top:0;width:100px;height:20px;visibility:hidden;pointer-events:none');
  svg.setAttribute('aria-hidden', 'true');
  const line = (spacing: number) => {
    const t = document.createElementNS(ns, 'text');
    for (const [k, v] of [['x', '50'], ['y', '15'], ['text-anchor', 'middle'], ['font-size', '10'], ['font-family', 'serif'], ['letter-spacing', `${spacing}px`]]) t.setAttribute(k, v);
    t.textContent = 'II';
    svg.append(t);
    return t;
  };
  const plain = line(0), spaced = line(20);
  document.body.append(svg);
  try {
    const svgCounts = ((plain.getStartPositionOfChar(0).x - spaced.getStartPositionOfChar(0).x) * 2) / 20 - 1;
    const ctx = document.createElement('canvas').getContext('2d');
    let canvasCounts = 1;
    if (ctx && 'letterSpacing' in ctx) {
      ctx.font = '10px serif';
      const w0 = ctx.measureText('II').width;
      (ctx as { letterSpacing: string }).letterSpacing = '20px';
      canvasCounts = (ctx.measureText('II').width - w0) / 20 - 1;
    }
    const d = Math.round((canvasCounts - svgCounts) * 4) / 4;
    return Number.isFinite(d) ? Math.max(-1, Math.min(1, d)) : 0;
  } catch {
    return 0;
  } finally {
    svg.remove();
  }
});

/** The records as this web view's SVG sets them: each spaced line moved by its share of a spacing. */
export function centredAsSvg(list: readonly Letter[], difference = centringDifference()): readonly Letter[] {
  if (difference === 0) return list;
  return list.map((l) => (l.spacing ? { ...l, nudge: (difference * l.spacing * l.size) / 2 } : l));
}

/** The title block's three lines, centred on x = 2944. */
export function titleLetters(ink: string, accent: string): Letter[] {
  return [
    letter('THE OSTMERE', TITLE_X, 200, { family: SERIF, size: 92, spacing: 0.22, fill: ink, alpha: 0.9, halo: 12 }),
    letter('Illustrated Atlas', TITLE_X, 282, { family: SERIF, italic: true, size: 38, spacing: 0.16, fill: ink, alpha: 0.62, halo: 8 }),
    letter('PLATE I · SURVEYED IN PART', TITLE_X, 326, { family: MONO, size: 17, spacing: 0.46, fill: accent, alpha: 0.55, fine: true }),
  ];
}

/** A realm's name at its territory's label point and its first performer's 26 below, both leaning about the point. */
export function realmLetters(t: PlateTerritory, realm: LabelRealm, style: Readonly<PlateStyle> = plateStyle): Letter[] {
  const { x, y } = t.label;
  const lean = { rotate: labelTilt(t.slug), px: x, py: y };
  return [
    letter(realm.name, x, y, { family: SERIF, italic: true, size: 40, fill: style.ink, alpha: 0.88, halo: 9, ...lean }),
    letter(realm.artist ?? '', x, y + 26, {
      family: MONO, size: 14, spacing: 0.26, fill: realmAccents[t.slug] ?? style.accent, alpha: 0.62, fine: true, ...lean,
    }),
  ];
}

/** Every territory's lettering whose realm is in the list, in the territories' order. */
export function allRealmLetters(territories: readonly PlateTerritory[], realms: readonly LabelRealm[], style: Readonly<PlateStyle> = plateStyle): Letter[] {
  const bySlug = new Map(realms.map((r) => [r.slug, r]));
  return territories.flatMap((t) => {
    const realm = bySlug.get(t.slug);
    return realm ? realmLetters(t, realm, style) : [];
  });
}

/** The margin notes, each at its point and leaning by its angle; a "?" in the accent. */
export function noteLetters(style: Readonly<PlateStyle> = plateStyle): Letter[] {
  return marginNoteTable.map((n) => {
    const query = n.text === '?';
    return letter(n.text, n.x, n.y, {
      rotate: n.rotation, family: SERIF, italic: true, size: n.size, fill: query ? style.accent : style.ink, alpha: query ? 0.45 : 0.42, halo: 7,
    });
  });
}

const COMPASS_AT = { x: 5638, y: 3590 };
const SCALE_AT = { x: 200, y: 3690 };
const COMPASS_OPACITY = 0.5;
const SCALE_OPACITY = 0.45;

/** The north mark over the compass rose, in the rose's own units. */
export const compassLetter = (ink: string): Letter =>
  letter('N', 0, -64, { family: SERIF, size: 17, spacing: 0.2, fill: ink, dx: COMPASS_AT.x, dy: COMPASS_AT.y, group: COMPASS_OPACITY });

/** The word over the scale of leagues, in the scale's own units. */
export const scaleLetter = (ink: string): Letter =>
  letter('LEAGUES', 120, -16, { family: MONO, size: 13, spacing: 0.3, fill: ink, fine: true, dx: SCALE_AT.x, dy: SCALE_AT.y, group: SCALE_OPACITY });

/** Every realm keeps the same lean: from the hash of its slug, -2.7 to 2.7 degrees in steps of 0.9. */
export function labelTilt(slug: string): number {
  return Math.round(((hashString(slug) % 7) - 3) * 0.9 * 10) / 10;
}

interface PenProps {
  paths: readonly DrawnPath[];
  style: Readonly<PlateStyle>;
}

/** The three ruled rectangles (drawn only under the style's `plate` switch, by the layers). */
export const PlateFrame = memo(function PlateFrame({ paths, style }: PenProps) {
  return <Pen paths={paths} ink={style.ink} paper={style.paper} />;
});

/** The surveyor's working marks (drawn in the mid group under the `workings` switch, by the layers). */
export const Workings = memo(function Workings({ paths, style }: PenProps) {
  return <Pen paths={paths} ink={style.ink} paper={style.paper} />;
});

export interface AtlasTitleProps {
  ink: string;
  accent: string;
  paper?: string;
  /** The three rules, and the circle between short rules under the lettering; nothing until drawn. */
  rules?: readonly DrawnPath[];
  ornament?: readonly DrawnPath[];
  /** The paper panel the block is lettered on, so the country never runs through the lettering. */
  cartouche?: readonly DrawnPath[];
}

/** The title block, centred on x = 2944, on its cartouche. */
export const AtlasTitle = memo(function AtlasTitle({
  ink, accent, paper = plateStyle.paper, rules = NONE, ornament = NONE, cartouche = NONE,
}: AtlasTitleProps) {
  return (
    <>
      <g data-piece="cartouche">
        <Pen paths={cartouche} ink={ink} paper={paper} />
      </g>
      <Pen paths={rules} ink={ink} paper={paper} />
      {titleLetters(ink, accent).map(LetterText)}
      <g data-piece="ornament" opacity={ORNAMENT_OPACITY}>
        <Pen paths={ornament} ink={ink} paper={paper} />
      </g>
    </>
  );
});

export interface LabelRealm {
  slug: string;
  name: string;
  /** The first performer's display name, or empty. */
  artist?: string;
}

export interface RealmLabelsProps {
  territories: readonly PlateTerritory[];
  realms: readonly LabelRealm[];
  style?: Readonly<PlateStyle>;
}

/** Each territory's realm name at its label point, its first performer's name 26 below, leaning by the hash. */
export const RealmLabels = memo(function RealmLabels({ territories, realms, style = plateStyle }: RealmLabelsProps) {
  const bySlug = new Map(realms.map((r) => [r.slug, r]));
  return (
    <>
      {territories.map((t) => {
        const realm = bySlug.get(t.slug);
        if (!realm) return null;
        const { x, y } = t.label;
        return (
          <g key={t.slug} data-realm={t.slug} transform={`rotate(${labelTilt(t.slug)} ${x} ${y})`}>
            {realmLetters(t, realm, style).map((l) => LetterText({ ...l, rotate: 0 }))}
          </g>
        );
      })}
    </>
  );
});

/** The margin notes, each at its point and leaning by its angle; a "?" in the accent. */
export const MarginNotes = memo(function MarginNotes({ style = plateStyle }: { style?: Readonly<PlateStyle> }) {
  return <>{noteLetters(style).map(LetterText)}</>;
});

const ROSE_CIRCLES = [[54, 1.1], [40, 0.5]] as const;
const ROSE_POINTS = [['M 0 -54 L 9 0 L 0 54 L -9 0 Z', 0.7], ['M -54 0 L 0 -7 L 54 0 L 0 7 Z', 0.28]] as const;

/** The compass rose in the lower right corner. */
export const CompassRose = memo(function CompassRose({ ink = plateStyle.ink }: { ink?: string }) {
  return (
    <g data-piece="compass" transform={`translate(${COMPASS_AT.x} ${COMPASS_AT.y})`} opacity={COMPASS_OPACITY}>
      {ROSE_CIRCLES.map(([r, w]) => <circle r={r} fill="none" stroke={ink} stroke-width={w} />)}
      {ROSE_POINTS.map(([d, o]) => <path d={d} fill={ink} fill-opacity={o} stroke="none" />)}
      {LetterText(compassLetter(ink))}
    </g>
  );
});

const TICKS = [0, 60, 120, 180, 240];
const FILLED_SPANS = [0, 120];

/** The scale of leagues in the lower left corner. */
export const ScaleBar = memo(function ScaleBar({ ink = plateStyle.ink }: { ink?: string }) {
  return (
    <g data-piece="scale" transform={`translate(${SCALE_AT.x} ${SCALE_AT.y})`} opacity={SCALE_OPACITY} stroke={ink} stroke-width={1}>
      <path d="M 0 0 L 240 0" fill="none" />
      {TICKS.map((x) => <path d={`M ${x} -6 L ${x} 6`} fill="none" />)}
      {FILLED_SPANS.map((x) => <rect x={x} y={-6} width={60} height={12} fill={ink} fill-opacity={0.6} stroke="none" />)}
      {LetterText(scaleLetter(ink))}
    </g>
  );
});

/** A circle as four curves (the raster path's extents read M, L, C and Z only). */
function circlePath(cx: number, cy: number, r: number): string {
  const k = 0.5523 * r;
  return `M ${cx + r} ${cy} C ${cx + r} ${cy + k} ${cx + k} ${cy + r} ${cx} ${cy + r} C ${cx - k} ${cy + r} ${cx - r} ${cy + k} ${cx - r} ${cy} `
    + `C ${cx - r} ${cy - k} ${cx - k} ${cy - r} ${cx} ${cy - r} C ${cx + k} ${cy - r} ${cx + r} ${cy - k} ${cx + r} ${cy} Z`;
}

/** A path's points moved by (dx, dy); our path texts are absolute x, y pairs. */
export function shiftedPath(d: string, dx: number, dy: number): string {
  let i = 0;
  return d.replace(/-?\d*\.?\d+/g, (v) => String(+v + (i++ % 2 === 0 ? dx : dy)));
}

const stroke = (d: string, w: number, o: number): DrawnPath => ({ d, w, o, fill: false, occlude: false });
const fill = (d: string, o: number): DrawnPath => ({ d, w: 0, o, fill: true, occlude: false });

/** The compass rose's and the scale's pen work as the raster path's buckets, on the plate, their groups' opacity in each. */
export const MARKS_PEN: readonly DrawnPath[] = Object.freeze([
  ...ROSE_CIRCLES.map(([r, w]) => stroke(circlePath(COMPASS_AT.x, COMPASS_AT.y, r), w, COMPASS_OPACITY)),
  ...ROSE_POINTS.map(([d, o]) => fill(shiftedPath(d, COMPASS_AT.x, COMPASS_AT.y), o * COMPASS_OPACITY)),
  stroke(shiftedPath('M 0 0 L 240 0', SCALE_AT.x, SCALE_AT.y), 1, SCALE_OPACITY),
  ...TICKS.map((x) => stroke(`M ${SCALE_AT.x + x} ${SCALE_AT.y - 6} L ${SCALE_AT.x + x} ${SCALE_AT.y + 6}`, 1, SCALE_OPACITY)),
  ...FILLED_SPANS.map((x) => fill(shiftedPath(`M ${x} -6 L ${x + 60} -6 L ${x + 60} 6 L ${x} 6 Z`, SCALE_AT.x, SCALE_AT.y), 0.6 * SCALE_OPACITY)),
]);

const ORNAMENT_OPACITY = 0.5;

/**
 * The furniture's pen work as the raster path's lists, kept as long as the drawing lives: the frame, the
 * workings, and the title block's (its cartouche, rules and ornament, the ornament at its group's opacity).
 */
export const furniturePen = memoByIdentity((f: FurnitureDrawings) => ({
  frame: f.frame as readonly DrawnPath[],
  workings: f.workings as readonly DrawnPath[],
  title: [...f.titleCartouche, ...f.titleRules, ...f.titleOrnament.map((p) => ({ ...p, o: p.o * ORNAMENT_OPACITY }))] as readonly DrawnPath[],
}));

// The cartographer's furniture on the plate: the ruled frame, the title block, the realms' names with their
// performers, the pencilled margin notes, the surveyor's workings, the compass rose and the scale of leagues.
// The pen work comes from the engine; the lettering is set here in the label look. None of it answers the
// pointer, and each piece is memoised so that zooming and tile mounting never redraw it.
import { memo } from 'preact/compat';
import type { DrawnPath } from '../engine';
import { realmAccents } from '../content/realms';
import { hashString } from '../content/seeded';
import { memoByIdentity } from '../lib/memo';
import { drawBucket, type PathBucket } from './bucket';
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

/** The halo under a text: its width as the label look's custom property, or the look's own default. */
const halo = (px: number) => `--sv-halo: ${px}px`;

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
      <text
        class="sv-label" x={TITLE_X} y={200} text-anchor="middle" font-family={SERIF} font-size={92}
        letter-spacing="0.22em" fill={ink} fill-opacity={0.9} style={halo(12)}
      >THE OSTMERE</text>
      <text
        class="sv-label" x={TITLE_X} y={282} text-anchor="middle" font-family={SERIF} font-style="italic" font-size={38}
        letter-spacing="0.16em" fill={ink} fill-opacity={0.62} style={halo(8)}
      >Illustrated Atlas</text>
      <text
        class="sv-label-fine" x={TITLE_X} y={326} text-anchor="middle" font-family={MONO} font-size={17}
        letter-spacing="0.46em" fill={accent} fill-opacity={0.55}
      >PLATE I · SURVEYED IN PART</text>
      <g data-piece="ornament" opacity={0.5}>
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
            <text
              class="sv-label" x={x} y={y} text-anchor="middle" font-family={SERIF} font-style="italic" font-size={40}
              fill={style.ink} fill-opacity={0.88} style={halo(9)}
            >{realm.name}</text>
            <text
              class="sv-label-fine" x={x} y={y + 26} text-anchor="middle" font-family={MONO} font-size={14}
              letter-spacing="0.26em" fill={realmAccents[t.slug] ?? style.accent} fill-opacity={0.62}
            >{realm.artist ?? ''}</text>
          </g>
        );
      })}
    </>
  );
});

/** The margin notes, each at its point and leaning by its angle; a "?" in the accent. */
export const MarginNotes = memo(function MarginNotes({ style = plateStyle }: { style?: Readonly<PlateStyle> }) {
  return (
    <>
      {marginNoteTable.map((n) => {
        const query = n.text === '?';
        return (
          <text
            class="sv-label" x={n.x} y={n.y} transform={`rotate(${n.rotation} ${n.x} ${n.y})`} text-anchor="middle"
            font-family={SERIF} font-style="italic" font-size={n.size}
            fill={query ? style.accent : style.ink} fill-opacity={query ? 0.45 : 0.42} style={halo(7)}
          >{n.text}</text>
        );
      })}
    </>
  );
});

/** The compass rose in the lower right corner. */
export const CompassRose = memo(function CompassRose({ ink = plateStyle.ink }: { ink?: string }) {
  return (
    <g data-piece="compass" transform="translate(5638 3590)" opacity={0.5}>
      <circle r={54} fill="none" stroke={ink} stroke-width={1.1} />
      <circle r={40} fill="none" stroke={ink} stroke-width={0.5} />
      <path d="M 0 -54 L 9 0 L 0 54 L -9 0 Z" fill={ink} fill-opacity={0.7} stroke="none" />
      <path d="M -54 0 L 0 -7 L 54 0 L 0 7 Z" fill={ink} fill-opacity={0.28} stroke="none" />
      <text class="sv-label" x={0} y={-64} text-anchor="middle" font-family={SERIF} font-size={17} letter-spacing="0.2em" fill={ink}>N</text>
    </g>
  );
});

const TICKS = [0, 60, 120, 180, 240];
const FILLED_SPANS = [0, 120];

/** The scale of leagues in the lower left corner. */
export const ScaleBar = memo(function ScaleBar({ ink = plateStyle.ink }: { ink?: string }) {
  return (
    <g data-piece="scale" transform="translate(200 3690)" opacity={0.45} stroke={ink} stroke-width={1}>
      <path d="M 0 0 L 240 0" fill="none" />
      {TICKS.map((x) => <path d={`M ${x} -6 L ${x} 6`} fill="none" />)}
      {FILLED_SPANS.map((x) => <rect x={x} y={-6} width={60} height={12} fill={ink} fill-opacity={0.6} stroke="none" />)}
      <text
        class="sv-label-fine" x={120} y={-16} text-anchor="middle" font-family={MONO} font-size={13}
        letter-spacing="0.3em" fill={ink}
      >LEAGUES</text>
    </g>
  );
});

// The reader in a place: the cat aboard the ship, the astronaut on the sky's ground, the wanderer elsewhere,
// each with its shadow and the walking classes, drawn about its feet in the place's ink.
import type { DrawnPath } from '../../engine';
import type { WandererShapes } from '../../engine';
import { Wanderer } from '../../plate/Wanderer';

export type ReaderKind = 'cat' | 'astronaut' | 'wanderer';

export interface ReaderFigureProps {
  kind: ReaderKind;
  moving: boolean;
  facing: number;
  ink: string;
  paper: string;
  /** The engine's strokes of the cat or the astronaut. */
  strokes: readonly DrawnPath[] | null;
  /** The wanderer's shapes. */
  shapes: WandererShapes | null;
}

const CAT_H = 26;
const ASTRONAUT_H = 30;

function Strokes({ paths, ink, paper }: { paths: readonly DrawnPath[]; ink: string; paper: string }) {
  return (
    <>
      {paths.map((p, i) =>
        p.fill || p.w === 0 ? (
          <path key={i} d={p.d} fill={p.occlude ? paper : ink} fill-opacity={p.occlude ? 1 : p.o} stroke="none" />
        ) : (
          <path key={i} d={p.d} fill="none" stroke={ink} stroke-width={p.w} stroke-opacity={p.o} stroke-linecap="round" stroke-linejoin="round" />
        ),
      )}
    </>
  );
}

export function ReaderFigure({ kind, moving, facing, ink, paper, strokes, shapes }: ReaderFigureProps) {
  if (kind === 'wanderer') {
    return <Wanderer x={0} y={0} facing={facing} moving={moving} attentive={false} ink={ink} accent={ink} shapes={shapes} />;
  }
  const cat = kind === 'cat';
  const h = cat ? CAT_H : ASTRONAUT_H;
  // The cat is drawn facing left; the astronaut facing right.
  const mirrored = cat ? facing > 0 : facing < 0;
  return (
    <g data-figure={kind}>
      <ellipse cx={0} cy={cat ? 1 : 1.2} rx={(cat ? 0.42 : 0.26) * h} ry={0.06 * h} fill={ink} fill-opacity={0.14} stroke="none" />
      <g transform={mirrored ? 'scale(-1 1)' : undefined}>
        <g class={moving ? 'sv-wander-step' : 'sv-wander-idle'}>{strokes ? <Strokes paths={strokes} ink={ink} paper={paper} /> : null}</g>
      </g>
    </g>
  );
}

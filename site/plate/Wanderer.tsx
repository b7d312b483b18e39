// The walker's figure: the engine's shapes, drawn with a shadow that never mirrors and a body that steps,
// breathes or climbs.
import type { WandererShapes } from '../engine';
import { plateStyle } from './style';

export interface WandererProps {
  x: number;
  y: number;
  /** 1 right, -1 left. */
  facing: number;
  moving: boolean;
  attentive: boolean;
  ink?: string;
  accent?: string;
  height?: number;
  climbing?: boolean;
  /** Built once per height by the engine; null until they arrive, when only the shadow shows. */
  shapes: WandererShapes | null;
}

export function Wanderer({
  x, y, facing, moving, attentive, ink = plateStyle.ink, accent = plateStyle.accent, height = 30, climbing = false, shapes,
}: WandererProps) {
  const h = height;
  const paper = plateStyle.paper;
  const motion = moving && !climbing ? 'sv-wander-step' : 'sv-wander-idle';
  return (
    <g transform={x === 0 && y === 0 ? undefined : `translate(${x} ${y})`} data-figure="wanderer">
      <ellipse cx={0} cy={1.5} rx={0.3 * h} ry={0.07 * h} fill={ink} fill-opacity={0.14} stroke="none" />
      <g transform={facing < 0 ? 'scale(-1 1)' : undefined}>
        <g class={motion} fill="none" stroke={ink} stroke-width={1.5} stroke-linecap="round" stroke-linejoin="round">
          {shapes ? (
            <>
              {climbing ? null : <path d={shapes.staff} stroke-width={1.1} stroke-opacity={0.9} />}
              {climbing ? (
                <g class="sv-climb-arms" style={{ transformOrigin: `0px ${-0.55 * h}px` }} stroke-width={1.2} stroke-opacity={0.9}>
                  <path d={shapes.arms[0]} />
                  <path d={shapes.arms[1]} />
                </g>
              ) : null}
              <path d={shapes.cloak} fill={paper} fill-opacity={0.92} />
              <path d={shapes.folds[0]} stroke-width={0.7} stroke-opacity={0.55} />
              <path d={shapes.folds[1]} stroke-width={0.7} stroke-opacity={0.5} />
              <path d={shapes.hem} stroke-width={0.9} stroke-opacity={0.7} />
              <g
                class="sv-wander-head"
                style={{ transformOrigin: `0px ${-0.6 * h}px`, transform: attentive ? 'rotate(7deg)' : 'rotate(0deg)' }}
              >
                <path d={shapes.hood} fill={paper} fill-opacity={0.95} stroke-width={1.3} />
                {climbing ? null : (
                  <circle cx={0.05 * h} cy={-0.74 * h} r={0.035 * h} fill={attentive ? accent : ink} stroke="none" />
                )}
              </g>
            </>
          ) : null}
        </g>
      </g>
    </g>
  );
}

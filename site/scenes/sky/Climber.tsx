// The walker at the climb's height in the climb's own paper, in its three poses: walking (stepping),
// climbing (arms swapping, no staff, no eye) and idle. The plate's figure paints its cloak in the plate's
// paper; the climb runs on the sky's paper and on the Inner Lands' dark one, so it takes the paper here.
import type { WandererShapes } from '../../engine';

export type ClimberPose = 'walking' | 'climbing' | 'idle';

export function Climber({ shapes, pose, ink, paper, height = 60 }: {
  shapes: WandererShapes | null; pose: ClimberPose; ink: string; paper: string; height?: number;
}) {
  const h = height;
  const climbing = pose === 'climbing';
  return (
    <g data-figure="climber" data-pose={pose}>
      <ellipse cx={0} cy={1.5} rx={0.3 * h} ry={0.07 * h} fill={ink} fill-opacity={0.14} stroke="none" />
      {shapes ? (
        <g class={pose === 'walking' ? 'sv-wander-step' : 'sv-wander-idle'} fill="none" stroke={ink} stroke-width={1.5}
          stroke-linecap="round" stroke-linejoin="round">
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
          <path d={shapes.hood} fill={paper} fill-opacity={0.95} stroke-width={1.3} />
          {climbing ? null : <circle cx={0.05 * h} cy={-0.74 * h} r={0.035 * h} fill={ink} stroke="none" />}
        </g>
      ) : null}
    </g>
  );
}

// The finding cards' stitching, drawn by the engine; the cards are shown without it until the engine has loaded.
import type { Engine } from '../../engine';
import { provided } from '../../scenes/tome/provided';
import { stitchJitter, stitchPoints } from './holdings';

/** The stitching's path in its 12 × 200 box for a card's seed, or null where the engine cannot draw it. */
export type Stitching = (seed: number) => string | null;

/**
 * The stitching from a loaded engine: the edge line through `jitterPoints` with the card's own generator,
 * written as an open `smoothPath` (the engine's curve stroke is exactly those two steps). Each seed is
 * drawn once; the page redraws on every scroll change.
 */
export function engineStitching(engine: Engine): Stitching {
  const drawn = new Map<number, string | null>();
  return (seed) => {
    if (!drawn.has(seed)) {
      let d: string | null;
      try {
        d = engine.paths({ op: 'curveStroke', seed, points: stitchPoints, jitter: stitchJitter, closed: false })[0] || null;
      } catch {
        d = null;
      }
      drawn.set(seed, d);
    }
    return drawn.get(seed)!;
  };
}

const source = provided<Stitching>();

/** The page hands the stitching over once the engine has loaded. */
export const provideStitching = source.provide;

/** The stitching, or null while the engine is still loading. */
export const useStitching = source.use;

// The finding cards' stitching, drawn by the engine; the cards are shown without it until the engine has loaded.
import type { Engine } from '../../engine';
import { memoByKey } from '../../lib/memo';
import { provided } from '../../scenes/tome/provided';
import { afterFirstPaint } from '../after-first-paint';
import { stitchJitter, stitchPoints } from './holdings';

/** The stitching's path in its 12 × 200 box for a card's seed, or null where the engine cannot draw it. */
export type Stitching = (seed: number) => string | null;

/**
 * The stitching from a loaded engine: the edge line through `jitterPoints` with the card's own generator,
 * written as an open `smoothPath` (the engine's curve stroke is exactly those two steps). Each seed is
 * drawn once and kept as long as the stitching (one per card, a bounded set); the page redraws on every
 * scroll change.
 */
export function engineStitching(engine: Engine): Stitching {
  return memoByKey((seed: number): string | null => {
    try {
      return engine.paths({ op: 'curveStroke', seed, points: stitchPoints, jitter: stitchJitter, closed: false })[0] || null;
    } catch {
      return null;
    }
  });
}

const source = provided<Stitching>();

/** The page hands the stitching over once the engine has loaded. */
export const provideStitching = source.provide;

/** The stitching, or null while the engine is still loading. */
export const useStitching = source.use;

export interface StitchingNeed {
  /** Whether the page shows any card now. */
  readonly hasCards: () => boolean;
  /** Calls back when the cards may have changed; returns the unsubscribe. */
  readonly subscribe: (listener: () => void) => () => void;
  /** Loads the engine (fetching its module); called at most once. */
  readonly load: () => Promise<Engine>;
  /** Told where the stitching stands: waiting for a card after the first paint, loading, drawn, failed. */
  readonly note?: (state: 'waiting' | 'loading' | 'drawn' | 'failed') => void;
}

/**
 * Loads the engine after the first paint, and only once a card is shown (now, or later when the stored
 * copy arrives or another tab records a finding), then hands its stitching to the cards. The stitching is
 * absolutely placed in its card, so it arrives without moving anything.
 */
export function stitchWhenNeeded(need: StitchingNeed): void {
  let started = false;
  let unsubscribe: (() => void) | null = null;
  const check = (): void => {
    if (started || !need.hasCards()) return;
    started = true;
    unsubscribe?.();
    unsubscribe = null;
    need.note?.('loading');
    need.load().then((loaded) => {
      provideStitching(engineStitching(loaded));
      need.note?.('drawn');
    }, () => need.note?.('failed'));
  };
  afterFirstPaint(() => {
    check();
    if (started) return;
    unsubscribe = need.subscribe(check);
    need.note?.('waiting');
  });
}

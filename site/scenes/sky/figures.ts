// The climb's and the sky's figures from the engine: the ladder, the tall vessel and its wake, the small
// vessel flown in the sky, and the walker's shapes at the climb's height. Each is drawn once per page.
import { engine, type Engine } from '../../engine';
import { readBuckets, wandererShapesWith, type PathBucket, type WandererShapes } from '../../engine';
import { memoOnce } from '../../lib/memo';
import { LADDER_HEIGHT } from './ascent';

export interface AscentFigures {
  ladder: PathBucket[];
  vessel: PathBucket[];
  exhaust: PathBucket[];
  climber: WandererShapes;
}

/** The glyphs asked for at once, each about (0, 0), bucketed with weight 1 and tone 1. */
export function skyGlyphsWith(engine: Engine, glyphs: readonly { name: string; size: number; key: string }[]): PathBucket[][] {
  const r = engine.call('sky_glyphs', { glyphs, weight: 1, tone: 1 });
  const out: PathBucket[][] = [];
  for (let n = r.number(), i = 0; i < n; i++) out.push(readBuckets(r));
  return out;
}

export function ascentFiguresWith(eng: Engine): AscentFigures {
  const [ladder, vessel, exhaust] = skyGlyphsWith(eng, [
    { name: 'ladderGlyph', size: LADDER_HEIGHT, key: 'the-ladder' },
    { name: 'vesselGlyph', size: 330, key: 'the-brush' },
    { name: 'exhaustGlyph', size: 330, key: 'the-wake' },
  ]);
  return { ladder, vessel, exhaust, climber: wandererShapesWith(eng, 60) };
}

/** The vessel flown over the sky (height 210, generator "the-readers-brush"). */
export function flyingVesselWith(eng: Engine): PathBucket[] {
  return skyGlyphsWith(eng, [{ name: 'vesselGlyph', size: 210, key: 'the-readers-brush' }])[0];
}

// Kept for the life of the page once drawn; a failed load is asked again.
export const ascentFigures: () => Promise<AscentFigures> = memoOnce(() => engine().then(ascentFiguresWith));
export const flyingVessel: () => Promise<PathBucket[]> = memoOnce(() => engine().then(flyingVesselWith));

import { describe, expect, it } from 'vitest';
import { innerRealms } from './inner';
import { celestialBodies } from './sky';
import { mayEnter, placeById, placeMoods, placeRegistry, placeSceneRequest } from './places';

describe('place registry', () => {
  it('lists the inner locations first, then the ship, the moon, the castle, their copies and the planets', () => {
    const ids = placeRegistry.map((p) => p.id);
    const planets = celestialBodies.filter((b) => b.kind === 'planet' && placeMoods.includes(b.character)).map((b) => b.id);
    expect(ids).toEqual([
      ...innerRealms.map((r) => r.id),
      'sea-ghost-ship', 'lunar-lands', 'whimsical-castle', 'inner-lunar-lands', 'inner-whimsical-castle',
      ...planets,
    ]);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it('gives the reversed copies no collectibles and the owner of the place they copy', () => {
    const moon = placeById('lunar-lands')!;
    const copy = placeById('inner-lunar-lands')!;
    expect(moon.collectibles.length).toBeGreaterThan(0);
    expect(copy).toMatchObject({ world: 'inner-space', collectibles: [], anchorId: 'lunar-lands', enterAt: moon.enterAt, paper: '#0B0A09' });
    expect(placeById('inner-whimsical-castle')?.anchorId).toBe('whimsical-castle');
    expect(placeById('sea-ghost-ship')).toMatchObject({ anchorId: 'ghost-ship', readerForm: 'cat', enterAt: { x: -140, y: 58 } });
  });

  it('lets an inner location be entered only once its own id is granted', () => {
    const caves = placeById('inner-crystal-caves')!;
    expect(mayEnter(caves, new Set(['portal-cave-mouth']))).toBe(false);
    expect(mayEnter(caves, new Set(['inner-crystal-caves']))).toBe(true);
    expect(mayEnter(placeById('lunar-lands')!, new Set())).toBe(true);
    expect(placeById('nowhere')).toBeUndefined();
  });

  it('has no place for a body without one of the moods', () => {
    for (const body of celestialBodies.filter((b) => b.kind !== 'planet' || !placeMoods.includes(b.character))) {
      if (body.id === 'lunar-lands' || body.id === 'whimsical-castle') continue;
      expect(placeById(body.id)).toBeUndefined();
    }
    expect(placeById('planet-quiet-giant')?.name).toBe('The Quiet One');
    expect(placeById('planet-trembling')).toMatchObject({ name: 'An unnamed world', enterAt: { x: 0, y: 420 } });
  });
});

describe('place drawings', () => {
  it('asks the engine for each place by data alone, the copies for the drawing they copy', () => {
    for (const place of placeRegistry) {
      expect(placeSceneRequest(place).drawing).toBe(place.drawing);
      expect(JSON.parse(JSON.stringify(place.drawing))).toEqual(place.drawing);
    }
    expect(placeById('sea-ghost-ship')?.drawing).toEqual({ kind: 'deck' });
    expect(placeById('inner-lunar-lands')?.drawing).toEqual(placeById('lunar-lands')?.drawing);
    expect(placeById('inner-whimsical-castle')?.drawing).toEqual({ kind: 'castle' });
    for (const body of celestialBodies.filter((b) => b.kind === 'planet' && placeMoods.includes(b.character))) {
      expect(placeById(body.id)?.drawing).toEqual({ kind: 'surface', id: body.id, character: body.character });
    }
  });
});

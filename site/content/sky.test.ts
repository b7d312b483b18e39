import { describe, expect, it } from 'vitest';
import { performerRegister } from './residents';
import { celestialBodies, celestialById, isCelestial, silkyWay, silkyWaySpine, silkyWayWidth, skyCuriosities, skyLinks } from './sky';

describe('the sky', () => {
  it('holds twelve bodies, eight curiosities and eight links between known bodies', () => {
    expect(celestialBodies).toHaveLength(12);
    expect(skyCuriosities).toHaveLength(8);
    expect(skyLinks).toHaveLength(8);
    for (const link of skyLinks) {
      expect(isCelestial(link.from), link.from).toBe(true);
      expect(isCelestial(link.to), link.to).toBe(true);
    }
    expect(celestialBodies.filter((b) => b.name === null).map((b) => b.id)).toEqual([
      'planet-trembling',
      'planet-small-angry',
      'planet-eyes',
      'planet-inverted',
      'field-outer-drift',
    ]);
  });

  it('gives the moon and the castle to the performers who live there', () => {
    const grounds = celestialBodies.filter((b) => b.domain !== undefined);
    expect(grounds.map((b) => b.id)).toEqual(['lunar-lands', 'whimsical-castle']);
    for (const body of grounds) {
      const entry = performerRegister.find((p) => p.slug === body.domain);
      expect(entry?.domain, body.id).toEqual({ kind: 'celestial', bodyId: body.id });
    }
  });

  it('records only bodies as sighted', () => {
    expect(isCelestial('planet-eyes')).toBe(true);
    expect(celestialById('field-inner-scatter')?.name).toBe('The Shoal');
    for (const bad of ['silky-way', 'sea-ghost-ship', 'ca-hole', 'planet-', '', null]) expect(isCelestial(bad)).toBe(false);
  });

  it('widens the silky way toward its middle and clamps the fraction', () => {
    expect(silkyWaySpine).toHaveLength(11);
    expect(silkyWay).toEqual({ id: 'silky-way', name: 'The Silky Way', at: { x: 4180, y: 2080 } });
    expect(silkyWayWidth(0)).toBe(90);
    expect(silkyWayWidth(0.5)).toBe(420);
    expect(silkyWayWidth(-3)).toBe(90);
    expect(silkyWayWidth(7)).toBeCloseTo(90, 9);
    expect(silkyWayWidth(0.25)).toBeCloseTo(90 + 330 * Math.SQRT1_2, 9);
  });
});

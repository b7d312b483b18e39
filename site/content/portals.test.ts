import { describe, expect, it } from 'vitest';
import { artifactById } from './artifacts';
import { innerRealmById } from './inner';
import { isPortal, nearestPortal, portalById, portalLayer, portals } from './portals';

describe('portals', () => {
  it('holds the thirteen portals, each granted by its artifact together with the realm it leads to', () => {
    expect(portals).toHaveLength(13);
    expect(new Set(portals.map((p) => p.id)).size).toBe(13);
    for (const portal of portals) {
      const artifact = artifactById(portal.requires);
      expect(artifact, portal.id).toBeDefined();
      expect(artifact!.power.grants).toEqual([portal.id, portal.leadsTo]);
      expect(innerRealmById(portal.leadsTo), portal.id).toBeDefined();
    }
  });

  it.each([
    ['portal-cave-mouth', 'mid'],
    ['portal-throne-door', 'near'],
    ['portal-unfinished-trail', 'opened'],
    ['portal-closed-gate', 'opened'],
    ['portal-nowhere', 'near'],
  ])('draws %s with the %s layer', (id, layer) => {
    expect(portalLayer(id)).toBe(layer);
  });

  it('looks up ids and refuses anything else', () => {
    expect(portalById('portal-giant-print')?.leadsTo).toBe('inner-titan-age');
    expect(portalById('inner-titan-age')).toBeUndefined();
    expect(isPortal('portal-counted-ring')).toBe(true);
    for (const bad of ['', 'portal-', 'PORTAL-COUNTED-RING', 7, null, undefined]) expect(isPortal(bad)).toBe(false);
  });

  it('counts a point on the circle as near and one just beyond it as not', () => {
    // portal-cave-mouth: (300, 700), radius 120.
    expect(nearestPortal({ x: 420, y: 700 })).toMatchObject({ portal: { id: 'portal-cave-mouth' }, distance: 120 });
    expect(nearestPortal({ x: 420.01, y: 700 })).toBeUndefined();
    expect(nearestPortal({ x: 300, y: 700 })).toMatchObject({ portal: { id: 'portal-cave-mouth' }, distance: 0 });
    expect(nearestPortal({ x: 2944, y: 1920 })).toBeUndefined();
  });
});

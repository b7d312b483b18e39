import { describe, expect, it } from 'vitest';
import {
  EMPTY_MOUNT, groupSwitches, handoverTiles, newTileScratch, sceneStats, updateTiles, type SceneTiles, type TileRect,
} from './tiles';

const view = { width: 1440, height: 900 };
const fit = 900 / 3840;

function grid(cols: number, rows: number): TileRect[] {
  const w = 5888 / cols;
  const h = 3840 / rows;
  const out: TileRect[] = [];
  for (let r = 0; r < rows; r++) for (let c = 0; c < cols; c++) out.push({ key: `${c}-${r}`, x: c * w, y: r * h, w, h });
  return out;
}

const scene: SceneTiles = { mid: grid(6, 4), near: grid(6, 4), micro: grid(6, 4) };

function cameraAt(cx: number, cy: number, scale: number) {
  return { scale, tx: view.width / 2 - cx * scale, ty: view.height / 2 - cy * scale };
}

describe('tile mounting', () => {
  it('wants nothing below the mid threshold', () => {
    const f = updateTiles(EMPTY_MOUNT, cameraAt(2944, 1920, fit), view, scene);
    expect(f.mount).toBe(EMPTY_MOUNT);
  });

  it('mounts every mid tile in view at once, near tiles three per frame', () => {
    const camera = cameraAt(2944, 1920, 2.6 * fit);
    const first = updateTiles(EMPTY_MOUNT, camera, view, scene);
    expect(first.mount.mid).toBe(true);
    expect(first.mount.midTiles.length).toBe(first.wantedNear.length);
    expect(first.wantedNear.length).toBeGreaterThan(3);
    expect(first.mount.tiles).toHaveLength(3);
    expect(first.mount.micro).toEqual([]);
    const second = updateTiles(first.mount, camera, view, scene);
    expect(second.mount.tiles).toHaveLength(Math.min(6, first.wantedNear.length));
    let mount = second.mount;
    for (let i = 0; i < 10; i++) mount = updateTiles(mount, camera, view, scene).mount;
    expect(mount.tiles).toEqual(first.wantedNear);
    // A settled frame keeps the state object, so views that compare identity do nothing.
    expect(updateTiles(mount, camera, view, scene).mount).toBe(mount);
  });

  it('drops tiles that left the view at once', () => {
    let mount = EMPTY_MOUNT;
    for (let i = 0; i < 10; i++) mount = updateTiles(mount, cameraAt(500, 500, 8 * fit), view, scene).mount;
    expect(mount.tiles).toContain('0-0');
    const moved = updateTiles(mount, cameraAt(5400, 3400, 8 * fit), view, scene).mount;
    expect(moved.tiles).not.toContain('0-0');
    expect(moved.micro).not.toContain('0-0');
  });

  it('mounts the same tiles with a reused scratch as without, through zooms and moves', () => {
    const scratch = newTileScratch();
    let plain = EMPTY_MOUNT;
    let reused = EMPTY_MOUNT;
    const cameras = [[2944, 1920, 2], [2944, 1920, 3], [2944, 1920, 3], [500, 500, 8], [520, 500, 8], [5400, 3400, 8], [5400, 3400, 1]];
    for (const [cx, cy, k] of cameras) {
      for (let i = 0; i < 3; i++) {
        const a = updateTiles(plain, cameraAt(cx, cy, k * fit), view, scene);
        const b = updateTiles(reused, cameraAt(cx, cy, k * fit), view, scene, scratch);
        expect(b.mount).toEqual(a.mount);
        expect([b.wantedNear, b.wantedMicro]).toEqual([a.wantedNear, a.wantedMicro]);
        // Unchanged means the very same state, with or without the scratch.
        expect(b.mount === reused).toBe(a.mount === plain);
        plain = a.mount;
        reused = b.mount;
      }
    }
  });

  it('switches groups at their thresholds', () => {
    expect(groupSwitches(2.6 * fit, fit)).toEqual({ midPortals: true, nearPortals: true, labels: true, hatch: false });
    expect(groupSwitches(1.349 * fit, fit)).toEqual({ midPortals: false, nearPortals: false, labels: true, hatch: true });
    expect(groupSwitches(5.2 * fit, fit).labels).toBe(false);
  });

  it('counts visible nodes over wanted tiles only, uncounted tiles as zero', () => {
    const camera = cameraAt(2944, 1920, 7 * fit);
    const frame = updateTiles(EMPTY_MOUNT, camera, view, scene);
    const counts = { far: 10, mid: 5, tiles: new Map([[frame.wantedNear[0], 7], [`m-${frame.wantedMicro[0]}`, 2], ['9-9', 100]]) };
    const stats = sceneStats(frame, counts, frame.mount, camera.scale);
    expect(stats).toMatchObject({ mapNodes: 124, visibleNodes: 9, tilesOn: frame.wantedNear.length + frame.wantedMicro.length, tilesTotal: 6 });
  });
});

describe('the handover from the quick plate to the detailed one', () => {
  const quick = [{ key: 'a', v: 'q' }, { key: 'b', v: 'q' }, { key: 'c', v: 'q' }];
  // The detailed plate has a tile the quick one lacks ('n') and lacks one it had ('c').
  const detailed = [{ key: 'a', v: 'd' }, { key: 'n', v: 'd' }, { key: 'b', v: 'd' }];
  it.each([
    [0, ['a:q', 'b:q']],
    [1, ['a:d', 'b:q']],
    [2, ['a:d', 'n:d', 'b:q']],
    [3, ['a:d', 'n:d', 'b:d']],
    [9, ['a:d', 'n:d', 'b:d']],
  ])('after %i swapped: %j', (swapped, want) => {
    expect(handoverTiles(quick, detailed, swapped).map((t) => `${t.key}:${t.v}`)).toEqual(want);
  });
  it('keeps every tile object as it was, so only swapped tiles are drawn again', () => {
    const one = handoverTiles(quick, detailed, 1);
    const two = handoverTiles(quick, detailed, 2);
    expect(one[0]).toBe(detailed[0]);
    expect(two[0]).toBe(one[0]);
    expect(one[1]).toBe(quick[1]);
  });
});

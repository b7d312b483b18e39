import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { PlateScene } from '../engine/plate';
import { packScene } from './packed-scene';

// A worker that answers only when the test says so, and an idle queue the test runs by hand.
const posted: { id: number; kind: string; detailPass?: boolean; density?: number; portals?: unknown; landHatch?: number }[] = [];
let theWorker: FakeWorker | null = null;
class FakeWorker {
  onmessage: ((e: { data: unknown }) => void) | null = null;
  onerror: ((e: { message: string }) => void) | null = null;
  constructor() {
    theWorker = this;
  }
  postMessage(message: { id: number; kind: string; detailPass?: boolean }) {
    // The engine's compiled module is handed over beside the requests; only requests are recorded.
    if (!('id' in message)) return;
    posted.push(message);
  }
}
const idle = new Map<number, () => void>();
let nextIdle = 1;

function plate(detailed: boolean, tag: string): PlateScene {
  const none = { mid: [], midTiles: [], nearTiles: [{ key: tag, x: 0, y: 0, w: 1, h: 1, buckets: [] }], microTiles: [] };
  return {
    land: { outline: [], path: '', shore: [], sea: [] }, far: [], mid: [], midTiles: [], nearTiles: [], microTiles: [],
    territories: [], cost: 1, detail: detailed ? none : null, stages: [], digest: tag,
  };
}

function reply(index: number, scene: PlateScene) {
  theWorker!.onmessage!({ data: { id: posted[index].id, ok: true, kind: 'plate', packed: packScene(scene).packed, ms: 1, sentAt: performance.timeOrigin + performance.now() } });
}

const settle = () => new Promise((r) => setTimeout(r, 0));
const g = globalThis as Record<string, unknown>;

beforeAll(() => {
  g.Worker = FakeWorker;
  g.requestIdleCallback = (cb: () => void) => {
    const h = nextIdle++;
    idle.set(h, cb);
    return h;
  };
  g.cancelIdleCallback = (h: number) => idle.delete(h);
});
afterAll(() => {
  delete g.Worker;
  delete g.requestIdleCallback;
  delete g.cancelIdleCallback;
});

describe('the scene cache', () => {
  const realms = [{ slug: 'a', name: 'A', artist: '' }];

  it('shows the quick plate, then the detailed one once the page is idle, and keeps both by key', async () => {
    const { keptScene, watchScene } = await import('./plate-client');
    const seen: string[] = [];
    const stop = watchScene('1|a', realms, 1, (s) => seen.push(s.digest));
    expect(posted).toMatchObject([{ kind: 'plate', detailPass: false, density: 1 }]);
    reply(0, plate(false, 'quick'));
    await settle();
    expect(seen).toEqual(['quick']);
    expect(idle.size).toBe(1);
    [...idle.values()][0]();
    idle.clear();
    expect(posted[1]).toMatchObject({ kind: 'plate', detailPass: true });
    reply(1, plate(true, 'detailed'));
    await settle();
    expect(seen).toEqual(['quick', 'detailed']);
    expect(keptScene('1|a')?.digest).toBe('detailed');
    stop();

    // Shown again: the detailed plate at once, nothing asked of the worker.
    const again: string[] = [];
    watchScene('1|a', realms, 1, (s) => again.push(s.digest))();
    expect(again).toEqual(['detailed']);
    expect(posted).toHaveLength(2);
  });

  it('leaving before the page is idle cancels the detailed build', async () => {
    const { keptScene, watchScene } = await import('./plate-client');
    posted.length = 0;
    const seen: string[] = [];
    const stop = watchScene('0.6|a', realms, 0.6, (s) => seen.push(s.digest));
    reply(0, plate(false, 'quick-0.6'));
    await settle();
    expect(seen).toEqual(['quick-0.6']);
    expect(idle.size).toBe(1);
    stop();
    expect(idle.size).toBe(0);
    expect(posted).toHaveLength(1);
    // Another density is another plate.
    expect(keptScene('0.6|a')?.digest).toBe('quick-0.6');
    expect(keptScene('1|a')?.digest).toBe('detailed');
  });

  it('a view drawn but not yet shown takes the quick plate and asks for no detailed one', async () => {
    const { watchScene } = await import('./plate-client');
    posted.length = 0;
    const seen: string[] = [];
    const stop = watchScene('0.8|a', realms, 0.8, (s) => seen.push(s.digest), undefined, false);
    reply(0, plate(false, 'quick-0.8'));
    await settle();
    expect(seen).toEqual(['quick-0.8']);
    expect(idle.size).toBe(0);
    stop();
    // Shown: the quick plate at once from the cache, then the detailed one when the page is idle.
    const shown = watchScene('0.8|a', realms, 0.8, (s) => seen.push(s.digest));
    expect(seen).toEqual(['quick-0.8', 'quick-0.8']);
    expect(idle.size).toBe(1);
    [...idle.values()][0]();
    idle.clear();
    expect(posted[1]).toMatchObject({ kind: 'plate', detailPass: true, density: 0.8 });
    shown();
  });

  it('sends the portals of a plate given them, and none for a plate of realms alone', async () => {
    const { watchScene } = await import('./plate-client');
    posted.length = 0;
    watchScene('0.3|a', { realms, portals: [{ x: 12, y: 34 }] }, 0.3, () => {})();
    watchScene('0.4|a', realms, 0.4, () => {})();
    expect(posted).toMatchObject([
      { kind: 'plate', density: 0.3, portals: [{ x: 12, y: 34 }] },
      { kind: 'plate', density: 0.4, portals: [] },
    ]);
  });
});

describe('the fixed marks', () => {
  it('asks the worker once per spacing and hands every caller the same drawing', async () => {
    const { plateMarks } = await import('./plate-client');
    posted.length = 0;
    const a = plateMarks(14);
    const b = plateMarks(14);
    expect(posted).toMatchObject([{ kind: 'marks', landHatch: 14 }]);
    const drawn = { hatch: [{ key: 'h', d: 'M 1 1', w: 0.42, o: 0.15, fill: false, occlude: false }], authored: [] };
    theWorker!.onmessage!({ data: { id: posted[0].id, ok: true, kind: 'marks', drawn, ms: 1, sentAt: 0 } });
    expect(await a).toBe(drawn);
    expect(await b).toBe(drawn);
    expect(posted).toHaveLength(1);
  });
});

// The page's side of the plate worker, and the scene cache: a quick plate first, the detailed one when the
// page is idle, both kept per density and realm list for the life of the page.
import { workerChannel } from '../engine';
import { arrived, memoByKey, memoByKeyOf } from '../lib/memo';
import type { FurnitureDrawings, OverlayRequest, PlateOverlays } from '../engine';
import type { Point } from '../engine';
import type { PathBucket, PlateRealm, PlateScene, WandererShapes } from '../engine';
import { unpackScene, type PackedScene } from './packed-scene';

/** What the plate worker answers: the plate in either pass, and the drawings asked for apart from it. */
export type PlateProtocol = {
  plate: { body: { realms: PlateRealm[]; portals: Point[]; density: number; detailPass: boolean }; reply: { packed: PackedScene } };
  marks: { body: { landHatch?: number }; reply: { drawn: PlateMarks } };
  wanderer: { body: { height: number }; reply: { shapes: WandererShapes } };
  overlays: { body: { requests: OverlayRequest[] }; reply: { drawn: PlateOverlays[] } };
  furniture: { body: { anchors: Point[] }; reply: { drawn: FurnitureDrawings } };
};

/** The plate's two fixed drawings asked for apart from the scene, bucketed in the plate style. */
export interface PlateMarks {
  /** The land hatch; empty when the style has no hatch spacing. */
  hatch: PathBucket[];
  /** The authored marks of the mid group. */
  authored: PathBucket[];
}

/**
 * What a plate is generated from: its realms, and the portals whose sigils its detail pass draws (the
 * outer lands give the catalogue's portals; a plate given realms alone has none).
 */
export interface PlateSubject {
  realms: readonly PlateRealm[];
  portals?: readonly Point[];
}

function subjectOf(plate: readonly PlateRealm[] | PlateSubject): PlateSubject {
  return Array.isArray(plate) ? { realms: plate as readonly PlateRealm[] } : (plate as PlateSubject);
}

/** Timings of the last passes, for the benchmark: generation in the worker and the hop back. */
export interface PassTiming {
  pass: 'quick' | 'detail';
  generateMs: number;
  transferMs: number;
}
export const passTimings: PassTiming[] = [];

/** Every bucket list of a scene, counted once; what one pass hands the page. */
export function bucketCount(scene: PlateScene): number {
  const tiles = (list: readonly { buckets: readonly unknown[] }[]) => list.reduce((n, t) => n + t.buckets.length, 0);
  const d = scene.detail;
  return scene.land.shore.length + scene.land.sea.length + scene.far.length
    + (d ? d.mid.length : scene.mid.length)
    + tiles(d ? d.midTiles : scene.midTiles) + tiles(d ? d.nearTiles : scene.nearTiles) + tiles(d ? d.microTiles : scene.microTiles);
}

// Performance entries, so a profiler or the benchmark can read the passes without any page global.
function noteScene(timing: PassTiming, scene: PlateScene) {
  try {
    performance.measure(`sv-plate-${timing.pass}`, {
      start: performance.now() - timing.transferMs - timing.generateMs,
      duration: timing.generateMs + timing.transferMs,
      detail: {
        ...timing,
        cost: scene.cost,
        buckets: bucketCount(scene),
        nearTiles: (scene.detail?.nearTiles ?? scene.nearTiles).length,
        microTiles: (scene.detail?.microTiles ?? scene.microTiles).length,
        stages: scene.stages,
      },
    });
  } catch {
    // Older engines take no detail; the figures are only a measure.
  }
}

const channel = workerChannel<PlateProtocol>('plate', () => new Worker(new URL('./plate-worker.ts', import.meta.url), { type: 'module' }));

async function buildPlate(plate: PlateSubject, density: number, detailPass: boolean): Promise<PlateScene> {
  const reply = await channel.ask('plate', {
    realms: plate.realms.map((r) => ({ slug: r.slug, name: r.name, artist: r.artist })),
    portals: (plate.portals ?? []).map((p) => ({ x: p.x, y: p.y })),
    density,
    detailPass,
  });
  const scene = unpackScene(reply.packed);
  const timing: PassTiming = {
    pass: detailPass ? 'detail' : 'quick',
    generateMs: reply.ms,
    transferMs: performance.timeOrigin + performance.now() - reply.sentAt,
  };
  passTimings.push(timing);
  noteScene(timing, scene);
  return scene;
}

/** One plate to build: its cache key (see `sceneKey`) and what the key stands for. */
interface PlateBuild {
  key: string;
  plate: PlateSubject;
  density: number;
}

// Each pass of each plate is built once for the life of the page (a failed build is asked again).
const quickBuild = memoByKeyOf((b: PlateBuild) => b.key, (b) => buildPlate(b.plate, b.density, false));
const detailBuild = memoByKeyOf((b: PlateBuild) => b.key, (b) => buildPlate(b.plate, b.density, true));

/**
 * The best plate of this key already here: the detailed one once it has arrived, else the quick one (a quick
 * plate that happens to arrive later never replaces a detailed one).
 */
export function keptScene(key: string): PlateScene | undefined {
  return arrived(detailBuild.peek(key)) ?? arrived(quickBuild.peek(key));
}

/**
 * Starts the quick plate of this key before the view asks for it (while the tome is still shown), so the
 * worker has loaded the engine, paid its first-call cost and finished the pass by the time the plate is
 * shown; the view then takes the same build. The detail pass still waits for the view.
 */
export function prepareScene(key: string, realms: readonly PlateRealm[] | PlateSubject, density: number): void {
  if (keptScene(key)) return;
  // A failure here is only a missed head start: the view asks again and reports its own error.
  // The furniture follows in the worker's queue, for the territories this plate will have.
  quickBuild({ key, plate: subjectOf(realms), density }).then((s) => plateFurniture(s.territories).catch(() => {}), () => {});
}

type Idle = { cancel(): void };
function whenIdle(run: () => void): Idle {
  const w = globalThis as typeof globalThis & {
    requestIdleCallback?: (cb: () => void, o: { timeout: number }) => number;
    cancelIdleCallback?: (h: number) => void;
  };
  if (typeof w.requestIdleCallback === 'function' && typeof w.cancelIdleCallback === 'function') {
    const h = w.requestIdleCallback(run, { timeout: 600 });
    return { cancel: () => w.cancelIdleCallback!(h) };
  }
  const t = setTimeout(run, 60);
  return { cancel: () => clearTimeout(t) };
}

/**
 * Hands the view the cached plate of this key (at once when there is one), builds the quick plate when
 * there is none, then asks for the detailed plate once the page is idle (unless `askDetail` is false: a
 * view not yet shown leaves the worker and the page to what is shown). Returns the cancel of everything
 * still pending for this view; a build already running in the worker finishes into the cache.
 */
export function watchScene(
  key: string,
  realms: readonly PlateRealm[] | PlateSubject,
  density: number,
  onScene: (scene: PlateScene) => void,
  onError: (error: Error) => void = () => {},
  askDetail = true,
): () => void {
  const build: PlateBuild = { key, plate: subjectOf(realms), density };
  let live = true;
  let idle: Idle | null = null;
  const deliver = (scene: PlateScene) => {
    if (!live) return;
    onScene(scene);
    if (askDetail && !scene.detail && idle === null) {
      idle = whenIdle(() => {
        detailBuild(build).then((s) => live && onScene(keptScene(key) ?? s), (e: Error) => live && onError(e));
      });
    }
  };
  const cached = keptScene(key);
  if (cached) {
    deliver(cached);
  } else {
    quickBuild(build).then((s) => deliver(keptScene(key) ?? s), (e: Error) => live && onError(e));
  }
  return () => {
    live = false;
    idle?.cancel();
  };
}

/** The walker's shapes at the plate's height, built by the engine in the worker once per height for the page. */
export const plateWandererShapes: (height: number) => Promise<WandererShapes> = memoByKey((height: number) =>
  channel.ask('wanderer', { height }).then((r) => r.shapes));

/** Overlay sections drawn by the engine in the worker, one answer per request in order. */
export async function workerOverlays(requests: OverlayRequest[]): Promise<PlateOverlays[]> {
  return (await channel.ask('overlays', { requests })).drawn;
}

/** The anchors the workings are drawn round; equal lists give equal furniture. */
export function furnitureKey(territories: readonly { anchor: Point }[]): string {
  return territories.map((t) => `${t.anchor.x},${t.anchor.y}`).join(' ');
}

/**
 * The plate's pen-drawn furniture for these territories, drawn once per page in the worker (it depends on
 * nothing but the territories' anchors) and kept by their key.
 */
export const plateFurniture: (territories: readonly { anchor: Point }[]) => Promise<FurnitureDrawings> = memoByKeyOf(
  furnitureKey,
  (territories) => channel.ask('furniture', { anchors: territories.map((t) => ({ x: t.anchor.x, y: t.anchor.y })) }).then((r) => r.drawn),
);

/**
 * The land hatch at this spacing and the authored marks, drawn once per page in the worker (neither
 * depends on the realms or the density) and kept by the spacing.
 */
export const plateMarks: (landHatch: number | undefined) => Promise<PlateMarks> = memoByKey((landHatch: number | undefined) =>
  channel.ask('marks', { landHatch }).then((r) => r.drawn));

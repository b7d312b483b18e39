// The page's side of the Inner Lands worker: the static drawing is asked for once, as soon as the player
// may be about to cross (a portal act, the wormhole, or a while after the plate is up), and each location
// layer once per state of what is open and visited; all are kept for the life of the page.
import { engine, shareEngine } from '../../engine/engine';
import type { InnerLocationEntry } from '../../engine/inner-scenes';
import type { IdCollection } from '../../content/artifacts';
import { composeInnerLands, composeInnerLayer, type InnerLandsDrawing, type InnerLayerDrawing, type LayerPart } from './drawing';
import { layerKey, locationEntries, sceneryKey } from './model';

export type InnerRequest =
  | { id: number; kind: 'lands' }
  | { id: number; kind: 'layer'; key: string; part: LayerPart; entries: InnerLocationEntry[] };
export type InnerReply =
  | { id: number; ok: true; kind: 'lands'; lands: InnerLandsDrawing }
  | { id: number; ok: true; kind: 'layer'; layer: InnerLayerDrawing }
  | { id: number; ok: false; error: string };

type Body = { kind: 'lands' } | { kind: 'layer'; key: string; part: LayerPart; entries: InnerLocationEntry[] };

let worker: Worker | null | undefined;
let nextId = 1;
const waiting = new Map<number, { resolve: (r: InnerReply) => void; reject: (e: Error) => void }>();

function theWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = typeof Worker === 'function' ? shareEngine(new Worker(new URL('./inner-worker.ts', import.meta.url), { type: 'module' })) : null;
  } catch {
    worker = null;
  }
  if (!worker) return null;
  worker.onmessage = (event: MessageEvent<InnerReply>) => {
    const reply = event.data;
    const w = waiting.get(reply.id);
    if (!w) return;
    waiting.delete(reply.id);
    if (reply.ok) w.resolve(reply);
    else w.reject(new Error(reply.error));
  };
  worker.onerror = (event) => {
    // A worker that cannot start: whatever waits is composed on the page instead.
    worker = null;
    for (const w of waiting.values()) w.reject(new Error(event.message || 'inner worker failed'));
    waiting.clear();
  };
  return worker;
}

function ask(body: Body): Promise<InnerReply> {
  const w = theWorker();
  if (!w) return Promise.reject(new Error('no inner worker'));
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    w.postMessage({ ...body, id } as InnerRequest);
  });
}

let lands: InnerLandsDrawing | undefined;
let landsBuild: Promise<InnerLandsDrawing> | undefined;
const layers = new Map<string, InnerLayerDrawing>();
const layerBuilds = new Map<string, Promise<InnerLayerDrawing>>();

/** The static drawing, composed once per page (in the worker when there is one). */
export function innerLands(): Promise<InnerLandsDrawing> {
  if (!landsBuild) {
    const onPage = () => engine().then(composeInnerLands);
    landsBuild = ask({ kind: 'lands' })
      .then((r) => (r.ok && r.kind === 'lands' ? r.lands : onPage()), onPage)
      .then((d) => (lands = d));
    landsBuild.catch(() => { landsBuild = undefined; });
  }
  return landsBuild;
}

export function readyInnerLands(): InnerLandsDrawing | undefined {
  return lands;
}

/**
 * One part of the location layer for what is granted and visited, composed once per distinct state: the
 * scenery changes only with what is open, the rings also with every visit.
 */
export function innerLayer(part: LayerPart, granted: IdCollection, visited: IdCollection): Promise<InnerLayerDrawing> {
  const entries = locationEntries(granted, visited);
  const key = `${part}:${part === 'scenery' ? sceneryKey(entries) : layerKey(entries)}`;
  let build = layerBuilds.get(key);
  if (!build) {
    const onPage = () => engine().then((eng) => composeInnerLayer(eng, key, entries, part));
    build = ask({ kind: 'layer', key, part, entries })
      .then((r) => (r.ok && r.kind === 'layer' ? r.layer : onPage()), onPage)
      .then((d) => {
        layers.set(key, d);
        return d;
      });
    layerBuilds.set(key, build);
    build.catch(() => layerBuilds.delete(key));
  }
  return build;
}

export function readyInnerLayer(part: LayerPart, granted: IdCollection, visited: IdCollection): InnerLayerDrawing | undefined {
  const entries = locationEntries(granted, visited);
  return layers.get(`${part}:${part === 'scenery' ? sceneryKey(entries) : layerKey(entries)}`);
}

/**
 * Follows the controller: once the plate has been up a while the static drawing is composed, and the
 * moment the player steps toward the Inner Lands (a portal, the wormhole: the threshold) so is the layer
 * for what is open now, so that the map's first frame needs nothing but mounting. Returns the unsubscribe.
 */
export function prepareInnerAhead(controller: {
  state(): { phase: string };
  derived(): { innerGranted: ReadonlySet<string> };
  subscribe(listener: () => void): () => void;
}, visited: () => IdCollection): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const look = () => {
    const phase = controller.state().phase;
    if (phase === 'threshold' || phase === 'inner') {
      innerLands().catch(() => {});
      innerLayer('scenery', controller.derived().innerGranted, visited()).catch(() => {});
      innerLayer('rings', controller.derived().innerGranted, visited()).catch(() => {});
    } else if (phase === 'world' && !lands && timer === undefined) {
      timer = setTimeout(() => innerLands().catch(() => {}), 6000);
    }
  };
  look();
  const stop = controller.subscribe(look);
  return () => {
    stop();
    clearTimeout(timer);
  };
}

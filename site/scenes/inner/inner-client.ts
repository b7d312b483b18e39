// The page's side of the Inner Lands worker: the static drawing is asked for once, as soon as the player
// may be about to cross (a portal act, the wormhole, or a while after the plate is up), and each location
// layer once per state of what is open and visited; all are kept for the life of the page.
import { engine, workerChannel } from '../../engine';
import { arrived, memoByKeyOf, memoOnce } from '../../lib/memo';
import { whenStill } from '../../walkable/instruments';
import type { InnerLocationEntry } from '../../engine';
import type { IdCollection } from '../../content/artifacts';
import { composeInnerLands, composeInnerLayer, type InnerLandsDrawing, type InnerLayerDrawing, type LayerPart } from './drawing';
import { layerKey, locationEntries, sceneryKey } from './model';

/** What the Inner Lands worker answers: the static drawing, and a location layer for one state. */
export type InnerProtocol = {
  lands: { body: object; reply: { lands: InnerLandsDrawing } };
  layer: { body: { key: string; part: LayerPart; entries: InnerLocationEntry[] }; reply: { layer: InnerLayerDrawing } };
};

// A worker that cannot start leaves whatever waits to be composed on the page.
const channel = workerChannel<InnerProtocol>(
  'inner', () => new Worker(new URL('./inner-worker.ts', import.meta.url), { type: 'module' }), { afterFailure: 'stay-down' },
);

/** The static drawing, composed once and kept for the life of the page (in the worker when there is one). */
export const innerLands = memoOnce((): Promise<InnerLandsDrawing> => {
  const onPage = () => engine().then(composeInnerLands);
  return channel.ask('lands', {}).then((r) => r.lands, onPage);
});

/** The static drawing if it is already here, for the view's first draw. */
export function readyInnerLands(): InnerLandsDrawing | undefined {
  return arrived(innerLands.peek());
}

/** One part of the location layer to compose, under the key of the state it shows. */
interface LayerBuild {
  key: string;
  part: LayerPart;
  entries: InnerLocationEntry[];
}

function layerBuild(part: LayerPart, granted: IdCollection, visited: IdCollection): LayerBuild {
  const entries = locationEntries(granted, visited);
  return { key: `${part}:${part === 'scenery' ? sceneryKey(entries) : layerKey(entries)}`, part, entries };
}

// Kept by the state's key for the life of the page: a state changes only when a portal opens or a location
// is visited, so there are few.
const layers = memoByKeyOf((b: LayerBuild) => b.key, ({ key, part, entries }): Promise<InnerLayerDrawing> => {
  const onPage = () => engine().then((eng) => composeInnerLayer(eng, key, entries, part));
  return channel.ask('layer', { key, part, entries }).then((r) => r.layer, onPage);
});

/**
 * One part of the location layer for what is granted and visited, composed once per distinct state: the
 * scenery changes only with what is open, the rings also with every visit.
 */
export function innerLayer(part: LayerPart, granted: IdCollection, visited: IdCollection): Promise<InnerLayerDrawing> {
  return layers(layerBuild(part, granted, visited));
}

/** The layer part for this state if it is already here, for the view's first draw. */
export function readyInnerLayer(part: LayerPart, granted: IdCollection, visited: IdCollection): InnerLayerDrawing | undefined {
  return arrived(layers.peek(layerBuild(part, granted, visited).key));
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
  let cancelWarm = () => {};
  const look = () => {
    const phase = controller.state().phase;
    if (phase === 'threshold' || phase === 'inner') {
      innerLands().catch(() => {});
      innerLayer('scenery', controller.derived().innerGranted, visited()).catch(() => {});
      innerLayer('rings', controller.derived().innerGranted, visited()).catch(() => {});
    } else if (phase === 'world' && !readyInnerLands() && timer === undefined) {
      // Like the realm worker, the first load waits for the walker to stand still: on two cores a worker
      // starting mid-stride takes its frames.
      timer = setTimeout(() => { cancelWarm = whenStill(() => { innerLands().catch(() => {}); }); }, 6000);
    }
  };
  look();
  const stop = controller.subscribe(look);
  return () => {
    stop();
    clearTimeout(timer);
    cancelWarm();
  };
}

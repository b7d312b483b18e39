// The Inner Lands drawn off the page thread, so arriving through a portal never waits for the engine.
/// <reference lib="webworker" />
import { serveChannel } from '../../engine';
import { composeInnerLands, composeInnerLayer } from './drawing';
import type { InnerProtocol } from './inner-client';

serveChannel<InnerProtocol>({
  lands: (eng) => ({ lands: composeInnerLands(eng) }),
  layer: (eng, { key, entries, part }) => ({ layer: composeInnerLayer(eng, key, entries, part) }),
});

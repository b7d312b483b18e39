// The engine in a Web Worker: the same loader, then a small drawing sent back.
import { loadEngine } from '../../../site/engine/index';

loadEngine().then(
  (engine) => {
    const strokes = engine.sample(20260912, 3000);
    postMessage({ ok: true, strokes: strokes.length, first: strokes[0].d.slice(0, 24) });
  },
  (error: unknown) => postMessage({ ok: false, error: String(error) }),
);

// The Inner Lands drawn off the page thread, so arriving through a portal never waits for the engine.
/// <reference lib="webworker" />
import { engine } from '../../engine';
import { composeInnerLands, composeInnerLayer } from './drawing';
import type { InnerReply, InnerRequest } from './inner-client';

const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.onmessage = async (event: MessageEvent<InnerRequest>) => {
  const req = event.data;
  try {
    const eng = await engine();
    const reply: InnerReply = req.kind === 'lands'
      ? { id: req.id, ok: true, kind: 'lands', lands: composeInnerLands(eng) }
      : { id: req.id, ok: true, kind: 'layer', layer: composeInnerLayer(eng, req.key, req.entries, req.part) };
    scope.postMessage(reply);
  } catch (error) {
    scope.postMessage({ id: req.id, ok: false, error: String(error) } satisfies InnerReply);
  }
};

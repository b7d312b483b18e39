// The sky sheet off the page thread: the engine runs here, so no frame of the climb or the flight waits
// for a pass.
/// <reference lib="webworker" />
import { engine } from '../../engine';
import { skySceneWith } from '../../engine';
import type { SkyWorkerReply, SkyWorkerRequest } from './sky-client';

const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.onmessage = async (event: MessageEvent<SkyWorkerRequest>) => {
  const req = event.data;
  try {
    const eng = await engine();
    const started = performance.now();
    const scene = skySceneWith(eng, { density: 1, detailPass: req.detailPass });
    scope.postMessage({
      id: req.id, ok: true, scene, ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now(),
    } satisfies SkyWorkerReply);
  } catch (error) {
    scope.postMessage({ id: req.id, ok: false, error: String(error) } satisfies SkyWorkerReply);
  }
};

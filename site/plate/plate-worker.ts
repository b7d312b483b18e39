// The plate's generator off the page thread: the engine runs here, so no walking frame waits for a pass.
/// <reference lib="webworker" />
import { engine } from '../engine';
import { furnitureDrawings, plateOverlays } from '../engine';
import { authoredMarksWith, generatePlateWith, plateHatchWith, wandererShapesWith } from '../engine';
import { packScene } from './packed-scene';
import type { WorkerReply, WorkerRequest } from './plate-client';
import { plateStyle } from './style';

const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.onmessage = async (event: MessageEvent<WorkerRequest>) => {
  const req = event.data;
  try {
    const eng = await engine();
    const started = performance.now();
    let reply: WorkerReply;
    if (req.kind === 'plate') {
      const scene = generatePlateWith(eng, req.realms, {
        density: req.density,
        borders: true,
        detailPass: req.detailPass,
        weight: plateStyle.weight,
        tone: plateStyle.tone,
        portals: req.portals,
      });
      // The path text goes over as transferred buffers, the rest as a small copy.
      const { packed, transfer } = packScene(scene);
      scope.postMessage(
        { id: req.id, ok: true, kind: 'plate', packed, ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now() } satisfies WorkerReply,
        transfer,
      );
      return;
    } else if (req.kind === 'overlays') {
      const drawn = req.requests.map((r) => plateOverlays(eng, r));
      reply = { id: req.id, ok: true, kind: 'overlays', drawn, ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now() };
    } else if (req.kind === 'furniture') {
      const drawn = furnitureDrawings(eng, { anchors: req.anchors, weight: plateStyle.weight, tone: plateStyle.tone });
      reply = { id: req.id, ok: true, kind: 'furniture', drawn, ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now() };
    } else if (req.kind === 'marks') {
      const ink = { weight: plateStyle.weight, tone: plateStyle.tone };
      const drawn = { hatch: plateHatchWith(eng, req.landHatch, ink), authored: authoredMarksWith(eng, ink) };
      reply = { id: req.id, ok: true, kind: 'marks', drawn, ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now() };
    } else {
      const shapes = wandererShapesWith(eng, req.height);
      reply = { id: req.id, ok: true, kind: 'wanderer', shapes, ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now() };
    }
    scope.postMessage(reply);
  } catch (error) {
    scope.postMessage({ id: req.id, ok: false, error: String(error) } satisfies WorkerReply);
  }
};

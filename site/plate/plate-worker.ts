// The plate's generator off the page thread: the engine runs here, so no walking frame waits for a pass.
/// <reference lib="webworker" />
import {
  authoredMarksWith, furnitureDrawings, generatePlateWith, plateHatchWith, plateOverlays, serveChannel, transferring, wandererShapesWith,
} from '../engine';
import { packScene } from './packed-scene';
import type { PlateProtocol } from './plate-client';
import { plateStyle } from './style';

const ink = { weight: plateStyle.weight, tone: plateStyle.tone };

serveChannel<PlateProtocol>({
  plate: (eng, { realms, density, detailPass, portals }) => {
    const scene = generatePlateWith(eng, realms, { density, borders: true, detailPass, ...ink, portals });
    // The path text goes over as transferred buffers, the rest as a small copy.
    const { packed, transfer } = packScene(scene);
    return transferring({ packed }, transfer);
  },
  overlays: (eng, { requests }) => ({ drawn: requests.map((r) => plateOverlays(eng, r)) }),
  furniture: (eng, { anchors }) => ({ drawn: furnitureDrawings(eng, { anchors, ...ink }) }),
  marks: (eng, { landHatch }) => ({ drawn: { hatch: plateHatchWith(eng, landHatch, ink), authored: authoredMarksWith(eng, ink) } }),
  wanderer: (eng, { height }) => ({ shapes: wandererShapesWith(eng, height) }),
});

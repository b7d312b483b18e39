// The sky sheet off the page thread: the engine runs here, so no frame of the climb or the flight waits
// for a pass.
/// <reference lib="webworker" />
import { serveChannel, skySceneWith } from '../../engine';
import type { SkyProtocol } from './sky-client';

serveChannel<SkyProtocol>({
  sky: (eng, { detailPass }) => ({ scene: skySceneWith(eng, { density: 1, detailPass }) }),
});

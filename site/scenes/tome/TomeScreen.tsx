// The world page's dark phases: motes, the tome and the way to the download page. The controller shows it in
// "tome" and "opening" and removes it when the plate is shown.
import type { SceneContext } from '../../expedition/scene-slots';
import { GroundCanvas } from './GroundCanvas';
import { MotesCanvas } from './MotesCanvas';
import { TomeCover } from './TomeCover';
import '../../styles/tome.css';

export function TomeScreen({ state, controller, motes }: SceneContext) {
  const opening = state.phase === 'opening';
  return (
    <div class={`sv-tome-screen${opening ? ' sv-tome-screen-opening' : ''}`}>
      <GroundCanvas />
      {motes ? <MotesCanvas opacity={opening ? 0 : 1} /> : null}
      <TomeCover onOpen={controller.openTome} opening={opening} />
      <a class="sv-tome-download" href="/download">Download for Windows</a>
    </div>
  );
}

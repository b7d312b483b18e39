// The climb and the sky as scenes of the world page: each picks its variant by phase and turns its
// arrival into the controller's act.
import { useEffect } from 'preact/hooks';
import type { SceneContext } from '../../expedition/scene-slots';
import { ascentColours } from './ascent';
import { AscentView } from './AscentView';
import { prepareSky } from './sky-client';

export { AscentView } from './AscentView';
export { SpaceScene } from './SpaceScene';
export { SpaceView } from './SpaceView';

/** Phases "ascent" and "inner-ascent". */
export function AscentScene({ state, controller }: SceneContext) {
  const inner = state.phase === 'inner-ascent';
  const colours = inner ? ascentColours.inner : ascentColours.light;
  // The sky's quick sheet is drawn in the worker while the climb plays, so it is there when the climb ends.
  useEffect(() => prepareSky(), []);
  // Keyed by phase, so a second climb starts again from the beginning.
  return (
    <AscentView
      key={state.phase}
      paper={colours.paper}
      ink={colours.ink}
      onArrive={inner ? controller.arriveInnerSky : controller.arriveSky}
    />
  );
}

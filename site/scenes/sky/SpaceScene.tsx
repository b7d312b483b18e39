// The sky as a scene of the world page: "space" on light paper, "inner-space" on the Inner Lands' dark
// paper with the inner sky's reversed places; each act goes to the controller.
import { mooring } from '../../content/sky';
import type { SceneContext } from '../../expedition/scene-slots';
import { SpaceView } from './SpaceView';

export function SpaceScene({ state, controller, holdings }: SceneContext) {
  const inner = state.phase === 'inner-space';
  return (
    <SpaceView
      key={state.phase}
      innerSky={inner}
      arriveAt={mooring}
      granted={holdings.granted}
      held={holdings.held}
      completed={holdings.completed}
      onSight={(body) => controller.sightBody(body.id)}
      onNearBody={(body) => controller.noteNear(body)}
      onEnterBody={(placeId) => (inner ? controller.enterInnerBody(placeId) : controller.enterBody(placeId))}
      onTake={(c) => controller.take(c.id)}
      onBoardRocket={inner ? controller.boardInnerRocket : controller.boardRocket}
      onLeave={inner ? controller.leaveInnerSky : controller.leaveSky}
    />
  );
}

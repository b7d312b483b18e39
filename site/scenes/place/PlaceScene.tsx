// The "place" phase's scene: the place view given what the controller gives it.
import type { SceneContext } from '../../expedition/scene-slots';
import { PlaceView } from './PlaceView';

export function PlaceScene({ place, holdings, controller }: SceneContext) {
  if (!place) return null;
  return (
    <PlaceView
      key={place.id}
      place={place}
      granted={holdings.granted}
      held={holdings.held}
      completed={holdings.completed}
      onTake={(c) => controller.take(c.id)}
      onLeave={() => controller.leavePlace()}
    />
  );
}

// The place registry: every scene the place view can show, with its colours, entry point, requirement and
// collectibles, and the lookups the controller and the sky use. The drawings themselves are the engine's:
// a place holds the request for its drawing and the call that asks for it, never geometry.
import type { Engine } from '../engine/engine';
import { placeScene, type PlaceDrawingRequest, type PlaceScene } from '../engine/place-scenes';
import type { Point } from './content';
import { collectiblesAt, type Collectible } from './collectibles';
import { inhabitantsOf, innerRealms } from './inner';
import { residentsOf } from './residents';
import { ghostShipDescription, ghostShipPlaceId, ghostShipVesselId } from './sea';
import { celestialBodies } from './sky';

export type PlaceWorld = 'inner' | 'space' | 'sea' | 'inner-space';

export interface Place {
  readonly id: string;
  /** "space" and "inner-space" give the astronaut reader. */
  readonly world: PlaceWorld;
  readonly name: string;
  /** The line shown at the bottom while nothing is near. */
  readonly note: string;
  readonly paper: string;
  readonly ink: string;
  /** The place may be entered when this is null or in the granted set. */
  readonly requires: string | null;
  readonly collectibles: readonly Collectible[];
  /** Whose ground the place is; the place's own id when not given. */
  readonly anchorId?: string;
  /** The reader's start; (0, 160) when not given. */
  readonly enterAt?: Point;
  /** False hides the reader. */
  readonly showsReader?: boolean;
  readonly readerForm?: 'cat';
  /** Which drawing the engine makes for it; the reversed copies ask for the drawing they copy. */
  readonly drawing: PlaceDrawingRequest;
  /** Draws the place around the origin, with its residents and its reader (the engine's one call). */
  readonly build: (engine: Engine) => PlaceScene;
}

const light = { paper: '#F6F3EC', ink: '#111111' } as const;
const dark = { paper: '#0B0A09', ink: '#E8E0CE' } as const;

/** The planet moods that have a surface to land on. */
export const placeMoods: readonly string[] = Object.freeze([
  'sleeping', 'watchful', 'empty', 'ringed', 'inverted', 'enormous', 'trembling', 'angry',
]);

export const defaultEnterAt: Point = Object.freeze({ x: 0, y: 160 });

function frozenPoint(x: number, y: number): Point {
  return Object.freeze({ x, y });
}

function notes(id: string): string {
  return celestialBodies.find((b) => b.id === id)?.note ?? '';
}

type PlaceRow = Omit<Place, 'build'>;

/** The engine's answer for a place: its drawing, its residents standing in it and its reader's figure. */
function buildPlace(place: PlaceRow, engine: Engine): PlaceScene {
  const reader = place.readerForm === 'cat' ? 'cat' : place.world === 'space' || place.world === 'inner-space' ? 'astronaut' : null;
  const residents = residentsOf(place.id).map((r) => ({ id: r.id, at: r.at, height: r.height, facing: r.facing, cape: r.cape }));
  return placeScene(engine, { drawing: place.drawing, residents, reader });
}

function buildRegistry(): Place[] {
  const list: PlaceRow[] = [];
  for (const realm of innerRealms) {
    list.push({
      id: realm.id, world: 'inner', name: realm.name, note: realm.note, ...dark,
      requires: realm.id, collectibles: collectiblesAt(realm.id), enterAt: defaultEnterAt,
      drawing: {
        kind: 'inner', id: realm.id,
        inhabitants: inhabitantsOf(realm.id).map((i) => ({ id: i.id, form: i.form, height: i.height, at: i.at })),
      },
    });
  }
  list.push({
    id: ghostShipPlaceId, world: 'sea', name: 'The Ghost Ship', note: ghostShipDescription, ...light, requires: null,
    collectibles: collectiblesAt(ghostShipPlaceId), anchorId: ghostShipVesselId, enterAt: frozenPoint(-140, 58),
    showsReader: true, readerForm: 'cat', drawing: { kind: 'deck' },
  });
  const moon: PlaceRow = {
    id: 'lunar-lands', world: 'space', name: 'The Lunar Lands', note: notes('lunar-lands'), ...light,
    requires: null, collectibles: collectiblesAt('lunar-lands'), enterAt: frozenPoint(-60, 180), drawing: { kind: 'moon' },
  };
  const castle: PlaceRow = {
    id: 'whimsical-castle', world: 'space', name: 'The Whimsical Castle', note: notes('whimsical-castle'),
    ...light, requires: null, collectibles: collectiblesAt('whimsical-castle'), enterAt: frozenPoint(-150, 170),
    drawing: { kind: 'castle' },
  };
  list.push(moon, castle);
  // The reversed copies are the same ground seen from the inner sky: nothing to take, the same owner.
  list.push({
    ...moon, id: 'inner-lunar-lands', world: 'inner-space', name: 'The Lunar Lands, Reversed', ...dark,
    collectibles: [], anchorId: moon.id,
  });
  list.push({
    ...castle, id: 'inner-whimsical-castle', world: 'inner-space', name: 'The Whimsical Castle, Reversed', ...dark,
    collectibles: [], anchorId: castle.id,
  });
  for (const body of celestialBodies) {
    if (body.kind !== 'planet' || !placeMoods.includes(body.character)) continue;
    list.push({
      id: body.id, world: 'space', name: body.name ?? 'An unnamed world',
      note: body.note ?? 'Nobody has written anything about this one.', ...light, requires: null,
      collectibles: collectiblesAt(body.id), enterAt: frozenPoint(0, 420),
      drawing: { kind: 'surface', id: body.id, character: body.character },
    });
  }
  return list.map((row) => {
    const place: Place = {
      ...row, collectibles: Object.freeze([...row.collectibles]), drawing: Object.freeze({ ...row.drawing }) as PlaceDrawingRequest,
      build: (engine) => buildPlace(place, engine),
    };
    return Object.freeze(place);
  });
}

/** Every place in insertion order: inner locations, the ship, the moon and castle, their copies, the planets. */
export const placeRegistry: readonly Place[] = Object.freeze(buildRegistry());

const byId = new Map(placeRegistry.map((p) => [p.id, p]));

export function placeById(id: string | null | undefined): Place | undefined {
  return typeof id === 'string' ? byId.get(id) : undefined;
}

/** Whether the player may enter: no requirement, or the requirement is granted. */
export function mayEnter(place: Place, granted: ReadonlySet<string> | readonly string[]): boolean {
  if (place.requires === null) return true;
  return Array.isArray(granted) ? granted.includes(place.requires) : (granted as ReadonlySet<string>).has(place.requires);
}

// The place registry: every scene the place view can show, with its colours, entry point, requirement and
// collectibles, and the lookups the controller and the sky use. The drawings themselves are the engine's:
// a place holds the request for its drawing (what to ask for, never geometry); engine/place-scenes.ts asks.
import type { Point } from './content';
import { collectiblesAt, type Collectible } from './collectibles';
import { inhabitantsOf, innerRealms } from './inner';
import { residentsOf } from './residents';
import { ghostShipDescription, ghostShipPlaceId, ghostShipVesselId } from './sea';
import { celestialBodies } from './sky';
import { palette } from './palette';

export type PlaceWorld = 'inner' | 'space' | 'sea' | 'inner-space';

/** Which drawing a place has; the reversed copies ask for the drawing of the place they copy. */
export type PlaceDrawingRequest =
  /** An inner location: its vignette at the origin and its inhabitants at their offsets. */
  | { kind: 'inner'; id: string; inhabitants: readonly InnerPlaceFigure[] }
  | { kind: 'deck' }
  | { kind: 'moon' }
  | { kind: 'castle' }
  /** A planet's surface, seeded by its body id; a character that is not a mood draws the plain surface. */
  | { kind: 'surface'; id: string; character: string }
  | { kind: 'none' };

/** An inhabitant of an inner location, standing at its offset from the location's point. */
export interface InnerPlaceFigure {
  id: string;
  form: string;
  height: number;
  at: Point;
}

/** A resident as the engine draws it: feet at `at`, seeded by its id. */
export interface PlaceFigure {
  id: string;
  at: Point;
  height: number;
  facing: number;
  cape: boolean;
}

export type PlaceReaderForm = 'astronaut' | 'cat';

/** Everything the engine needs to draw a place: its drawing, its residents and its reader's figure. */
export interface PlaceSceneRequest {
  drawing: PlaceDrawingRequest;
  residents?: readonly PlaceFigure[];
  /** The reader's figure when it is not the wanderer. */
  reader?: PlaceReaderForm | null;
}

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
}

const light = { paper: palette.window, ink: palette.text } as const;
const dark = { paper: palette.innerPaper, ink: palette.innerInk } as const;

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

/** What the engine is asked for a place: its drawing, its residents standing in it and its reader's figure. */
export function placeSceneRequest(place: Place): PlaceSceneRequest {
  const reader = place.readerForm === 'cat' ? 'cat' : place.world === 'space' || place.world === 'inner-space' ? 'astronaut' : null;
  const residents = residentsOf(place.id).map((r) => ({ id: r.id, at: r.at, height: r.height, facing: r.facing, cape: r.cape }));
  return { drawing: place.drawing, residents, reader };
}

function buildRegistry(): Place[] {
  const list: Place[] = [];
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
  const moon: Place = {
    id: 'lunar-lands', world: 'space', name: 'The Lunar Lands', note: notes('lunar-lands'), ...light,
    requires: null, collectibles: collectiblesAt('lunar-lands'), enterAt: frozenPoint(-60, 180), drawing: { kind: 'moon' },
  };
  const castle: Place = {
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
  return list.map((row) => Object.freeze({
    ...row, collectibles: Object.freeze([...row.collectibles]), drawing: Object.freeze({ ...row.drawing }) as PlaceDrawingRequest,
  }));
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

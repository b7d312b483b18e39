// What the root view hands its slots: the context every scene reads and acts through, one scene per phase
// (the tome's at once, the others once their module has arrived), and the props of the overlays laid over
// the scenes (cards, journal, cursors).
import type { ComponentType } from 'preact';
import type { Artifact, Piece } from '../content/artifacts';
import type { Finding } from '../content/findings';
import type { Place } from '../content/places';
import type { PageRealm } from '../content/realms';
import type { CursorChoice, Derived, Expedition as Controller, ExpeditionState, Phase } from './controller';
import type { Holdings, Scroll } from './store';

/** Everything a scene may read and every act it may call. */
export interface SceneContext {
  readonly controller: Controller;
  readonly state: ExpeditionState;
  readonly derived: Derived;
  readonly scroll: Scroll;
  readonly holdings: Holdings;
  readonly realms: readonly PageRealm[];
  readonly artifacts: readonly Artifact[];
  /** The plate density of the quality tier. */
  readonly density: number;
  /** Whether the tome screen draws its motes (the tier's switch). */
  readonly motes: boolean;
  /** The place of phase "place", looked up once for the scene. */
  readonly place: Place | undefined;
  /**
   * The scene is drawn beneath another that hides it (the plate beneath the opening): it takes no input,
   * no focus and reports nothing until it is uncovered.
   */
  readonly covered?: boolean;
}

export type SceneSlot = ComponentType<SceneContext>;
/** One scene per phase; the plate is usually given for "world", "entering" and "threshold" alike. */
export type SceneSlots = Readonly<Record<Phase, SceneSlot>>;

/** The phases the tome screen draws: the page's first paint, which waits for no other scene. */
export type TomePhase = 'tome' | 'opening';
/** The scenes of every other phase, which may arrive after the first paint. */
export type LateScenes = Readonly<Record<Exclude<Phase, TomePhase>, SceneSlot>>;

/** Holds a phase whose scene has not arrived yet: the root's ground shows, and nothing takes input. */
export const arrivingScene: SceneSlot = () => null;

/** The slots with the tome's scene and, until they arrive, a stand-in for every other phase. */
export function sceneSlots(tome: SceneSlot, late: LateScenes | null): SceneSlots {
  const later = (scene: keyof LateScenes): SceneSlot => late?.[scene] ?? arrivingScene;
  return {
    tome,
    opening: tome,
    world: later('world'),
    entering: later('entering'),
    threshold: later('threshold'),
    realm: later('realm'),
    place: later('place'),
    ascent: later('ascent'),
    'inner-ascent': later('inner-ascent'),
    space: later('space'),
    'inner-space': later('inner-space'),
    inner: later('inner'),
  };
}

export interface DiscoveryCardProps { finding: Finding; accent: string; onClose: () => void }
/** The cards follow the scroll while open (a piece card turns to "the last piece"), given like the scenes'. */
export interface PieceCardProps { piece: Piece; scroll: Scroll; onClose: () => void }
export interface WholeCardProps { artifact: Artifact; scroll: Scroll; onClose: () => void }
export interface JournalProps {
  realms: readonly PageRealm[];
  artifacts: readonly Artifact[];
  accent: string;
  onJump: (slug: string) => void;
  /** "The map": back to the plate from any phase. */
  onMap: () => void;
  onOpenChange: (open: boolean) => void;
}
export interface CursorProps { ink: string; accent: string; state?: 'tracking' | 'opening' | 'closing' }

export interface PromptProps {
  nearFinding: Pick<Finding, 'id' | 'name'> | null | undefined;
  nearRealm: string | null | undefined;
  realms: readonly { slug: string; name: string }[];
  discoveryIds: readonly string[];
  accent: string;
}

export interface OverlaySlots {
  /** The prompt line naming what the walker stands near. */
  readonly prompt?: ComponentType<PromptProps>;
  readonly discoveryCard?: ComponentType<DiscoveryCardProps>;
  readonly pieceCard?: ComponentType<PieceCardProps>;
  readonly wholeCard?: ComponentType<WholeCardProps>;
  readonly journal?: ComponentType<JournalProps>;
  readonly cursors?: Partial<Readonly<Record<CursorChoice['kind'], ComponentType<CursorProps>>>>;
}

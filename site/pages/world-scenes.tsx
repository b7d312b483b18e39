// Everything of the world page beyond the tome: the plate and the other scenes, the prompt, the cards, the
// journal and the cursors, and the start of the engine and of the workers that draw ahead. Loaded apart
// from the page's entry, so that the tome's first paint runs none of it.
import type { Expedition as Controller } from '../expedition/controller';
import type { LateScenes, OverlaySlots, SceneSlot } from '../expedition/scene-slots';
import { quality, tierSettings } from '../expedition/performance/quality';
import { scrollStore } from '../expedition/store';
import { AtlasScene, preparePagePlate } from '../plate/AtlasScene';
import { PlaceScene } from '../scenes/place/PlaceScene';
import { cursorDrawings, engine, tomeDrawing } from '../engine';
import { engineCardDrawings, provideCardDrawings } from '../journal/card-kit';
import { DiscoveryCard } from '../journal/DiscoveryCard';
import { Journal } from '../journal/Journal';
import { PieceCard } from '../journal/PieceCard';
import { PromptLine } from '../journal/PromptLine';
import { WholeArtifactCard } from '../journal/WholeArtifactCard';
import { cursors, provideCursorDrawings } from '../scenes/cursors';
import { provideTomeDrawing } from '../scenes/tome';
import { prepareRealmsAhead, RealmInterior } from '../scenes/realm';
import { AscentScene, SpaceScene } from '../scenes/sky';
import { InnerScene, prepareInnerAhead } from '../scenes/inner';

/** The scene of every phase but the tome's two; the plate is one component for its three phases, so it stays mounted through entering and the threshold. */
const scenes: LateScenes = {
  world: AtlasScene,
  entering: AtlasScene,
  threshold: AtlasScene,
  realm: RealmInterior,
  place: PlaceScene,
  ascent: AscentScene,
  'inner-ascent': AscentScene,
  space: SpaceScene,
  'inner-space': SpaceScene,
  inner: InnerScene,
};

const overlays: OverlaySlots = {
  prompt: PromptLine,
  discoveryCard: DiscoveryCard,
  pieceCard: PieceCard,
  wholeCard: WholeArtifactCard,
  journal: Journal,
  cursors,
};

/** A phase whose subject is missing (a realm the page does not list) shows the plate beneath it all. */
const fallback: SceneSlot = AtlasScene;

// The tome, the cursors and the cards are readable before the engine has loaded and take their drawings
// when it has; a drawing it cannot make leaves them as they are.
const attempt = <T,>(make: () => T): T | null => {
  try {
    return make();
  } catch {
    return null;
  }
};

/**
 * Starts what draws ahead of the player: the engine (for the tome's, the cursors' and the cards' drawings),
 * the plate's worker at the density of the page's quality tier, and the realm and Inner Lands workers as
 * the controller comes near them.
 */
function startWorld(controller: Controller): void {
  // A realm's tableau is composed in a worker as soon as the player nears or enters it.
  prepareRealmsAhead(controller);
  // The Inner Lands are drawn in their worker before the first crossing.
  prepareInnerAhead(controller, () => scrollStore.current().innerVisited);

  engine().then((loaded) => {
    provideTomeDrawing(attempt(() => tomeDrawing(loaded)));
    provideCursorDrawings(attempt(() => cursorDrawings(loaded)));
    provideCardDrawings(engineCardDrawings(loaded));
  }, () => {});

  if (typeof Worker === 'function') {
    preparePagePlate({
      density: () => tierSettings[quality.current().tier].density,
      watchDensity: quality.subscribe,
      progress: () => {
        const { discoveryIds } = scrollStore.read();
        const { granted, held, completed, innerVisited } = scrollStore.holdings();
        return { foundIds: discoveryIds, granted, held, completed, innerVisited };
      },
    });
  }
}

export { fallback, overlays, scenes, startWorld };

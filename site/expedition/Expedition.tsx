// The root view of the world page: it follows the controller and lays the scene of the phase, the flash,
// the veil, the prompt line, the cards and the journal over one another. Scenes plug in by phase.
import { useEffect, useState } from 'preact/hooks';
import type { Artifact } from '../content/artifacts';
import type { PageRealm } from '../content/realms';
import { placeById } from '../content/places';
import type { Expedition as Controller, ExpeditionState } from './controller';
import { PerfPanel } from './performance/perf-panel';
import { countRender } from './performance/perf';
import { readQualityTier, tierSettings } from './performance/quality';
import { holdings as useHoldings, readScroll } from './store';
import { useExternalValue } from '../lib/value';
import type { OverlaySlots, SceneContext, SceneSlot, SceneSlots } from './scene-slots';
import '../styles/expedition.css';

export interface ExpeditionProps {
  /** Made once by the page; the view starts it and disposes of it when it goes away. */
  controller: Controller;
  realms: readonly PageRealm[];
  artifacts: readonly Artifact[];
  scenes: SceneSlots;
  /**
   * Shown when a phase's scene lacks what it needs (a realm phase without a known realm, the Inner Lands
   * without an arrival, a place that names nothing): it must offer the way back.
   */
  fallback: SceneSlot;
  overlays?: OverlaySlots;
}

/** Whether the phase's scene has what it is given; otherwise the fallback is shown in its place. */
export function sceneReady(state: ExpeditionState, realms: readonly { slug: string }[]): boolean {
  switch (state.phase) {
    case 'realm':
      return state.currentRealm !== null && realms.some((r) => r.slug === state.currentRealm);
    case 'inner':
      return state.innerArrival !== null;
    case 'place':
      return placeById(state.currentPlace?.id) !== undefined;
    default:
      return true;
  }
}

/**
 * False until a frame has been presented since `waiting` turned true, then true for good. The timer after
 * the animation frame lets that frame reach the screen before the work it holds back begins.
 */
export function useAfterFirstFrame(waiting: boolean): boolean {
  const [passed, setPassed] = useState(false);
  useEffect(() => {
    if (passed || !waiting || typeof requestAnimationFrame !== 'function') return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => { timer = setTimeout(() => setPassed(true), 0); });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [passed, waiting]);
  return passed;
}

export function Expedition({ controller, realms, artifacts, scenes, fallback, overlays = {} }: ExpeditionProps) {
  useState(() => {
    // Before the first draw, so that an address that opens a scene never flashes the tome.
    controller.start();
    return true;
  });
  useEffect(() => () => controller.dispose(), [controller]);
  const state = useExternalValue(controller.subscribe, controller.state);
  const scroll = readScroll();
  const held = useHoldings();
  const derived = controller.derived();
  const tier = readQualityTier();
  countRender('Expedition');

  const settings = tierSettings[tier.tier];
  const context: SceneContext = {
    controller, state, derived, scroll, holdings: held, realms, artifacts,
    density: settings.density, motes: settings.motes,
    place: state.phase === 'place' ? placeById(state.currentPlace?.id) : undefined,
  };
  const Scene = sceneReady(state, realms) ? scenes[state.phase] : fallback;
  // The tome and its opening are shown over the world's scene, mounted beneath them while the tome is
  // read, so that the scene is drawn long before the opening ends and the end only uncovers it. The key
  // keeps that same scene mounted when its phase comes. It joins the tome only after the tome's first
  // frame (or at once when the opening begins sooner), so that the first paint waits for the tome alone.
  // While the tome is read the scene is not painted at all: the book's float damages its box every frame,
  // and a web view drawing without a graphics device composes every layer beneath that box again each
  // time. Nor while the tome opens (the tome's stylesheet): such a web view paints again whatever lies under
  // the flying book, covered or not, and the first frame uncovered is no slower for it.
  const tomeFirstFrame = useAfterFirstFrame(state.phase === 'tome');
  const Beneath = (state.phase === 'tome' && tomeFirstFrame) || state.phase === 'opening' ? scenes.world : undefined;
  const sceneKey = Scene === scenes.world ? 'world' : 'scene';
  const { cursor } = derived;
  const Cursor = overlays.cursors?.[cursor.kind];
  const { prompt: Prompt, discoveryCard: DiscoveryCard, pieceCard: PieceCard, wholeCard: WholeCard, journal: Journal } = overlays;

  // The drawn cursor stands in for the system pointer everywhere on this page, and on a touch screen there
  // is no pointer to show at all.
  return (
    // The page's main landmark, with its heading for assistive technology.
    <main class="sv-expedition sv-cursor-none" style={{ background: derived.background }} data-sv-phase={state.phase}>
      <h1 class="sv-visually-hidden">Ostmere</h1>
      <PerfPanel />
      {Cursor ? <Cursor ink={cursor.ink} accent={cursor.accent} state={cursor.kind === 'eye' ? cursor.state : undefined} /> : null}
      {Beneath ? (
        <div key="world" class={state.phase === 'tome' ? 'sv-scene sv-unseen' : 'sv-scene'}>
          <Beneath {...context} covered />
        </div>
      ) : null}
      {derived.dark ? (
        <div key={sceneKey} class={Beneath ? 'sv-dark-ground sv-covering' : 'sv-dark-ground'}>
          <Scene {...context} />
        </div>
      ) : (
        <div key={sceneKey} class="sv-scene">
          <Scene {...context} />
        </div>
      )}
      {state.phase === 'threshold' ? <div class="sv-threshold" aria-hidden="true" /> : null}
      <div class={`sv-veil${state.phase === 'entering' ? ' sv-veil-on' : ''}`} aria-hidden="true" />
      {Prompt && derived.promptShown ? (
        <Prompt
          nearFinding={state.nearFinding}
          nearRealm={state.nearRealm}
          realms={realms}
          discoveryIds={scroll.discoveryIds}
          accent={derived.accent}
        />
      ) : null}
      {PieceCard && state.pieceCard ? <PieceCard piece={state.pieceCard} scroll={scroll} onClose={controller.closePieceCard} /> : null}
      {WholeCard && state.wholeCard ? <WholeCard artifact={state.wholeCard} scroll={scroll} onClose={controller.closeWholeCard} /> : null}
      {DiscoveryCard && state.discoveryCard ? (
        <DiscoveryCard finding={state.discoveryCard} accent={derived.accent} onClose={controller.closeDiscoveryCard} />
      ) : null}
      {Journal && derived.journalShown ? (
        <Journal
          realms={realms}
          artifacts={artifacts}
          accent={derived.accent}
          onJump={controller.journalJump}
          onMap={controller.leaveRealm}
          onOpenChange={controller.setJournalOpen}
        />
      ) : null}
    </main>
  );
}

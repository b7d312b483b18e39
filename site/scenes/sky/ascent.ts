// The climb as a function of time alone: which stage it is and where the climber, the vessel and the
// camera are. A slow frame that jumps a whole stage still lands on the right state.
import { palette } from '../../content/palette';

export type AscentStage =
  | 'ladder-triggered' | 'orienting' | 'climbing' | 'reached-top' | 'boarding' | 'launching' | 'space-arrival';

export interface StageEntry {
  stage: AscentStage;
  ms: number;
  caption: string;
}

export const ascentStages: readonly StageEntry[] = Object.freeze([
  { stage: 'ladder-triggered', ms: 1100, caption: 'The ladder goes up past where the survey stops.' },
  { stage: 'orienting', ms: 800, caption: 'There is nothing else to do with a ladder.' },
  { stage: 'climbing', ms: 5200, caption: 'The ground is a long way down now.' },
  { stage: 'reached-top', ms: 1700, caption: 'Somebody left a brush standing at the top. It is far too large.' },
  { stage: 'boarding', ms: 1400, caption: 'Up, then.' },
  { stage: 'launching', ms: 2600, caption: 'Up, then.' },
  { stage: 'space-arrival', ms: 500, caption: 'Up, then.' },
]);

export const ASCENT_MS = 13300;

/** The ladder's height, where the climber starts and where the vessel stands. */
export const LADDER_HEIGHT = 1190;
export const CLIMBER_START_X = -190;
export const VESSEL_BASE_Y = -1250;

export interface AscentState {
  stage: AscentStage;
  /** Progress through the stage, 0 to 1. */
  p: number;
  x: number;
  y: number;
  facing: 1;
  onLadder: boolean;
  aboard: boolean;
  vesselOffset: number;
  vesselOpacity: number;
  camera: number;
}

export const outCubic = (p: number) => 1 - (1 - p) ** 3;
export const inOutQuad = (p: number) => (p < 0.5 ? 2 * p * p : 1 - (-2 * p + 2) ** 2 / 2);

const clamp01 = (v: number) => Math.min(1, Math.max(0, v));

/** The stage at an elapsed time, its start and its progress. */
export function stageAt(elapsed: number): { entry: StageEntry; start: number; p: number } {
  let start = 0;
  for (const entry of ascentStages) {
    if (start + entry.ms > elapsed) return { entry, start, p: clamp01((elapsed - start) / entry.ms) };
    start += entry.ms;
  }
  const last = ascentStages[ascentStages.length - 1];
  return { entry: last, start: ASCENT_MS - last.ms, p: 1 };
}

/** The scene at an elapsed time in milliseconds from the view's start. */
export function ascentState(elapsed: number): AscentState {
  const { entry, p } = stageAt(elapsed);
  const s: AscentState = {
    stage: entry.stage, p, x: 0, y: 0, facing: 1, onLadder: false, aboard: false, vesselOffset: 0, vesselOpacity: 0, camera: 0,
  };
  switch (entry.stage) {
    case 'ladder-triggered':
      s.x = CLIMBER_START_X * (1 - outCubic(p));
      break;
    case 'orienting':
      s.onLadder = true;
      break;
    case 'climbing':
      s.y = -1040 * inOutQuad(p);
      s.onLadder = true;
      s.camera = s.y;
      break;
    case 'reached-top':
      s.y = -1040;
      s.x = 26 * outCubic(p);
      s.onLadder = p < 0.35;
      s.vesselOpacity = Math.min(1, outCubic(Math.max(0, (p - 0.15) / 0.6)));
      s.camera = -1040 - 150 * inOutQuad(p);
      break;
    case 'boarding':
      s.y = -1040 - 115.5 * inOutQuad(p);
      s.x = 26 - 26 * inOutQuad(p);
      s.vesselOpacity = 1;
      s.aboard = p > 0.82;
      s.camera = -1190;
      break;
    case 'launching': {
      const shake = p < 0.14 ? 16 * Math.sin((Math.PI * p) / 0.14) : 0;
      const rise = p < 0.14 ? 0 : ((p - 0.14) / 0.86) ** 2.2;
      s.aboard = true;
      s.vesselOpacity = 1;
      s.vesselOffset = shake - 2600 * rise;
      s.y = -1155;
      s.camera = -1190 - 900 * rise;
      break;
    }
    case 'space-arrival':
      s.aboard = true;
      s.vesselOffset = -2600;
      s.camera = -2090;
      break;
  }
  return s;
}

/** The keys the climb swallows so that nothing else on the page answers them. */
export const swallowedKeys: ReadonlySet<string> = new Set(['Escape', 'e', 'E', ' ', 'Enter']);

/** Ink and paper of each variant. */
export const ascentColours = Object.freeze({
  light: Object.freeze({ paper: palette.window, ink: palette.text }),
  inner: Object.freeze({ paper: palette.innerPaper, ink: palette.innerInk }),
});

/** Where the loop writes: each style text is handed over only when it changed. */
export interface AscentSinks {
  stage(stage: AscentStage): void;
  scene(transform: string): void;
  climber(transform: string, opacity: string): void;
  vessel(transform: string, opacity: string): void;
}

export interface AscentRun {
  now(): number;
  frame(step: () => void): unknown;
  cancel(handle: unknown): void;
  /** Where the key listener goes (the window). */
  keys: Pick<EventTarget, 'addEventListener' | 'removeEventListener'>;
  onArrive(): void;
  mark(label: string): void;
  sinks: AscentSinks;
}

/** Swallows the acting and leaving keys: no other part of the page hears them while the climb runs. */
export function swallowKey(event: Event & { key?: string }): void {
  if (event.key === undefined || !swallowedKeys.has(event.key)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  event.stopPropagation();
}

/**
 * Starts the climb's clock and loop; returns the stop. `onArrive` is called once, at 13 300 ms, and the loop
 * ends there.
 */
export function runAscent(run: AscentRun): () => void {
  const started = run.now();
  let handle: unknown = null;
  let stage: AscentStage | null = null;
  let arrived = false;
  let stopped = false;
  const last = { scene: '', climber: '', climberOpacity: '', vessel: '', vesselOpacity: '' };
  // A listener of this run's own, so that stopping one climb never takes away another's.
  const swallow = (event: Event) => swallowKey(event);
  run.keys.addEventListener('keydown', swallow, { capture: true });
  run.keys.addEventListener('keyup', swallow, { capture: true });
  run.mark('climb the ladder');

  const step = () => {
    handle = null;
    if (stopped) return;
    const elapsed = run.now() - started;
    const s = ascentState(elapsed);
    if (s.stage !== stage) {
      stage = s.stage;
      if (stage === 'launching') run.mark('launch');
      run.sinks.stage(stage);
    }
    const scene = `translate3d(0px, ${-s.camera}px, 0px)`;
    if (scene !== last.scene) {
      last.scene = scene;
      run.sinks.scene(scene);
    }
    const climber = `translate3d(${s.x}px, ${s.y}px, 0px)`;
    const climberOpacity = s.aboard ? '0' : '1';
    if (climber !== last.climber || climberOpacity !== last.climberOpacity) {
      last.climber = climber;
      last.climberOpacity = climberOpacity;
      run.sinks.climber(climber, climberOpacity);
    }
    const vessel = `translate3d(0px, ${s.vesselOffset}px, 0px)`;
    const vesselOpacity = s.vesselOpacity.toFixed(2);
    if (vessel !== last.vessel || vesselOpacity !== last.vesselOpacity) {
      last.vessel = vessel;
      last.vesselOpacity = vesselOpacity;
      run.sinks.vessel(vessel, vesselOpacity);
    }
    if (elapsed >= ASCENT_MS) {
      if (!arrived) {
        arrived = true;
        run.onArrive();
      }
      return;
    }
    handle = run.frame(step);
  };
  step();
  return () => {
    stopped = true;
    if (handle !== null) run.cancel(handle);
    handle = null;
    run.keys.removeEventListener('keydown', swallow, { capture: true });
    run.keys.removeEventListener('keyup', swallow, { capture: true });
  };
}

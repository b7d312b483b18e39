// The climb between a ladder and the sky: a fixed 13.3 s cut-scene that ignores every key. Each frame writes
// only transforms and opacities, and only when their text changed; the one re-render is the stage change.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { drawBucket, type PathBucket } from '../../plate/bucket';
import { markTransition } from '../../expedition/performance/perf';
import { ascentColours, ascentStages, LADDER_HEIGHT, runAscent, VESSEL_BASE_Y, type AscentStage } from './ascent';
import { Climber, type ClimberPose } from './Climber';
import { ascentFigures, type AscentFigures } from './figures';
import '../../styles/plate.css';
import '../../styles/sky.css';

export interface AscentViewProps {
  onArrive: () => void;
  paper?: string;
  ink?: string;
}

const GROUND = [
  { d: 'M -280 2 C -140 -1, -60 1, 0 0 C 60 -1, 140 2, 280 -1', w: 1.4, o: 0.7 },
  { d: 'M -280 14 C -112 10, 80 13, 280 9', w: 0.8, o: 0.3 },
];
const LEDGE = [
  { d: 'M -128 0 C -70 -2, 40 2, 132 -1', w: 1.6, o: 0.85 },
  { d: 'M -104 3 L -96 13 M -40 3 L -34 14 M 44 3 L 50 13 M 108 3 L 114 12', w: 0.9, o: 0.45 },
];

function poseOf(stage: AscentStage): ClimberPose {
  if (stage === 'ladder-triggered') return 'walking';
  if (stage === 'orienting' || stage === 'climbing') return 'climbing';
  return 'idle';
}

function Buckets({ list, ink, paper, fade }: { list: readonly PathBucket[]; ink: string; paper: string; fade?: boolean }) {
  // Occluders come first from the engine already.
  return <>{list.map((b) => (fade ? <g class="sv-ascent-exhaust">{drawBucket(b, ink, paper)}</g> : drawBucket(b, ink, paper)))}</>;
}

export function AscentView({ onArrive, paper = ascentColours.light.paper, ink = ascentColours.light.ink }: AscentViewProps) {
  const [stage, setStage] = useState<AscentStage>('ladder-triggered');
  const [figures, setFigures] = useState<AscentFigures | null>(null);
  const scene = useRef<HTMLDivElement>(null);
  const climber = useRef<HTMLDivElement>(null);
  const vessel = useRef<HTMLDivElement>(null);
  const arrive = useRef(onArrive);
  arrive.current = onArrive;

  useEffect(() => {
    let live = true;
    ascentFigures().then((f) => live && setFigures(f), () => {});
    return () => {
      live = false;
    };
  }, []);

  // A layout effect: the climb swallows the page's keys from the commit that shows it to the commit that
  // ends it, never a paint longer, so the first key in the sky is the sky's.
  useLayoutEffect(() => runAscent({
    now: () => performance.now(),
    frame: (step) => requestAnimationFrame(step),
    cancel: (h) => cancelAnimationFrame(h as number),
    keys: window,
    onArrive: () => arrive.current(),
    mark: markTransition,
    sinks: {
      stage: setStage,
      scene: (t) => {
        if (scene.current) scene.current.style.transform = t;
      },
      climber: (t, o) => {
        if (!climber.current) return;
        climber.current.style.transform = t;
        climber.current.style.opacity = o;
      },
      vessel: (t, o) => {
        if (!vessel.current) return;
        vessel.current.style.transform = t;
        vessel.current.style.opacity = o;
      },
    },
  }), []);

  const caption = ascentStages.find((s) => s.stage === stage)?.caption ?? '';
  const index = ascentStages.findIndex((s) => s.stage === stage);
  const vesselShown = index >= 3;
  const launched = stage === 'launching' || stage === 'space-arrival';
  return (
    <div class="sv-ascent" style={{ background: paper, color: ink }} data-stage={stage} aria-label="The climb">
      <div class="sv-ascent-origin">
        <div class="sv-ascent-scene" ref={scene}>
          <svg class="sv-ascent-ground" width={560} height={90} viewBox="-280 -45 560 90" aria-hidden="true">
            {GROUND.map((p) => <path d={p.d} fill="none" stroke={ink} stroke-width={p.w} stroke-opacity={p.o} stroke-linecap="round" />)}
          </svg>
          <svg class="sv-ascent-ladder" width={220} height={LADDER_HEIGHT} viewBox={`-110 -${LADDER_HEIGHT} 220 ${LADDER_HEIGHT}`} aria-hidden="true">
            {figures ? <Buckets list={figures.ladder} ink={ink} paper={paper} /> : null}
          </svg>
          <svg class="sv-ascent-ledge" width={300} height={40} viewBox="-150 -20 300 40" aria-hidden="true">
            {LEDGE.map((p) => <path d={p.d} fill="none" stroke={ink} stroke-width={p.w} stroke-opacity={p.o} stroke-linecap="round" />)}
          </svg>
          {vesselShown ? (
            <div class="sv-ascent-vessel" ref={vessel} style={{ opacity: 0 }}>
              <svg width={360} height={470} viewBox="-180 -370 360 470" style={{ top: `${VESSEL_BASE_Y - 370}px` }} aria-hidden="true">
                {figures && launched ? <Buckets list={figures.exhaust} ink={ink} paper={paper} fade /> : null}
                {figures ? <Buckets list={figures.vessel} ink={ink} paper={paper} /> : null}
              </svg>
            </div>
          ) : null}
          <div class="sv-ascent-climber" ref={climber}>
            <svg width={160} height={160} viewBox="-80 -130 160 160" aria-hidden="true">
              <Climber shapes={figures?.climber ?? null} pose={poseOf(stage)} ink={ink} paper={paper} />
            </svg>
          </div>
        </div>
      </div>
      <p class={`sv-ascent-caption${launched ? ' sv-ascent-caption-out' : ''}`} style={{ color: ink }}>{caption}</p>
    </div>
  );
}

// The performance panel: a small box of live figures and the tier switch, shown and hidden with the P key.
import type { ComponentChildren } from 'preact';
import { useCallback, useEffect, useState } from 'preact/hooks';
import { perf, perfSnapshot, type Activity, type PerfSnapshot } from './perf';
import { readQualityTier, setQualityPin, tierSettings, tiers, type QualityTier, type Tier } from './quality';
import { palette } from '../../content/palette';

const monospace = 'ui-monospace,SFMono-Regular,Menlo,Consolas,Liberation Mono,monospace';
const refreshMs = 500;
const panelOrder: readonly Activity[] = ['idle', 'walking', 'zooming', 'pointer'];

export interface PanelText {
  /** The header's number, or "–" until an activity has 20 frames. */
  fps: string;
  /** The rest of the header: average, p95 and worst of that activity, or "–". */
  fpsDetail: string;
  activities: string;
  mapNodes: string;
  visible: string;
  animations: string;
  camera: string;
  marks: string;
  renders: string;
  density: string;
}

/** Every line of the panel as text; kept apart from the component so that it can be checked without a page. */
export function panelText(snap: PerfSnapshot, tier: Tier): PanelText {
  let slowest: PerfSnapshot['frames'][number] | undefined;
  for (const s of snap.frames) {
    if (s.frames >= 20 && (!slowest || s.fps < slowest.fps)) slowest = s;
  }
  const activityParts: string[] = [];
  for (const name of panelOrder) {
    const s = snap.frames.find((f) => f.activity === name);
    if (s && s.frames >= 12) activityParts.push(`${name} ${s.fps} (p95 ${s.p95Ms.toFixed(0)}ms)`);
  }
  const { scene, counters } = snap;
  const ratio = scene.fit > 0 ? scene.scale / scene.fit : 1;
  const lastMarks = snap.events.slice(-5).map((m) => `${m.name} ${m.ms.toFixed(0)}ms`);
  const top = Object.entries(counters.renders)
    .sort((a, b) => b[1] - a[1])
    .slice(0, 5)
    .map(([label, count]) => `${label} ${count}`);
  const loops = counters.loops;
  return {
    fps: slowest ? String(slowest.fps) : '–',
    fpsDetail: slowest
      ? `${slowest.avgMs.toFixed(1)}ms avg · ${slowest.p95Ms.toFixed(1)} p95 · ${slowest.worstMs.toFixed(0)} worst`
      : '–',
    activities: activityParts.length ? activityParts.join('   ·   ') : 'collecting…',
    mapNodes: `${scene.mapNodes} path`,
    visible: `${scene.visibleNodes} drawn · ${scene.tilesOn}/${scene.tilesTotal} tiles`,
    animations: snap.animations >= 0 ? `${snap.animations} running` : 'n/a',
    camera: `${scene.scale.toFixed(3)}  ·  ${ratio.toFixed(2)}× fit`,
    marks: lastMarks.length ? lastMarks.join('  ·  ') : 'no transitions yet',
    renders: `${top.length ? top.join(' · ') : 'none'}  |  ${loops} loop${loops === 1 ? '' : 's'}`
      + ` · cam ${counters.cameraWrites} · rescale ${counters.scaleChanges}`,
    density: `density ${tierSettings[tier].density}× · P closes`,
  };
}

/** What clicking a tier button does: pin that tier, or unpin when it is already the pinned current tier. */
export function tierClick(current: QualityTier, clicked: Tier): Tier | null {
  return current.tier === clicked && current.pinned ? null : clicked;
}

interface KeyLike {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  repeat?: boolean;
  target?: unknown;
}

function inTextField(target: unknown): boolean {
  const el = target as { localName?: string; isContentEditable?: boolean } | null | undefined;
  if (!el) return false;
  return el.localName === 'input' || el.localName === 'textarea' || el.localName === 'select' || !!el.isContentEditable;
}

/** Whether a key press toggles the panel. */
export function togglesPanel(event: KeyLike): boolean {
  if (event.key !== 'p' && event.key !== 'P') return false;
  if (event.metaKey || event.ctrlKey || event.altKey || event.repeat) return false;
  // Typing a "p" into the scroll's import box is not a request for the panel.
  return !inTextField(event.target);
}

const labelStyle = {
  textTransform: 'uppercase',
  letterSpacing: '0.14em',
  opacity: 0.45,
  marginRight: '8px',
} as const;

const buttonStyle = {
  font: 'inherit',
  color: 'inherit',
  background: 'none',
  border: 'none',
  padding: '0 4px',
  cursor: 'pointer',
} as const;

function Line({ label, children }: { label?: string; children: ComponentChildren }) {
  return (
    <div>
      {label ? <span style={labelStyle}>{label}</span> : null}
      {children}
    </div>
  );
}

function snapshotNow(): PerfSnapshot {
  return perfSnapshot(perf, typeof document === 'undefined' ? undefined : document);
}

function Panel() {
  const quality = readQualityTier();
  const [snap, setSnap] = useState(snapshotNow);
  const refresh = useCallback(() => setSnap(snapshotNow()), []);
  useEffect(() => {
    const timer = setInterval(refresh, refreshMs);
    return () => clearInterval(timer);
  }, [refresh]);
  const text = panelText(snap, quality.tier);
  return (
    <div
      class="sv-perf-panel"
      style={{
        position: 'fixed',
        right: '12px',
        bottom: '12px',
        zIndex: 70,
        maxWidth: 'min(94vw, 560px)',
        userSelect: 'none',
        border: '1px solid rgba(20, 18, 16, 0.25)',
        background: 'rgba(241, 235, 221, 0.95)',
        color: palette.ink,
        fontFamily: monospace,
        fontSize: '10px',
        lineHeight: 1.7,
        padding: '8px 12px',
        // The lines space their parts with runs of blanks; let them show as written.
        whiteSpace: 'pre-wrap',
        cursor: 'default',
      }}
    >
      <div>
        <span style={labelStyle}>fps</span>
        <span style={{ fontSize: '17px', marginRight: '8px' }} data-sv-perf="fps">{text.fps}</span>
        <span>{text.fpsDetail}</span>
      </div>
      <Line>{text.activities}</Line>
      <Line label="map nodes">{text.mapNodes}</Line>
      <Line label="visible">{text.visible}</Line>
      <Line label="animations">{text.animations}</Line>
      <Line label="camera">{text.camera}</Line>
      <Line>{text.marks}</Line>
      <Line>{text.renders}</Line>
      <div style={{ display: 'flex', alignItems: 'baseline', gap: '2px' }}>
        <span style={labelStyle}>tier</span>
        {tiers.map((t) => (
          <button
            type="button"
            key={t}
            style={{
              ...buttonStyle,
              opacity: t === quality.tier ? 1 : 0.35,
              textDecoration: t === quality.tier && quality.pinned ? 'underline' : 'none',
            }}
            onClick={() => setQualityPin(tierClick(quality, t))}
          >
            {t}
          </button>
        ))}
        <button
          type="button"
          style={buttonStyle}
          onClick={() => { perf.resetPerf(); refresh(); }}
        >
          reset
        </button>
        <span style={{ marginLeft: 'auto', paddingLeft: '12px' }}>{text.density}</span>
      </div>
    </div>
  );
}

/**
 * The switch the world page mounts once: it listens for P anywhere on the page and shows the panel while on.
 */
export function PerfPanel() {
  const [open, setOpen] = useState(false);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (togglesPanel(event)) setOpen((was) => !was);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);
  return open ? <Panel /> : null;
}

// The ghost, shown aboard the ghost ship: it drifts after the pointer and bobs as it goes.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { countRender } from '../../expedition/performance/perf';
import { useFrameLoop } from '../../walkable/frame-loop';
import { placeAt, plainGhost, pointTo, startFollow, stepGhost } from './motion';
import { listenPointer, useCursorDrawings, useFinePointer } from './pointer';
import { palette } from '../../content/palette';
import '../../styles/cursors.css';

export interface GhostCursorProps {
  ink?: string;
  accent?: string;
}

export function GhostCursor({ ink = palette.ink, accent = palette.accent }: GhostCursorProps) {
  countRender('GhostCursor');
  const fine = useFinePointer();
  const shapes = useCursorDrawings()?.ghost ?? plainGhost;
  const layer = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState(false);
  const f = useMemo(() => startFollow(), [fine]);
  // The bob's phase counts from when the ghost appeared.
  const started = useMemo(() => performance.now(), [fine]);

  useEffect(() => {
    if (!fine) return;
    const show = (x: number, y: number) => {
      pointTo(f, x, y);
      setShown(true);
    };
    return listenPointer({ move: show, press: show, leave: () => setShown(false) });
  }, [fine]);

  useFrameLoop(({ now }) => {
    const at = stepGhost(f, now - started);
    if (layer.current) layer.current.style.transform = placeAt(at.x, at.y);
  }, [f], { enabled: fine });

  if (!fine) return null;
  return (
    <div ref={layer} class={`sv-cursor sv-cursor-ghost${shown ? ' sv-cursor-shown' : ''}`} aria-hidden="true">
      <svg class="sv-ghost" width="44" height="40" viewBox="-16 -18 44 40">
        <g fill="none" stroke={ink} stroke-linecap="round" stroke-linejoin="round">
          <path d={shapes.body} fill={palette.window} fill-opacity="0.78" stroke-width="1.25" stroke-opacity="0.92" />
          <path d={shapes.wisp} stroke-width="0.7" stroke-opacity="0.42" />
          <path d={shapes.upperLid} stroke-width="1.05" stroke-opacity="0.9" />
          <path d={shapes.lowerLid} stroke-width="1.05" stroke-opacity="0.9" />
        </g>
        <circle cx="-1.2" cy="-6.2" r="1.25" fill={accent} stroke="none" opacity="0.85" />
      </svg>
    </div>
  );
}

// The eye: follows the pointer with a slight lag, looks where the pointer is going, blinks on every press and
// takes its iris colour from the ground it is over (`--sv-eye-accent`).
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { EyeState } from '../../expedition/controller';
import { countRender } from '../../expedition/performance/perf';
import { useFrameLoop } from '../../walkable/frame-loop';
import { eyeLashes, eyeLooks, gaze, gazeTransform, lidOffset, placeCentred, plainEye, pointTo, startFollow, stepEye } from './motion';
import { listenPointer, useCursorDrawings, useFinePointer } from './pointer';
import { palette } from '../../content/palette';
import '../../styles/cursors.css';

export interface EyeCursorProps {
  state?: EyeState;
  size?: number;
  ink?: string;
  accent?: string;
}

export function EyeCursor({ state = 'tracking', size = 40, ink = palette.text, accent = palette.accent }: EyeCursorProps) {
  countRender('EyeCursor');
  const fine = useFinePointer();
  const shapes = useCursorDrawings()?.eye ?? plainEye;
  const layer = useRef<HTMLDivElement>(null);
  const blink = useRef<SVGGElement>(null);
  const iris = useRef<SVGGElement>(null);
  const [shown, setShown] = useState(false);
  const f = useMemo(() => startFollow(), [fine]);
  const lastGaze = useRef('');
  // A settled eye asks for no frames; the pointer moving wakes it.
  const wake = useRef(() => {});

  useEffect(() => {
    if (!fine) return;
    const stop = listenPointer({
      move(x, y) {
        pointTo(f, x, y);
        wake.current();
        setShown(true);
      },
      press(x, y) {
        pointTo(f, x, y);
        wake.current();
        setShown(true);
        const g = blink.current;
        if (!g) return;
        // Restarting the animation needs a style pass without the class in between.
        g.classList.remove('sv-eye-blink');
        void g.getBoundingClientRect();
        g.classList.add('sv-eye-blink');
      },
      leave: () => setShown(false),
      enter: () => setShown(true),
    });
    return stop;
  }, [fine]);

  wake.current = useFrameLoop((clock) => {
    if (!stepEye(f)) {
      clock.rest();
      return;
    }
    if (layer.current) layer.current.style.transform = placeCentred(f.x, f.y);
    const look = gazeTransform(gaze(f));
    if (look !== lastGaze.current && iris.current) {
      lastGaze.current = look;
      iris.current.setAttribute('transform', look);
    }
  }, [f], { enabled: fine });

  if (!fine) return null;
  const look = eyeLooks[state] ?? eyeLooks.tracking;
  const irisColour = `var(--sv-eye-accent, ${accent})`;
  return (
    <div ref={layer} class={`sv-cursor sv-cursor-eye${shown ? ' sv-cursor-shown' : ''}`} aria-hidden="true">
      <svg width={size} height={size} viewBox="-20 -20 40 40" overflow="visible">
        <defs>
          <clipPath id="sv-eye-clip"><path d={shapes.almond} /></clipPath>
        </defs>
        <g ref={blink} class="sv-eye">
          <path
            class="sv-eye-almond"
            d={shapes.almond}
            fill={palette.paper}
            stroke={ink}
            stroke-linejoin="round"
            stroke-linecap="round"
            style={{ strokeWidth: look.outline }}
          />
          <path d={eyeLashes} fill="none" stroke={ink} stroke-width="0.5" stroke-opacity="0.4" />
          <g clip-path="url(#sv-eye-clip)">
            <g ref={iris}>
              <circle
                class="sv-eye-iris"
                r={look.iris}
                style={{ r: `${look.iris}px`, fill: irisColour, stroke: irisColour }}
                fill-opacity="0.16"
                stroke-width="1.2"
                stroke-opacity="0.92"
              />
              <circle class="sv-eye-pupil" r={look.pupil} style={{ r: `${look.pupil}px` }} fill={ink} />
              <circle cx="-1.15" cy="-1.3" r="0.95" fill={palette.paper} fill-opacity="0.9" />
            </g>
            <g class="sv-eye-lid" style={{ transform: `translateY(${lidOffset(look.lid)}px)` }}>
              <rect x="-17" y="-20" width="34" height="20" fill={palette.paper} />
              <path d={shapes.lid} fill="none" stroke={ink} stroke-linecap="round" style={{ strokeWidth: look.outline }} class="sv-eye-lidline" />
            </g>
          </g>
        </g>
      </svg>
    </div>
  );
}

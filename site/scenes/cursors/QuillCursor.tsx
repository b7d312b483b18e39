// The quill, shown while a card or the journal is open: its nib sits exactly on the pointer.
import { useEffect, useRef, useState } from 'preact/hooks';
import { countRender } from '../../expedition/performance/perf';
import { placeAt } from './motion';
import { plainQuill } from './motion';
import { listenPointer, useCursorDrawings, useFinePointer } from './pointer';
import { palette } from '../../content/palette';
import '../../styles/cursors.css';

export interface QuillCursorProps {
  ink?: string;
  accent?: string;
}

export function QuillCursor({ ink = palette.ink, accent = palette.accent }: QuillCursorProps) {
  countRender('QuillCursor');
  const fine = useFinePointer();
  const shapes = useCursorDrawings()?.quill ?? plainQuill;
  const layer = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState(false);

  useEffect(() => {
    if (!fine) return;
    const place = (x: number, y: number) => {
      if (layer.current) layer.current.style.transform = placeAt(x, y);
      setShown(true);
    };
    return listenPointer({ move: place, press: place, leave: () => setShown(false) });
  }, [fine]);

  if (!fine) return null;
  return (
    <div ref={layer} class={`sv-cursor sv-cursor-quill${shown ? ' sv-cursor-shown' : ''}`} aria-hidden="true">
      <svg class="sv-quill" width="44" height="52" viewBox="-10 -44 44 52">
        <g fill="none" stroke={ink} stroke-linecap="round" stroke-linejoin="round">
          {shapes.barbs.map((d) => <path d={d} stroke-width="0.6" stroke-opacity="0.5" />)}
          <path d={shapes.shaft} stroke-width="1.15" stroke-opacity="0.92" />
          <path d={shapes.nib} stroke-width="1.15" stroke-opacity="0.95" />
          <path d={shapes.nibBack} stroke-width="0.8" stroke-opacity="0.7" />
        </g>
        <circle cx="0.4" cy="-0.6" r="1.5" fill={accent} fill-opacity="0.78" />
      </svg>
    </div>
  );
}

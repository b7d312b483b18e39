// A rastered drawing as a layer of a walkable view: lists of path buckets drawn by the raster worker into
// bitmaps, shown in an element of their own placed before a given sibling (under the view's SVG), and
// moved by the view's frame loop through the `RasterView` handed to `onView`.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { Colours, RasterBucket } from './draw';
import { rasterClient, rasterKnown, rasterSupported } from './raster-client';
import { RasterView, type Bounds, type RasterStats, type RasterViewOptions } from './raster-view';

const HOST_STYLE = 'position:absolute;left:0;top:0;right:0;bottom:0;overflow:hidden;pointer-events:none';

/** Whether the page asks for the raster path: `?raster=1` or `0` in the address, else the stored choice, else `fallback`. */
export function rasterWanted(fallback: boolean): boolean {
  try {
    const q = new URLSearchParams(globalThis.location?.search ?? '').get('raster');
    if (q === '1' || q === '0') return q === '1';
    const stored = globalThis.localStorage?.getItem('ostmere.raster');
    if (stored === '1' || stored === '0') return stored === '1';
  } catch {
    // No address or storage: the default stands.
  }
  return fallback;
}

/** Asks the worker early (after the first paint), so that the views drawn later know at once. */
export function askRasterEarly(wanted: boolean): void {
  if (wanted) setTimeout(() => void rasterSupported(), 0);
}

/** How the bitmaps are composed: a layer per quantum unless the address asks for `raster-compose=canvas`. */
function composeWanted(): 'canvas' | 'layers' {
  try {
    return new URLSearchParams(globalThis.location?.search ?? '').get('raster-compose') === 'canvas' ? 'canvas' : 'layers';
  } catch {
    return 'layers';
  }
}

/**
 * Whether this view draws by the raster path: asked for and able to (false until the worker has said so,
 * and for good where it cannot).
 */
export function useRasterPath(wanted: boolean): boolean {
  const [on, setOn] = useState(() => rasterKnown() === true);
  useEffect(() => {
    if (!wanted) return;
    let live = true;
    rasterSupported().then((ok) => { if (live) setOn(ok); });
    return () => { live = false; };
  }, [wanted]);
  return wanted && on;
}

export interface RasterLayerProps {
  lists: readonly (readonly RasterBucket[])[];
  colours: Colours;
  bounds: Bounds;
  /** Where the layer's element goes: before this element, under the same parent. */
  before: () => Element | null;
  onView: (view: RasterView | null) => void;
  /** The layer element's style, when it is not to fill its parent (clipped) as a walkable view's does. */
  hostStyle?: string;
  /** Which view this is, in the statistics (`__svRaster().views`). */
  name?: string;
  /** The view's own choices: tiles at the exact scale, no overview, a call once covered. */
  options?: Pick<RasterViewOptions, 'quantum' | 'overview' | 'onCovered' | 'settleMs' | 'still' | 'margin'>;
}

// Every raster view on the page, for the benchmarks and the performance console: the bitmaps held, their
// budget and the worker's time, summed, and each view's own beside them.
const live = new Map<RasterView, string>();
function publish() {
  const page = globalThis as { __svRaster?: () => object };
  if (live.size === 0) {
    delete page.__svRaster;
    return;
  }
  page.__svRaster = () => {
    const sum: RasterStats & { views: Record<string, RasterStats> } = {
      tiles: 0, bytes: 0, budgetBytes: 0, overviewBytes: 0, inFlight: 0, answered: 0, rasterMs: 0, standInFrames: 0, blankFrames: 0,
      views: {},
    };
    for (const [v, name] of live) {
      for (const k of Object.keys(v.stats) as (keyof RasterStats)[]) sum[k] += v.stats[k];
      sum.views[name] = { ...v.stats };
    }
    return sum;
  };
}

/** Renders nothing itself (a marker); the bitmaps live in a sibling element of `before`. */
export function RasterLayer({ lists, colours, bounds, before, onView, hostStyle, name = 'plate', options }: RasterLayerProps) {
  const view = useRef<RasterView | null>(null);
  useLayoutEffect(() => {
    const client = rasterClient();
    const anchor = before();
    if (!client || !anchor?.parentElement) return;
    const host = anchor.ownerDocument.createElement('div');
    host.className = 'sv-raster';
    host.style.cssText = hostStyle ?? HOST_STYLE;
    if (name !== 'plate') host.setAttribute('data-raster', name);
    // Until its first frame wholly drawn (a style may keep it hidden meanwhile, over an SVG stand-in).
    host.setAttribute('data-covered', '0');
    anchor.parentElement.insertBefore(host, anchor);
    const v = new RasterView(client, {
      bounds, colours, dpr: Math.min(2, globalThis.devicePixelRatio || 1), host, compose: composeWanted(), ...options,
      onCovered: () => {
        host.setAttribute('data-covered', '1');
        options?.onCovered?.();
      },
    });
    view.current = v;
    onView(v);
    live.set(v, name);
    publish();
    return () => {
      live.delete(v);
      publish();
      onView(null);
      v.destroy();
      host.remove();
      view.current = null;
    };
  }, [colours.ink, colours.paper, bounds.x, bounds.y, bounds.w, bounds.h, hostStyle]);
  useLayoutEffect(() => {
    view.current?.setLists(lists);
  });
  return null;
}

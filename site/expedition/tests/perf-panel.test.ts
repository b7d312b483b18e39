import { describe, expect, it } from 'vitest';
import { panelText, togglesPanel } from '../performance/perf-panel';
import type { FrameStat, PerfSnapshot } from '../performance/perf';

const stat = (activity: FrameStat['activity'], frames: number, fps: number, avgMs: number, p95Ms: number, worstMs: number): FrameStat =>
  ({ activity, frames, fps, avgMs, p50Ms: avgMs, p95Ms, worstMs });

const base: PerfSnapshot = {
  frames: [],
  events: [],
  scene: { mapNodes: 0, visibleNodes: 0, tilesOn: 0, tilesTotal: 0, scale: 1, fit: 1 },
  counters: { renders: {}, loops: 0, cameraWrites: 0, scaleChanges: 0, zooms: 0, pointerMoves: 0 },
  animations: -1,
};

describe('panel lines', () => {
  it('reads a fresh page', () => {
    expect(panelText(base, 'high')).toEqual({
      fps: '–',
      fpsDetail: '–',
      activities: 'collecting…',
      mapNodes: '0 path',
      visible: '0 drawn · 0/0 tiles',
      animations: 'n/a',
      camera: '1.000  ·  1.00× fit',
      marks: 'no transitions yet',
      renders: 'none  |  0 loops · cam 0 · rescale 0',
      density: 'density 1.05× · P closes',
    });
  });

  it('reads a busy page', () => {
    const snap: PerfSnapshot = {
      frames: [
        stat('walking', 400, 58, 17.24, 21.06, 40.4),
        stat('idle', 25, 58, 17.1, 18, 19),
        stat('zooming', 19, 30, 33.3, 40, 50),
        stat('pointer', 11, 20, 50, 60, 70),
      ],
      events: ['a', 'b', 'c', 'd', 'e', 'f'].map((name, i) => ({ name, ms: 10.4 + i, at: i })),
      scene: { mapNodes: 4210, visibleNodes: 812, tilesOn: 6, tilesTotal: 12, scale: 0.4567, fit: 0 },
      counters: {
        renders: { Expedition: 3, AtlasMap: 9, InnerMap: 1, EyeCursor: 40, QuillCursor: 2, GhostCursor: 1 },
        loops: 1, cameraWrites: 77, scaleChanges: 5, zooms: 4, pointerMoves: 300,
      },
      animations: 3,
    };
    expect(panelText(snap, 'low')).toEqual({
      fps: '58',
      fpsDetail: '17.2ms avg · 21.1 p95 · 40 worst',
      activities: 'idle 58 (p95 18ms)   ·   walking 58 (p95 21ms)   ·   zooming 30 (p95 40ms)',
      mapNodes: '4210 path',
      visible: '812 drawn · 6/12 tiles',
      animations: '3 running',
      camera: '0.457  ·  1.00× fit',
      marks: 'b 11ms  ·  c 12ms  ·  d 13ms  ·  e 14ms  ·  f 15ms',
      renders: 'EyeCursor 40 · AtlasMap 9 · Expedition 3 · QuillCursor 2 · InnerMap 1  |  1 loop · cam 77 · rescale 5',
      density: 'density 0.6× · P closes',
    });
  });
});

describe('the P key', () => {
  const key = (over: object) => ({ key: 'p', metaKey: false, ctrlKey: false, altKey: false, ...over });
  it.each([
    [key({}), true],
    [key({ key: 'P' }), true],
    [key({ key: 'o' }), false],
    [key({ ctrlKey: true }), false],
    [key({ metaKey: true }), false],
    [key({ altKey: true }), false],
    [key({ repeat: true }), false],
    [key({ target: { localName: 'textarea' } }), false],
  ])('%o toggles: %s', (event, expected) => {
    expect(togglesPanel(event)).toBe(expected);
  });
});

// The timed work, shared by the Node and the Chromium runs: the engine's sample kernel through the
// WebAssembly module (build, encode, copy out, decode into Stroke records) against the same kernel
// written as idiomatic JavaScript.
import { WORLD_SEED } from '../../site/content/seeded';
import type { Engine } from '../../site/engine/index';
// @ts-expect-error: plain JavaScript yardstick, untyped on purpose
import * as yardstick from './yardstick.mjs';

export interface Figures {
  count: number;
  runs: number;
  wasmMedianMs: number;
  wasmBestMs: number;
  jsMedianMs: number;
  jsBestMs: number;
  sameOutput: boolean;
  // Of the WebAssembly figure: the call with the text decoded and numbers copied, before records.
  wasmCallMedianMs: number;
  // A TextDecoder pass over as many bytes of plain text as the result carries, alone.
  textDecodeMedianMs: number;
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function textDecodeMs(bytes: number, runs: number): number {
  const text = new Uint8Array(bytes);
  for (let i = 0; i < bytes; i++) text[i] = 48 + (i % 10);
  const decoder = new TextDecoder();
  const times: number[] = [];
  for (let r = 0; r < runs; r++) {
    const t0 = performance.now();
    decoder.decode(text);
    times.push(performance.now() - t0);
  }
  return median(times);
}

export function runKernel(engine: Engine, count = 60000, runs = 7, seed = WORLD_SEED): Figures {
  const wasm: number[] = [];
  const js: number[] = [];
  const call: number[] = [];
  let sameOutput = true;
  let textBytes = 0;
  for (let r = 0; r <= runs; r++) {
    const t0 = performance.now();
    const fromWasm = engine.sample(seed, count);
    const t1 = performance.now();
    const fromJs = yardstick.sampleStrokes(seed, count) as { d: string }[];
    const t2 = performance.now();
    const tc = performance.now();
    engine.call('sample', { seed, count });
    call.push(performance.now() - tc);
    if (r === 0) {
      // The first run warms both up; it also checks that they drew the same thing.
      sameOutput = fromWasm.length === fromJs.length && fromWasm.every((s, i) => s.d === fromJs[i].d);
      textBytes = fromWasm.reduce((n, s) => n + s.d.length, 0);
      continue;
    }
    wasm.push(t1 - t0);
    js.push(t2 - t1);
  }
  return {
    count,
    runs,
    wasmMedianMs: median(wasm),
    wasmBestMs: Math.min(...wasm),
    jsMedianMs: median(js),
    jsBestMs: Math.min(...js),
    sameOutput,
    wasmCallMedianMs: median(call.slice(1)),
    textDecodeMedianMs: textDecodeMs(textBytes, runs),
  };
}

// Times the realm interiors through the WebAssembly module in Node: the whole call (composition,
// bucketing and encoding) per realm, with the path elements (merged buckets) and path text it gives.
// The native figures come from `ostmere-draw realms`, which prints the same table.
//
//   node engine/tools/realm-bench.mjs [--runs 7]
// Needs build/wasm/ (the engine's WebAssembly build).
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const i = args.indexOf('--runs');
const runs = i >= 0 ? Number(args[i + 1]) : 7;

const { default: createOstmereEngine } = await import(resolve(root, 'build/wasm/ostmere-engine.mjs'));
const module = await createOstmereEngine({ wasmBinary: readFileSync(resolve(root, 'build/wasm/ostmere-engine.wasm')) });
const environments = JSON.parse(readFileSync(resolve(root, 'world/data/realm-environments.json'), 'utf8'));

function call(request) {
  const bytes = new TextEncoder().encode(JSON.stringify(request));
  const input = module._malloc(bytes.length);
  module.HEAPU8.set(bytes, input);
  const started = performance.now();
  const output = module._ostmere_realm_scene(input, bytes.length);
  const ms = performance.now() - started;
  module._free(input);
  const view = new DataView(module.HEAPU8.buffer, output, 16);
  const count = view.getUint32(4, true);
  const textBytes = view.getUint32(8, true);
  const numbersAt = view.getUint32(12, true);
  const numbers = new Float64Array(module.HEAPU8.buffer.slice(output + numbersAt, output + numbersAt + count * 8));
  module._ostmere_release(output);
  // Five layers, each a count and then five numbers per bucket (flags, w, o, text start, length).
  const layers = [];
  let at = 0;
  for (let k = 0; k < 5; ++k) {
    const n = numbers[at++];
    let text = 0;
    for (let b = 0; b < n; ++b, at += 5) text += numbers[at + 4];
    layers.push({ paths: n, text });
  }
  return { ms, layers, textBytes };
}

const rows = [];
for (const env of environments) {
  const request = { slug: env.slug, environment: env };
  call(request);
  const times = [];
  let last;
  for (let r = 0; r < runs; ++r) {
    last = call(request);
    times.push(last.ms);
  }
  times.sort((a, b) => a - b);
  rows.push({
    realm: env.slug,
    'median ms': times[Math.floor(times.length / 2)].toFixed(2),
    'path elements': last.layers.reduce((s, l) => s + l.paths, 0),
    'by layer': last.layers.map((l) => l.paths).join('/'),
    'path text (kB)': (last.textBytes / 1024).toFixed(0),
  });
}
console.table(rows);

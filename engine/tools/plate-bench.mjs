// Times the plate generator through the WebAssembly module in Node: the whole call (generation,
// bucketing, tiling and encoding) and the engine's own per-stage times, for the catalogue's realms.
//
//   node engine/tools/plate-bench.mjs [--density 1.05] [--detail] [--runs 5]
// Needs build/wasm/ (the engine's WebAssembly build).
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? Number(args[i + 1]) : fallback;
};
const density = option('--density', 1.05);
const runs = option('--runs', 5);
const detailPass = args.includes('--detail');

const { default: createOstmereEngine } = await import(resolve(root, 'build/wasm/ostmere-engine.mjs'));
const module = await createOstmereEngine({ wasmBinary: readFileSync(resolve(root, 'build/wasm/ostmere-engine.wasm')) });
const data = (name) => JSON.parse(readFileSync(resolve(root, 'world/data', name), 'utf8'));
const content = data('content.json');
const realms = content.realms.map((r) => ({ slug: r.slug, name: r.name, artist: '' }));
const environments = data('realm-environments.json');
const request = new TextEncoder().encode(JSON.stringify({ realms, environments, density, detailPass }));

function call() {
  const input = module._malloc(request.length);
  module.HEAPU8.set(request, input);
  const started = performance.now();
  const output = module._ostmere_plate(input, request.length);
  const ms = performance.now() - started;
  module._free(input);
  const view = new DataView(module.HEAPU8.buffer, output, 16);
  const count = view.getUint32(4, true);
  const textBytes = view.getUint32(8, true);
  const numbersAt = view.getUint32(12, true);
  const numbers = new Float64Array(module.HEAPU8.buffer.slice(output + numbersAt, output + numbersAt + count * 8));
  const text = new TextDecoder().decode(module.HEAPU8.slice(output + 16, output + 16 + textBytes));
  module._ostmere_release(output);
  // The stage list closes the result: its count, then per stage a text (start, length) and a time.
  let stages = [];
  for (let k = 1; k < 64; k++) {
    const at = count - 3 * k - 1;
    if (at >= 0 && numbers[at] === k) {
      for (let i = 0; i < k; i++) {
        const [start, length, spent] = numbers.slice(at + 1 + 3 * i, at + 4 + 3 * i);
        stages.push({ stage: text.slice(start, start + length), ms: spent });
      }
      break;
    }
  }
  return { ms, bytes: numbersAt + count * 8, stages };
}

call();  // warm-up: compilation and the first memory growth
const results = [];
for (let i = 0; i < runs; i++) results.push(call());
const best = results.reduce((a, b) => (a.ms < b.ms ? a : b));
console.log(`${detailPass ? 'detailed' : 'quick'} plate in Node WebAssembly, density ${density}, ${realms.length} realms`);
console.log(`  whole call: best ${best.ms.toFixed(1)} ms, median ${results.map((r) => r.ms).sort((a, b) => a - b)[results.length >> 1].toFixed(1)} ms over ${runs} runs; result ${(best.bytes / 1e6).toFixed(2)} MB`);
for (const s of best.stages) console.log(`  ${s.stage.padEnd(24)}${s.ms.toFixed(2)} ms`);
const generation = best.stages.reduce((sum, s) => sum + s.ms, 0);
console.log(`  generation total        ${generation.toFixed(2)} ms; bucketing, tiling and encoding ${(best.ms - generation).toFixed(1)} ms`);

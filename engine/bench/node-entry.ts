// Node side of the benchmark: the module gets its bytes from disk, as the tests do.
import { readFileSync } from 'node:fs';
import { loadEngine } from '../../site/engine/index';
import { runKernel } from './kernel';

export async function main(wasmPath: string, count: number, runs: number) {
  const engine = await loadEngine({ wasmBinary: readFileSync(wasmPath) });
  return runKernel(engine, count, runs);
}

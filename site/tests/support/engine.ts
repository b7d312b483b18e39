// The built WebAssembly engine, loaded in Node for the tests that draw through it. A missing build fails
// those suites outright: a broken build must never turn into fewer tests.
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Engine } from '../../engine/engine';
import { memoOnce } from '../../lib/memo';

/** Where the WebAssembly build puts the module and its glue (build/wasm, outside the site). */
export const engineBuild = resolve(import.meta.dirname, '../../../build/wasm');

/** The glue's text, for the tests that inspect it. */
export function engineGlue(): string {
  return readFileSync(resolve(engineBuild, 'ostmere-engine.mjs'), 'utf8');
}

const loading = memoOnce(() => import('../../engine/engine').then(({ loadEngine }) =>
  loadEngine({ wasmBinary: readFileSync(resolve(engineBuild, 'ostmere-engine.wasm')) })));

/** Loads the engine once per test file; throws when it has not been built. */
export function builtEngine(): Promise<Engine> {
  if (!existsSync(resolve(engineBuild, 'ostmere-engine.mjs')) || !existsSync(resolve(engineBuild, 'ostmere-engine.wasm'))) {
    return Promise.reject(new Error('build/wasm/ is missing: build the engine first (scripts/build.sh)'));
  }
  return loading();
}

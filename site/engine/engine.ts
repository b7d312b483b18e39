// The engine's typed face: one loader for the page, a worker and Node, and one call path that
// every entry point shares (JSON request in, one result buffer out, decoded once).
import createOstmereEngine from '../../build/wasm/ostmere-engine.mjs';
import type { EngineModule } from '../../build/wasm/ostmere-engine.mjs';
import { WORLD_SEED } from '../content/seeded';
import { memoOnce } from '../lib/memo';
import { EngineError, ResultReader } from './result';
import type {
  BuilderRequest,
  Geography,
  GlyphDrawing,
  GlyphRequest,
  Point,
  RealmInfluence,
  SeedChoice,
  Stroke,
  TerrainSample,
} from './types';

// Must equal ostmere_version() in the module; a stale build is refused rather than misread.
export const ENGINE_VERSION = 1;

/**
 * The module's request entries, named as in its types (`_ostmere_plate` is "plate"), which the engine's
 * build writes from its one list of entries (engine/include/ostmere/entries.def).
 */
export type Entry = {
  [K in keyof EngineModule]: K extends `_ostmere_${infer E}` ? (E extends 'version' | 'release' ? never : E) : never;
}[keyof EngineModule];

const encoder = new TextEncoder();

export class Engine {
  constructor(private readonly module: EngineModule) {}

  // Sends one request and returns a reader over a copy of the result.
  call(entry: Entry, request: object): ResultReader {
    const m = this.module;
    const bytes = encoder.encode(JSON.stringify(request));
    const input = m._malloc(Math.max(1, bytes.length));
    if (!input) throw new EngineError('out of memory for the request');
    let output: number;
    try {
      m.HEAPU8.set(bytes, input);
      output = m[`_ostmere_${entry}`](input, bytes.length);
    } catch (error) {
      // A trap or abort inside the module surfaces as whatever the runtime throws (a bare number, a
      // RuntimeError); callers handle one error type.
      throw error instanceof EngineError ? error : new EngineError(`${entry}: the engine failed (${String(error)})`);
    } finally {
      try {
        m._free(input);
      } catch {
        // An aborted module cannot free; its memory goes with it.
      }
    }
    if (!output) throw new EngineError(`${entry}: out of memory for the result`);
    try {
      // A fresh view: the call may have grown (and so replaced) the module's memory.
      const buffer = m.HEAPU8.buffer;
      return new ResultReader(buffer, output, ResultReader.sizeAt(buffer, output));
    } finally {
      m._ostmere_release(output);
    }
  }

  random(seed: SeedChoice, count: number): number[] {
    return this.call('random', { ...seed, count }).numberList();
  }

  hash(texts: string[]): number[] {
    return this.call('hash', { texts }).numberList();
  }

  // Coordinates as the engine writes them; values may be numbers or "-0", "NaN", "Infinity".
  format(values: (number | string)[]): string[] {
    return this.call('format', { values }).strings();
  }

  paths(request: BuilderRequest): string[] {
    return this.call('builder', request).strings();
  }

  points(request: BuilderRequest): Point[] {
    return this.call('builder', request).points();
  }

  glyph(request: GlyphRequest & SeedChoice): GlyphDrawing {
    const r = this.call('glyph', request);
    const sortY = r.number();
    return { sortY, strokes: r.strokes() };
  }

  terrain(points: Point[], options: { seed?: number; realms?: RealmInfluence[] } = {}): TerrainSample[] {
    const r = this.call('terrain', { ...options, points: points.map((p) => [p.x, p.y]) });
    const n = r.number();
    const out: TerrainSample[] = [];
    for (let i = 0; i < n; i++) {
      const onLand = r.flag();
      const coastDistance = r.number();
      const ridgeHeight = r.number();
      const riverDistance = r.number();
      const fieldDensity = r.number();
      const inVoid = r.flag();
      const settlementScore = r.number();
      const biome = r.string();
      const countrysideBiome = r.string();
      const forest = r.string() || null;
      const forestDensity = r.number();
      const water = r.string() || null;
      const openLand = r.string() || null;
      out.push({
        onLand,
        coastDistance,
        ridgeHeight,
        riverDistance,
        fieldDensity,
        inVoid,
        settlementScore,
        biome,
        countrysideBiome,
        forest,
        forestDensity,
        water,
        openLand,
      });
    }
    return out;
  }

  coast(seed = WORLD_SEED): Point[] {
    return this.call('coast', { seed }).points();
  }

  geography(): Geography {
    const r = this.call('geography', {});
    const seats: Geography['seats'] = [];
    for (let n = r.number(), i = 0; i < n; i++) {
      const slug = r.string();
      seats.push({ slug, seat: { x: r.number(), y: r.number() } });
    }
    const links: Geography['links'] = [];
    for (let n = r.number(), i = 0; i < n; i++) {
      const from = r.string();
      const to = r.string();
      const linkClass = r.string() as Geography['links'][number]['linkClass'];
      links.push({ from, to, linkClass, key: r.string() });
    }
    const voids: Geography['voids'] = [];
    for (let n = r.number(), i = 0; i < n; i++) voids.push({ x: r.number(), y: r.number(), r: r.number() });
    return { seats, links, voids };
  }

  // The benchmark and identity-check kernel: `count` strokes of every builder.
  sample(seed: number, count: number): Stroke[] {
    return this.call('sample', { seed, count }).strokes();
  }
}

export interface LoadOptions {
  // The module's bytes. In the page and in a worker they are fetched when absent; Node must pass
  // them, because the module's own Node loading path does not work in this toolchain.
  wasmBinary?: ArrayBuffer | Uint8Array;
  // A module already compiled (the page's, handed to a worker): only instantiated, never compiled again.
  compiled?: WebAssembly.Module;
}

const moduleUrl = () => new URL('../../build/wasm/ostmere-engine.wasm', import.meta.url);

// Compiled while it downloads where the server names its type; the bytes are compiled whole otherwise.
async function compileFetched(): Promise<WebAssembly.Module> {
  const response = await fetch(moduleUrl());
  if (!response.ok) throw new EngineError(`could not fetch the module (${response.status})`);
  if (typeof WebAssembly.compileStreaming === 'function' && response.headers.get('content-type')?.startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

type Instantiate = (imports: WebAssembly.Imports, receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;

export async function loadEngine(options: LoadOptions = {}): Promise<Engine> {
  const { wasmBinary } = options;
  const compiled = wasmBinary ? undefined : options.compiled ?? await compileFetched();
  // The runtime waits on its hook for good; an instance that cannot be made fails the load here instead.
  let fail: (error: unknown) => void = () => {};
  const failed = new Promise<never>((_, reject) => { fail = reject; });
  const instantiateWasm: Instantiate | undefined = compiled
    ? (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), fail);
      return {};
    }
    : undefined;
  let module: EngineModule;
  try {
    module = await Promise.race([
      createOstmereEngine({ wasmBinary, instantiateWasm } as Parameters<typeof createOstmereEngine>[0]),
      failed,
    ]);
  } catch (error) {
    throw error instanceof EngineError ? error : new EngineError(`could not start the module (${String(error)})`);
  }
  const version = module._ostmere_version();
  if (version !== ENGINE_VERSION) throw new EngineError(`module version ${version}, expected ${ENGINE_VERSION}`);
  return new Engine(module);
}

/**
 * The module compiled once for the page and every worker it starts: workers are handed this compiled
 * module (see `shareEngine`) and only instantiate it, so its code is compiled and optimised once. Kept for
 * the life of the page; a failed compile is asked again.
 */
export const compiledEngine: () => Promise<WebAssembly.Module> = memoOnce(() => handedModule ?? compileFetched());

// In a worker given the module by `shareEngine`: the page's compiled module, or null when the page could not
// compile it (the worker then fetches and compiles its own, and reports its own failure).
const HANDOVER = 'ostmere-engine-module';
type Handover = { [HANDOVER]: WebAssembly.Module | null };
let handedModule: Promise<WebAssembly.Module> | null = null;
const workerScope = globalThis as unknown as { WorkerGlobalScope?: unknown; addEventListener?: typeof addEventListener };
if (typeof workerScope.WorkerGlobalScope !== 'undefined' && typeof workerScope.addEventListener === 'function') {
  let hand: (m: WebAssembly.Module | null) => void = () => {};
  const handed = new Promise<WebAssembly.Module | null>((resolve) => { hand = resolve; });
  handedModule = handed.then((m) => m ?? compileFetched());
  // Registered before the worker's own handler, so the worker's requests never see the handover.
  workerScope.addEventListener('message', (event: MessageEvent) => {
    const data = event.data as Partial<Handover> | null;
    if (data && typeof data === 'object' && HANDOVER in data) {
      event.stopImmediatePropagation();
      hand(data[HANDOVER] ?? null);
    }
  });
}

/**
 * Hands a worker the page's compiled module, for its `engine()`; every worker that runs the engine is given
 * it as it is made (`shareEngine(new Worker(...))`). Requests may be posted at once: the worker's first
 * waits for the module rather than compiling one of its own.
 */
export function shareEngine(worker: Worker): Worker {
  compiledEngine().then(
    (m) => worker.postMessage({ [HANDOVER]: m } satisfies Handover),
    () => worker.postMessage({ [HANDOVER]: null } satisfies Handover),
  );
  return worker;
}

// One instance per page or worker, of the one compiled module, kept for its life; later callers share the
// first load, and a failed load is tried again by the next.
export const engine: () => Promise<Engine> = memoOnce(() => compiledEngine().then((compiled) => loadEngine({ compiled })));

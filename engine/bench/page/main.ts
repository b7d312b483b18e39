// Chromium side of the benchmark: the module is loaded exactly as the page loads it (fetched
// through its bundled URL) under the site's policy; a worker loads it a second time.
import { loadEngine } from '../../../site/engine/index';
import { runKernel } from '../kernel';

declare global {
  interface Window {
    __bench?: unknown;
  }
}

async function inWorker(): Promise<unknown> {
  const worker = new Worker(new URL('./worker.ts', import.meta.url), { type: 'module' });
  return new Promise((resolve, reject) => {
    worker.onmessage = (e) => resolve(e.data);
    worker.onerror = (e) => reject(new Error(e.message));
  });
}

(async () => {
  try {
    const params = new URLSearchParams(location.search);
    const engine = await loadEngine();
    const figures = runKernel(engine, Number(params.get('count') ?? 60000), Number(params.get('runs') ?? 7));
    const worker = await inWorker();
    window.__bench = { figures, worker };
  } catch (error) {
    window.__bench = { error: String(error) };
  }
})();

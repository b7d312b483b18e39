// Multi-page build of the site: the world, the archive, the download page and the not-found page.
/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import { resolve } from 'node:path';
import { copyFileSync, mkdirSync } from 'node:fs';

const root = import.meta.dirname;

function sharedChunkName(name: string, moduleIds: readonly string[]): string {
  if (moduleIds.some((id) => id.endsWith('/site/content/content.ts'))) return 'content';
  return name;
}

export default defineConfig({
  root,
  base: '/',
  publicDir: resolve(root, 'public'),
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: {
    outDir: resolve(root, 'out'),
    emptyOutDir: true,
    assetsDir: 'static',
    // Keep the engine's module out of data: URLs; the policy allows images only as data:.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rollupOptions: {
      // A shared chunk is named for what it holds, not for whichever of its modules the bundler picked.
      output: {
        chunkFileNames: (chunk) => `static/${sharedChunkName(chunk.name, chunk.moduleIds)}-[hash].js`,
        // The shared looks travel with the view library every page loads first: left in a chunk of their
        // own (CSS only), the bundler would link them after each page's own rules instead of before.
        codeSplitting: { groups: [{ name: 'site', test: /\/styles\/site\.css$|\/node_modules\/preact\/(dist|jsx-runtime)\// }] },
      },
      input: {
        index: resolve(root, 'index.html'),
        archive: resolve(root, 'archive/index.html'),
        download: resolve(root, 'download/index.html'),
        notfound: resolve(root, '404.html'),
      },
    },
  },
  // The fixed tables (world/data) and the engine module (build/wasm) live outside the site folder.
  server: { fs: { allow: [root, resolve(root, '../world'), resolve(root, '../build/wasm')] } },
  worker: {
    format: 'es',
    // The catalogues only build frozen tables: a worker that imports the engine's door without using one
    // of them leaves it out.
    rolldownOptions: { treeshake: { moduleSideEffects: (id: string) => !id.includes('/site/content/') } },
  },
  plugins: [
    (() => {
      // The host and static servers look for both copies of the not-found page (in whichever folder the
      // build writes to: the checks of the build's output build into a folder of their own).
      let out = resolve(root, 'out');
      return {
        name: 'ostmere-not-found-copy',
        configResolved(config: { build: { outDir: string } }) {
          out = resolve(root, config.build.outDir);
        },
        closeBundle() {
          mkdirSync(resolve(out, '404'), { recursive: true });
          copyFileSync(resolve(out, '404.html'), resolve(out, '404/index.html'));
        },
      };
    })(),
  ],
  test: {
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'out/**', 'tests/e2e/**'],
    // Pure tests run in Node; a file that needs a DOM asks for happy-dom in its first line.
    environment: 'node',
    // The clocks `vi.useFakeTimers()` takes over: timers, animation frames and both clocks. Microtasks stay
    // real, so that the view library's renders still come when awaited.
    fakeTimers: {
      toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'requestAnimationFrame', 'cancelAnimationFrame', 'performance', 'Date'],
    },
  },
});

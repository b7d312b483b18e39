// Multi-page build of the site: the world, the archive, the download page and the not-found page.
/// <reference types="vitest/config" />
import { createServer, defineConfig, type Plugin } from 'vite';
import { resolve } from 'node:path';
import { copyFileSync, mkdirSync } from 'node:fs';

const root = import.meta.dirname;

function sharedChunkName(name: string, moduleIds: readonly string[]): string {
  if (moduleIds.some((id) => id.endsWith('/site/content/content.ts'))) return 'content';
  return name;
}

const jsx = { runtime: 'automatic', importSource: 'preact' } as const;

/** The loader the built world page runs in place of its module script (the entry's address in its data). */
const worldLoader = `<script data-sv-entry="ENTRY">
      // The tome's first frame is already in the page: its script starts once that frame is painted, so that
      // nothing runs before it. An address with a query may open a scene: the frame goes and the script
      // starts at once.
      (function () {
        var entry = document.currentScript.dataset.svEntry;
        var root = document.getElementById('sv-root');
        // A click on the book while the root still holds the built frame is kept for the script to replay.
        document.addEventListener('click', function (e) {
          if ('svFirstFrame' in root.dataset && e.target instanceof Element && e.target.closest('.sv-tome-button')) {
            root.dataset.svOpenAsked = '';
          }
        }, true);
        var start = function () {
          var s = document.createElement('script');
          s.type = 'module';
          s.setAttribute('crossorigin', '');
          s.src = entry;
          document.head.appendChild(s);
        };
        if (location.search) {
          root.replaceChildren();
          start();
        } else if (document.visibilityState === 'hidden') {
          start();
        } else {
          requestAnimationFrame(function () { setTimeout(start, 0); });
        }
      })();
    </script>`;

/**
 * Writes the world page's first frame (the tome, drawn by the page's own views at build time) into its
 * root, and starts the page's script only after that frame is painted: a web view then paints it as soon
 * as the page and its styles have arrived, without waiting for a script to fetch, run and draw.
 */
function worldFirstFrame(): Plugin {
  return {
    name: 'ostmere-world-first-frame',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      async handler(html, ctx) {
        if (ctx.path !== '/index.html') return html;
        const tag = /\s*<script type="module" crossorigin src="([^"]+)"><\/script>/.exec(html);
        if (!tag || !html.includes('<div id="sv-root"></div>')) throw new Error('the world page has no module script or no empty root');
        const server = await createServer({
          configFile: false,
          root,
          logLevel: 'error',
          appType: 'custom',
          oxc: { jsx },
          server: { middlewareMode: true, hmr: false, ws: false },
          optimizeDeps: { noDiscovery: true, include: [] },
        });
        let markup: string;
        try {
          const frame = await server.ssrLoadModule('/pages/first-frame.tsx');
          markup = await frame.firstFrameMarkup();
        } finally {
          await server.close();
        }
        return html
          .replace(tag[0], '')
          .replace('<div id="sv-root"></div>', `<div id="sv-root" data-sv-first-frame>${markup}</div>\n    ${worldLoader.replace('ENTRY', tag[1])}`);
      },
    },
  };
}

export default defineConfig({
  root,
  base: '/',
  publicDir: resolve(root, 'public'),
  oxc: { jsx },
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
    worldFirstFrame(),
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

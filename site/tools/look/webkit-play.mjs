// A newcomer's play in WebKitGTK, the desktop window's own engine, with the mouse alone or (--keys) the
// keyboard alone: real pointer, wheel and key input through WebDriver actions (not events made in the
// page), a screenshot after each step and a line saying what the page then showed and what has focus.
// For looking at by eye; it writes nothing into the repository.
//   node site/tools/look/webkit-play.mjs [--keys] [--query '?raster=0'] [OUTDIR]
//     (default OUTDIR /tmp/webkit-play-mouse or -keys; --query: address options for the page, e.g. the SVG path)
// Needs the host built (build/native) and the apt packages webkit2gtk-driver and xvfb.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer } from '../../tests/e2e/harness.mjs';
import { needDisplay, option, webkitSession } from '../../tests/support/web-views.mjs';

const W = 1440;
const H = 900;
needDisplay(W, H);
const keysOnly = process.argv.includes('--keys');
const query = option('--query', '');
const out = process.argv.slice(2).find((a, i, all) => !a.startsWith('--') && all[i - 1] !== '--query') ?? `/tmp/webkit-play-${keysOnly ? 'keys' : 'mouse'}`;
mkdirSync(out, { recursive: true });

const server = await startServer();
const session = await webkitSession({ width: W, height: H });
const cmd = session.command;
const js = (script, ...args) => cmd('POST', '/execute/sync', { script, args });

/** Waits until `test` (a page expression) is truthy, up to `ms`; says so when it never is. */
async function until(what, test, ms = 30_000) {
  const t0 = Date.now();
  for (;;) {
    if (await js(`return !!(${test});`)) return true;
    if (Date.now() - t0 > ms) { console.log(`  (gave up waiting for ${what})`); return false; }
    await new Promise((r) => setTimeout(r, 100));
  }
}

const pointer = (actions) => cmd('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
const move = (x, y, duration = 0) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration });
const click = (x, y) => pointer([move(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
const doubleClick = (x, y) => pointer([move(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
  { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
const drag = (x0, y0, x1, y1) => pointer([move(x0, y0), { type: 'pointerDown', button: 0 }, move(x1, y1, 600), { type: 'pointerUp', button: 0 }]);
const wheel = (x, y, deltaY) => cmd('POST', '/actions', { actions: [{ type: 'wheel', id: 'wheel', actions: [{ type: 'scroll', x, y, deltaX: 0, deltaY, origin: 'viewport' }] }] });
const key = (value) => cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
const hold = (value, ms) => cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }, { type: 'pause', duration: ms }, { type: 'keyUp', value }] }] });
const KEY = { tab: '\uE004', enter: '\uE007', escape: '\uE00C', left: '\uE012', up: '\uE013', right: '\uE014', down: '\uE015' };

/** The centre of the first element the selector matches, in viewport pixels, or null. */
async function centre(selector) {
  return js(`const el = document.querySelector(arguments[0]); if (!el) return null;
    const r = el.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height };`, selector);
}

/** A screenshot, taken at the page's next rendering update (a page at rest makes none, so a speck moves). */
async function shot(name) {
  await js(`const s = document.createElement('div'); s.id = '__speck';
    s.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;background:#000;opacity:0.002';
    document.documentElement.append(s); let n = 0;
    const tick = () => { if (!s.isConnected) return; s.style.opacity = ++n % 2 ? '0.003' : '0.002'; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);`);
  const png = await cmd('GET', '/screenshot');
  await js(`document.getElementById('__speck')?.remove();`);
  writeFileSync(join(out, `${name}.png`), Buffer.from(png, 'base64'));
  const said = await js(`const phase = document.querySelector('[data-sv-phase]')?.getAttribute('data-sv-phase');
    const live = [...document.querySelectorAll('[aria-live], [role=dialog]')].map((e) => e.textContent.trim()).filter(Boolean).join(' | ');
    const f = document.activeElement;
    const focus = !f || f === document.body ? 'body' : (f.getAttribute('aria-label') || f.textContent.trim().slice(0, 40) || f.tagName);
    return phase + ' [focus: ' + focus + ']' + (live ? ' — ' + live.slice(0, 160) : '');`);
  console.log(`${name}.png: ${said}`);
}

const atRest = (root) => until(`${root} at rest`, `document.querySelector('${root}[data-sv-at-rest]')`);

/** After an act that moves the camera: the view leaves its rest (if it does within 2 s), then rests again. */
async function settle(root) {
  await until(`${root} moving`, `!document.querySelector('${root}[data-sv-at-rest]')`, 2000);
  await atRest(root);
}

// The Warped Woods' seat: one of the plate's fixed realm seats (its label is drawn into the plate's bitmaps).
const SEAT = { x: 1940, y: 1780 };

/** Where the walker stands on the plate and the camera's scale, once at rest. */
async function walkerAt() {
  await atRest('.sv-atlas');
  const [x, y, s] = (await js(`return document.querySelector('.sv-atlas').getAttribute('data-sv-at-rest');`)).split(' ').map(Number);
  return { x, y, s };
}

/** A plate point on the screen, by the walker's own screen position. */
async function onScreen(p) {
  const at = await walkerAt();
  const [, x, y] = /translate3d\(([-\d.]+)px, ([-\d.]+)px/.exec(await js(`return document.querySelector('.sv-atlas-walker').style.transform;`)).map(Number);
  return { x: x + (p.x - at.x) * at.s, y: y + (p.y - at.y) * at.s };
}

async function mousePlay() {
  await cmd('POST', '/url', { url: server.url + query });
  await until('the tome', `document.querySelector('.sv-tome')`);
  await shot('01-tome');
  const tome = await centre('.sv-tome');
  await click(tome.x, tome.y);
  await until('the plate', `document.querySelector('[data-sv-phase="world"] .sv-atlas[data-sv-scene]')`);
  await atRest('.sv-atlas');
  await shot('02-plate');

  // Travel: a click on the plate away from the walker.
  await click(W * 0.7, H * 0.35);
  await settle('.sv-atlas');
  await shot('03-travelled');

  // The wheel zooms in where the pointer is; a drag pans.
  await pointer([move(W / 2, H / 2)]);
  for (let i = 0; i < 5; i++) await wheel(W / 2, H / 2, -240);
  await settle('.sv-atlas');
  await shot('04-zoomed');
  await drag(W * 0.6, H * 0.6, W * 0.35, H * 0.4);
  await settle('.sv-atlas');
  await shot('05-panned');
  for (let i = 0; i < 8; i++) await wheel(W / 2, H / 2, 240);
  await settle('.sv-atlas');
  await shot('06-zoomed-out');

  // The scroll's list of realms: a realm entered from it, the pointer swept, a character overheard.
  const scroll = await js(`const b = [...document.querySelectorAll('button')].find((b) => /Unroll the Scroll/.test(b.getAttribute('aria-label') || b.textContent));
    if (!b) return null; const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`);
  if (scroll) {
    await click(scroll.x, scroll.y);
    await until('the scroll open', `document.querySelector('.sv-scroll-open')`, 5000);
    await until('the scroll still', `document.querySelector('.sv-scroll-panel').getAnimations().length === 0`, 5000);
    await shot('07-scroll');
    // Rolled up again by its own button; then the Warped Woods, walked to by a click on its drawing.
    const rollUp = await js(`const b = [...document.querySelectorAll('.sv-scroll-open button')].find((b) => b.textContent.trim() === 'Roll up');
      if (!b) return null; const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`);
    if (rollUp) await click(rollUp.x, rollUp.y);
    await until('the scroll rolled up', `!document.querySelector('.sv-scroll-open')`, 5000);
    const realm = await onScreen(SEAT);
    if (realm) {
      await click(realm.x, realm.y);
      await until('the walker there', `document.querySelector('.sv-atlas[data-sv-at-rest]')`);
      await shot('07b-at-the-realm');
      // A double click acts where the walker stands, as E does.
      await doubleClick(realm.x, realm.y);
      await until('the realm drawn', `document.querySelector('.sv-realm[data-drawn="1"]:not(.sv-ink-in)')`);
      await pointer([move(100, 100), move(W - 100, H - 100, 800), move(W / 2, H / 2, 400)]);
      await shot('08-realm');
      const npc = await centre('.sv-realm [data-npc] > .sv-npc-hit');
      if (npc) {
        await click(npc.x, npc.y);
        await until('a bubble', `document.querySelector('.sv-npc-bubble')`, 5000);
        await shot('09-overheard');
      }
      const piece = await centre('.sv-realm [data-piece] .sv-piece-hit');
      if (piece) {
        await click(piece.x, piece.y);
        await until('the piece card', `(() => { const d = document.querySelector('[role=dialog]'); return d && getComputedStyle(d).opacity === '1'; })()`, 5000);
        await shot('10-piece');
        const away = await js(`const b = [...document.querySelectorAll('[role=dialog] button')].find((b) => /Put it away/i.test(b.textContent));
          if (!b) return null; const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`);
        if (away) await click(away.x, away.y);
        await until('the card closed', `!document.querySelector('[role=dialog]')`, 5000);
      }
      const back = await js(`const b = [...document.querySelectorAll('button, a')].find((b) => /Back to the plate/.test(b.getAttribute('aria-label') || b.textContent));
        if (!b) return null; const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`);
      if (back) {
        await click(back.x, back.y);
        await until('the plate again', `document.querySelector('[data-sv-phase="world"] .sv-atlas[data-sv-at-rest]')`);
        await shot('11-back');
      }
    }
  }
  // Escape from the plate, as a mouse player might press it by habit: the page must stay on the plate.
  await key('\uE00C');
  await shot('12-escape');
}

/** The text of the prompt line, or ''. */
const prompt = () => js(`return document.querySelector('.sv-prompt-region')?.textContent.trim() ?? '';`);

async function keyboardPlay() {
  await cmd('POST', '/url', { url: server.url + query });
  await until('the tome', `document.querySelector('.sv-tome')`);
  await key(KEY.tab);
  await shot('01-tome-focused');
  await key(KEY.enter);
  await until('the plate', `document.querySelector('[data-sv-phase="world"] .sv-atlas[data-sv-scene]')`);
  await atRest('.sv-atlas');
  await shot('02-plate');

  // Walking with the arrows, then M for the whole plate and back.
  await hold(KEY.right, 900);
  await settle('.sv-atlas');
  await shot('03-walked-right');
  await key('m');
  await settle('.sv-atlas');
  await shot('04-whole-plate');
  await key('m');
  await settle('.sv-atlas');

  // To the Warped Woods by the arrows alone, steered by where its seat and the walker stand.
  for (let i = 0; i < 40 && !/Warped Woods/.test(await prompt()); i++) {
    const at = await walkerAt();
    const d = { x: SEAT.x - at.x, y: SEAT.y - at.y };
    const horizontal = Math.abs(d.x) > Math.abs(d.y);
    // 380 plate units a second: a hold that covers the larger offset, at most 0.6 s at a time.
    const ms = Math.max(60, Math.min(600, (Math.abs(horizontal ? d.x : d.y) / 380) * 1000));
    await hold(horizontal ? (d.x > 0 ? KEY.right : KEY.left) : (d.y > 0 ? KEY.down : KEY.up), Math.round(ms));
  }
  await shot('05-at-the-realm');
  await key('e');
  await until('the realm drawn', `document.querySelector('.sv-realm[data-drawn="1"]:not(.sv-ink-in)')`);
  await shot('06-realm');

  // Tab through what can be heard or taken; Enter on each, Escape to close what opened.
  for (let i = 0; i < 8; i++) {
    await key(KEY.tab);
    const on = await js(`return document.activeElement?.getAttribute('data-key-for') ?? null;`);
    if (!on) continue;
    await key(KEY.enter);
    await shot(`07-${on}`);
    if (await js(`return !!document.querySelector('[role=dialog]');`)) await key(KEY.escape);
  }
  await key(KEY.escape);
  await key(KEY.escape);
  await until('the plate again', `document.querySelector('[data-sv-phase="world"] .sv-atlas[data-sv-at-rest]')`);
  await shot('08-back');

  // The scroll from the keyboard: Tab to its handle, Enter, then Escape rolls it up.
  for (let i = 0; i < 12 && !(await js(`return document.activeElement?.classList.contains('sv-scroll-handle');`)); i++) await key(KEY.tab);
  await key(KEY.enter);
  await until('the scroll open', `document.querySelector('.sv-scroll-open')`, 5000);
  await shot('09-scroll');
  await key(KEY.escape);
  await until('the scroll rolled up', `!document.querySelector('.sv-scroll-open')`, 5000);
  await shot('10-scroll-closed');
}

try {
  await (keysOnly ? keyboardPlay() : mousePlay());
} finally {
  await session.close();
  await server.stop();
  process.exit(0);
}

// Drives the real world page in the test host as a player would, with real pointer and key events
// (test.input), and reports what it saw. Injected at document start by `--drive`, with its argument in
// window.__ostmereDriveArg:
//   seedMirror  text to put under the mirror key before the site's script runs (storage is fresh)
//   prompt      the prompt line to wait for at the abandoned tower
//   press       press E there and wait for the tower's card
//   noCard      with press: the finding is already recorded, so E is no act there: no card, no write
//   logKey      log when the E key arrived and when the mirror was written (for the write benchmark)
// Every write to the mirror key is logged ("mirror-set TEXT"); the host logs the scroll commands it runs
// on the same channel, so stdout shows the page's order of mirror writes and file saves.
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  var kit = window.__ostmereDriverKit();
  var arg = kit.arg, send = kit.send, log = kit.log, step = kit.step, check = kit.check, finish = kit.finish,
    fail = kit.fail, until = kit.until, click = kit.click, walkerAt = kit.walkerAt,
    promptText = kit.promptText;
  var mirrorKey = 'ostmere.scroll.mirror';

  if (typeof arg.seedMirror === 'string') localStorage.setItem(mirrorKey, arg.seedMirror);
  var atStart = localStorage.getItem(mirrorKey);
  log('mirror-at-start ' + (atStart === null ? '(none)' : atStart));
  var setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    setItem.call(this, key, value);
    if (key === mirrorKey) {
      if (arg.logKey) log('mirror-set-at ' + (performance.timeOrigin + performance.now()).toFixed(3));
      log('mirror-set ' + value);
    }
    else if (key === 'ostmere.scroll.v1') log('web-key-set ' + value);
  };
  ['pointerdown', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function (/** @type {any} */ e) {
      step(type + (e.key ? ' ' + e.key : ' at ' + e.clientX + ', ' + e.clientY) + (e.isTrusted ? '' : ' (untrusted)'));
    }, true);
  });

  function towerCard() {
    var cards = document.querySelectorAll('[role="dialog"]');
    for (var i = 0; i < cards.length; i++) if ((cards[i].textContent || '').indexOf('Tower, abandoned') >= 0) return cards[i];
    return null;
  }

  // The scale of a computed transform: the length of its matrix's first column.
  function scaleOf(transform) {
    var m = /^matrix(3d)?\((.*)\)$/.exec(transform);
    if (!m) return 1;
    var v = m[2].split(',').map(Number);
    return m[1] ? Math.hypot(v[0], v[1], v[2]) : Math.hypot(v[0], v[1]);
  }
  // The book's fly-forward, read off its transition's own clock (the window's frames are sparse on a busy
  // machine): paused for a moment at its start, half-way and end, then let go where it was. The opening
  // must move the book over its 1.5 s from where it rested, not put it at its end at once.
  function readTheFlight() {
    var body = document.querySelector('.sv-tome-body');
    if (!body || !body.closest('.sv-tome-opening')) return null;
    var move = body.getAnimations().filter(function (a) { return /** @type {CSSTransition} */ (a).transitionProperty === 'transform'; })[0];
    if (!move) return { none: true };
    var was = move.currentTime;
    move.pause();
    function at(ms) { move.currentTime = ms; return scaleOf(getComputedStyle(body).transform); }
    var read = { start: at(0), half: at(750), end: at(1500) };
    move.currentTime = was;
    move.play();
    return read;
  }

  // How the plate's pen work is on the page: "raster" (bitmaps drawn), "svg" (paths), or null (not yet).
  function plateDrawing() {
    var far = document.querySelector('svg[data-plate] [data-layer="far"]');
    var perf = /** @type {any} */ (window).__svPerf;
    if (!far || !perf || !(perf().scene.mapNodes > 0)) return null;
    if (!far.hasAttribute('data-raster')) return far.querySelector('path') ? 'svg' : null;
    var raster = /** @type {any} */ (window).__svRaster;
    var st = raster ? raster() : null;
    if (st && st.views && st.views.plate) st = st.views.plate;
    return st && st.answered > 0 && document.querySelector('.sv-raster canvas') ? 'raster' : null;
  }

  var walkerStart = { x: 1434, y: 1549 };
  var watchtower = { x: 896, y: 1510 };

  async function drive() {
    var tome = await kit.shownTome();
    check(true, 'the world page shows the tome');
    step('tome shown');
    // One click: the opening's flight is read as soon as the page takes it (or marked missed when the
    // plate came first); the kit fails, saying what reached the page, if the click is not taken.
    var flight = await kit.clickTome(tome, function () {
      return readTheFlight() || (kit.phase() === 'world' ? { none: true } : null);
    });
    var walker = null;
    try { walker = await until(walkerAt, 'the walker on the plate', 90000); } catch (e) { walker = null; }
    if (!walker) {
      var w = document.querySelector('.sv-atlas-walker');
      fail('the plate with its walker appears after clicking the tome (phase ' + kit.phase() + ', walker ' +
        (w ? '"' + w.style.transform + '"' : 'absent') + ')');
    }
    check(true, 'clicking the tome opens the plate (walker at ' + walker.x + ', ' + walker.y + ' px, scale ' + walker.s + ')');
    check(!!flight && !flight.none && flight.start < 1.05 && flight.half > 1.3 && flight.half < 2.4 && flight.end > 2.49,
      'the opening tome flies forward over its 1.5 s from where it rested (scale at 0, 750 and 1500 ms: ' +
      (flight && !flight.none ? [flight.start, flight.half, flight.end].map(function (k) { return k.toFixed(2); }).join(', ') :
        flight ? 'no transition' : 'not seen') + ')');

    // The window's web view rasters the plate's pen work in a worker: bitmaps under the lettering, and
    // the statistics counting the paths they are drawn from.
    var pen = null;
    try { pen = await until(function () { return plateDrawing() === 'raster' ? 'raster' : null; }, 'the plate drawn as bitmaps', 60000); } catch (e) { pen = null; }
    var perf = /** @type {any} */ (window).__svPerf;
    check(pen === 'raster', 'the plate is drawn as bitmaps by the raster worker (' + (pen || plateDrawing() || 'not drawn') + ', ' +
      (perf ? perf().scene.mapNodes : 0) + ' paths counted)');

    var target = {
      x: Math.round(walker.x + (watchtower.x - walkerStart.x) * walker.s),
      y: Math.round(walker.y + (watchtower.y - walkerStart.y) * walker.s),
    };
    step('tapping the plate at ' + target.x + ', ' + target.y);
    await click(target);
    try {
      await until(function () { return promptText() === arg.prompt; }, 'the prompt', 60000);
    } catch (e) {
      fail('walking to the abandoned tower shows "' + arg.prompt + '" (prompt: "' + promptText() + '")');
    }
    check(true, 'a tap walks to the abandoned tower and the prompt reads "' + arg.prompt + '"');
    if (!arg.press) return finish();

    /** @type {number | null} */
    var pressed = null;
    window.addEventListener('keydown', function (e) {
      if (e.key === 'e' && pressed === null) pressed = performance.timeOrigin + e.timeStamp;
    }, true);
    step('pressing E');
    await send('test.input', { type: 'key', key: 'e', log: !!arg.logKey });
    if (arg.noCard) {
      // The plate acts on the key in its own listener, after this capture-phase one and within the same
      // dispatch; once the key has been seen and a task has passed, any write would already be on its way
      // to the host ahead of the report.
      await until(function () { return pressed !== null; }, 'the E key', 30000);
      await new Promise(function (resolve) { setTimeout(resolve, 0); });
      check(!towerCard(), 'pressing E at the recorded tower opens no card');
      return finish();
    }
    try {
      await until(towerCard, 'the tower card', 30000);
    } catch (e) {
      fail('pressing E opens the card of the abandoned tower (prompt: "' + promptText() + '")');
    }
    if (arg.logKey && pressed !== null) log('page keydown e at ' + pressed.toFixed(3));
    check(true, 'pressing E opens the card of the abandoned tower');
    finish();
  }

  function start() {
    step('document ready');
    drive().catch(function (e) {
      if (!kit.isFinished()) { check(false, String(e && e.message || e)); finish(); }
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();

// Drives the world page in the test host through a portal into the Inner Lands with real pointer and key
// events (test.input) and reports what it saw. Injected at document start by `--drive`, argument in
// window.__ostmereDriveArg:
//   cross    true: make the Faceted Key whole, walk to the cave mouth, press E, and arrive in the Inner Lands
//   expect   an inner location id the scroll must already have visited once the file is loaded
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  var arg = window.__ostmereDriveArg || {};
  var channel = window.webkit.messageHandlers['ostmere-test'];
  var nextId = 1e6;
  var lines = [];
  var ok = true;
  var finished = false;

  function send(cmd, args) {
    return channel.postMessage(JSON.stringify({ id: nextId++, cmd: cmd, args: args || {} })).then(function (text) {
      var reply = JSON.parse(text);
      if (!reply.ok) throw new Error(cmd + ': ' + reply.error);
      return reply.value;
    });
  }
  function log(line) { send('test.log', { lines: [line] }); }
  var began = Date.now();
  function step(what) { log('step ' + ((Date.now() - began) / 1000).toFixed(1) + ' s: ' + what); }
  function check(pass, what) {
    lines.push((pass ? 'PASS ' : 'FAIL ') + what);
    if (!pass) ok = false;
  }
  function finish() {
    if (finished) return;
    finished = true;
    send('test.report', { ok: ok, lines: lines });
  }
  function fail(what) {
    check(false, what);
    finish();
    throw new Error(what);
  }
  window.addEventListener('error', function (e) { log('script error: ' + e.message); check(false, 'no page error (' + e.message + ')'); });

  function until(probe, what, limitMs) {
    var deadline = Date.now() + (limitMs || 90000);
    return new Promise(function (resolve, reject) {
      (function poll() {
        var v;
        try { v = probe(); } catch (e) { v = null; }
        if (v) return resolve(v);
        if (Date.now() > deadline) return reject(new Error('timed out waiting for ' + what));
        setTimeout(poll, 50);
      })();
    });
  }
  function wait(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }
  function centre(el) {
    var r = el.getBoundingClientRect();
    return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
  }
  function click(p) { return send('test.input', { type: 'click', x: p.x, y: p.y }); }
  function walkerAt() {
    var w = document.querySelector('.sv-atlas-walker');
    var m = w && /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0(?:px)?\) scale\(([-\d.]+)\)/.exec(w.style.transform);
    return m ? { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]), t: w.style.transform } : null;
  }
  function visited() {
    var store = window.__svStore;
    return store ? store.current().innerVisited : [];
  }

  var walkerStart = { x: 1434, y: 1549 };
  var caveMouth = { x: 300, y: 700 };

  async function drive() {
    var tome = await until(function () {
      var b = document.querySelector('button[aria-label="Open the tome and enter the Ostmere"]');
      return b && b.getBoundingClientRect().width > 0 ? b : null;
    }, 'the tome');
    if (arg.expect) {
      try {
        await until(function () { return visited().indexOf(arg.expect) >= 0; }, 'the visit', 30000);
        check(true, 'after the restart the scroll has visited ' + arg.expect);
      } catch (e) {
        fail('after the restart the scroll has visited ' + arg.expect + ' (visited: ' + JSON.stringify(visited()) + ')');
      }
      return finish();
    }
    if (!arg.cross) return finish();
    var walker = null;
    for (var attempt = 0; attempt < 3 && !walker; attempt++) {
      if (document.contains(tome)) { step('clicking the tome'); await click(centre(tome)); }
      try { walker = await until(walkerAt, 'the walker on the plate', 40000); } catch (e) { walker = null; }
    }
    if (!walker) fail('the plate with its walker appears after clicking the tome');
    // The key is made whole through the store; what is driven is the crossing itself.
    ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4'].forEach(function (id) { window.__svStore.actions.addPiece(id); });
    await click({
      x: Math.round(walker.x + (caveMouth.x - walkerStart.x) * walker.s),
      y: Math.round(walker.y + (caveMouth.y - walkerStart.y) * walker.s),
    });
    step('walking to the cave mouth');
    var last = '';
    for (var still = 0; still < 3;) {
      await wait(300);
      var now = (walkerAt() || {}).t || '';
      still = now === last ? still + 1 : 0;
      last = now;
    }
    step('pressing E');
    await send('test.input', { type: 'key', key: 'e' });
    try {
      await until(function () {
        var m = document.querySelector('.sv-inner');
        return m && m.querySelector('.sv-inner-locations path') ? m : null;
      }, 'the Inner Lands', 30000);
    } catch (e) {
      fail('E at the opened cave mouth crosses into the drawn Inner Lands');
    }
    check(true, 'E at the opened cave mouth crosses into the drawn Inner Lands');
    check(visited().indexOf('inner-crystal-caves') >= 0, 'the scroll has visited inner-crystal-caves');
    // The store writes the file through the host; give the save its round trip before the report ends the run.
    await wait(500);
    finish();
  }

  function start() {
    drive().catch(function (e) {
      if (!finished) { check(false, String(e && e.message || e)); finish(); }
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();

// What every driven page shares, injected just before its driver: the argument, the test channel, the log
// and the verdict, waiting for a state, real clicks, and where the plate's walker stands and what the prompt
// says. `window.__ostmereDriverKit({ errorsFail })` gives one driver its own set; with errorsFail a script
// error on the page is a failed check, not only a log line.
window.__ostmereDriverKit = function (options) {
  'use strict';
  var channel = window.webkit.messageHandlers['ostmere-test'];
  var nextId = 1e6;
  var lines = [];
  var ok = true;
  var finished = false;
  var began = Date.now();

  function send(cmd, args) {
    return channel.postMessage(JSON.stringify({ id: nextId++, cmd: cmd, args: args || {} })).then(function (text) {
      var reply = JSON.parse(text);
      if (!reply.ok) throw new Error(cmd + ': ' + reply.error);
      return reply.value;
    });
  }
  function log(line) { send('test.log', { lines: [line] }); }
  function check(pass, what) {
    lines.push((pass ? 'PASS ' : 'FAIL ') + what);
    if (!pass) ok = false;
  }
  function finish() {
    if (finished) return;
    finished = true;
    send('test.report', { ok: ok, lines: lines });
  }
  window.addEventListener('error', function (e) {
    log('script error: ' + e.message);
    if (options && options.errorsFail) check(false, 'no page error (' + e.message + ')');
  });

  return {
    arg: window.__ostmereDriveArg || {},
    send: send,
    log: log,
    step: function (what) { log('step ' + ((Date.now() - began) / 1000).toFixed(1) + ' s: ' + what); },
    check: check,
    finish: finish,
    isFinished: function () { return finished; },
    fail: function (what) {
      check(false, what);
      finish();
      throw new Error(what);
    },
    until: function (probe, what, limitMs) {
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
    },
    wait: function (ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); },
    // Resolves with the scroll once the host's file holds what `has` looks for, asked through the page's
    // own bridge: the host answers a load only after every save sent before it, so this is the save on
    // disk, not a guess at how long it takes.
    untilStored: function (has, what, limitMs) {
      var deadline = Date.now() + (limitMs || 30000);
      return (async function () {
        for (;;) {
          var text = await window.__HOST__.core.invoke('load_scroll').catch(function () { return null; });
          var scroll = null;
          try { scroll = JSON.parse(text); } catch (e) { scroll = null; }
          if (scroll && has(scroll)) return scroll;
          if (Date.now() > deadline) throw new Error('timed out waiting for the scroll file to hold ' + what);
          await new Promise(function (resolve) { setTimeout(resolve, 50); });
        }
      })();
    },
    // Resolves once what probe() gives (as JSON) has stayed the same for `frames` frames in a row.
    untilStill: function (probe, what, frames, limitMs) {
      var deadline = Date.now() + (limitMs || 30000);
      return new Promise(function (resolve, reject) {
        var last = null, same = 0;
        (function look() {
          var now = JSON.stringify(probe());
          same = now === last ? same + 1 : 0;
          last = now;
          if (same >= frames) return resolve(JSON.parse(now));
          if (Date.now() > deadline) return reject(new Error('timed out waiting for ' + what + ' to come to rest'));
          requestAnimationFrame(look);
        })();
      });
    },
    // Resolves once no animation or transition that ends (a fade, an ink-in) runs in the element or below;
    // endless ones (a sway, a pulse) are not waited for.
    untilSettled: function (el, what, limitMs) {
      return this.until(function () {
        var running = el.getAnimations({ subtree: true }).filter(function (a) {
          return a.playState === 'running' && a.effect && a.effect.getComputedTiming().iterations !== Infinity;
        });
        return running.length === 0;
      }, what + ' settled', limitMs || 10000);
    },
    centre: function (el) {
      var r = el.getBoundingClientRect();
      return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
    },
    click: function (p) { return send('test.input', { type: 'click', x: p.x, y: p.y }); },
    // The plate is mounted beneath the tome and takes no input until it is shown, so the walker counts as
    // standing on the plate only once the world phase has come.
    walkerAt: function () {
      if (!document.querySelector('[data-sv-phase="world"]')) return null;
      var w = document.querySelector('.sv-atlas-walker');
      var m = w && /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0(?:px)?\) scale\(([-\d.]+)\)/.exec(w.style.transform);
      return m ? { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]), t: w.style.transform } : null;
    },
    // The closed tome once it is laid out, to click.
    shownTome: function () {
      var kit = this;
      return this.until(function () { return kit.liveTome(); }, 'the tome');
    },
    // The tome's button as the page holds it now: the page's script draws the tome afresh in place of the
    // built first frame, so a button found earlier may have left the page (its box then reads 0, 0).
    liveTome: function () {
      var b = document.querySelector('button[aria-label="Open the tome and enter the Ostmere"]');
      return b && b.getBoundingClientRect().width > 0 ? b : null;
    },
    // The phase the page shows (the main landmark's attribute).
    phase: function () {
      var m = document.querySelector('[data-sv-phase]');
      return m ? m.getAttribute('data-sv-phase') : null;
    },
    // Clicks the tome once and resolves with what `taken` gives (by default: once the page has left the
    // tome). A click is never sent again: if the page does not take it, the check fails and says which of
    // the pointer's events reached the page and where, so a lost click is a finding rather than a retry.
    clickTome: async function (tome, taken) {
      var kit = this, seen = [];
      function note(/** @type {any} */ e) {
        var t = e.target instanceof Element ? e.target : null;
        seen.push(e.type + ' at ' + e.clientX + ', ' + e.clientY + ' on ' + (t ? t.tagName.toLowerCase() + (t.className && typeof t.className === 'string' ? '.' + t.className.split(' ')[0] : '') : String(e.target)));
      }
      var types = ['pointerdown', 'pointerup', 'click'];
      types.forEach(function (type) { window.addEventListener(type, note, true); });
      var probe = taken || function () { var p = kit.phase(); return p && p !== 'tome' ? p : null; };
      try {
        this.step('clicking the tome');
        await this.click(this.centre(this.liveTome() || tome));
        return await this.until(probe, 'the page to take the click on the tome', 30000);
      } catch (e) {
        return this.fail('the tome takes its click (phase ' + this.phase() + ', tome ' + (document.contains(tome) ? 'shown' : 'gone') +
          '; the page saw ' + (seen.join('; ') || 'no pointer event') + ')');
      } finally {
        types.forEach(function (type) { window.removeEventListener(type, note, true); });
      }
    },
    // Clicks the tome once and waits for the plate to show its walker; fails if either does not happen.
    openTome: async function (tome) {
      await this.clickTome(tome);
      var walker = null;
      try { walker = await this.until(this.walkerAt, 'the walker on the plate', 90000); } catch (e) { walker = null; }
      if (!walker) this.fail('the plate with its walker appears after the tome took its click (phase ' + this.phase() + ')');
      return walker;
    },
    promptText: function () {
      var t = document.querySelector('.sv-prompt-text');
      return t ? t.textContent : '';
    },
  };
};

// Drives the world page in the test host through a portal into the Inner Lands with real pointer and key
// events (test.input) and reports what it saw. Injected at document start by `--drive`, argument in
// window.__ostmereDriveArg:
//   cross    true: make the Faceted Key whole, walk to the cave mouth, press E, and arrive in the Inner Lands
//   expect   an inner location id the scroll must already have visited once the file is loaded
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  var kit = window.__ostmereDriverKit({ errorsFail: true });
  var arg = kit.arg, send = kit.send, step = kit.step, check = kit.check, finish = kit.finish, fail = kit.fail,
    until = kit.until, wait = kit.wait, click = kit.click, walkerAt = kit.walkerAt;

  function visited() {
    var store = window.__svStore;
    return store ? store.current().innerVisited : [];
  }

  var walkerStart = { x: 1434, y: 1549 };
  var caveMouth = { x: 300, y: 700 };

  async function drive() {
    var tome = await kit.shownTome();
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
    var walker = await kit.openTome(tome);
    // The key is made whole through the store; what is driven is the crossing itself.
    ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4'].forEach(function (id) { window.__svStore.actions.addPiece(id); });
    await click({
      x: Math.round(walker.x + (caveMouth.x - walkerStart.x) * walker.s),
      y: Math.round(walker.y + (caveMouth.y - walkerStart.y) * walker.s),
    });
    step('walking to the cave mouth');
    // Stillness counts only once the walk has begun: a busy machine may take a moment to start it, and a
    // walker that has not yet moved is not one that has arrived.
    var last = (walkerAt() || {}).t || '';
    var begun = Date.now();
    for (var moved = false; !moved && Date.now() - begun < 10000;) {
      await wait(100);
      moved = ((walkerAt() || {}).t || '') !== last;
    }
    for (var still = 0; still < 4;) {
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
    try {
      await kit.untilStored(function (s) { return (s.innerVisited || []).indexOf('inner-crystal-caves') >= 0; }, 'inner-crystal-caves');
    } catch (e) {
      fail('the scroll file has visited inner-crystal-caves');
    }
    finish();
  }

  function start() {
    drive().catch(function (e) {
      if (!kit.isFinished()) { check(false, String(e && e.message || e)); finish(); }
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();

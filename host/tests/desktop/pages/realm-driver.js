// Drives the world page in the test host into a realm interior with real pointer and key events (test.input)
// and reports what it saw. Injected at document start by `--drive`, argument in window.__ostmereDriveArg:
//   take     a piece id lying on the realm's ground: click it and wait for its card
//   expect   a piece id the scroll must already hold once the file is loaded; it must not lie on the ground
// The path is the player's: the tome, a tap on the plate that walks to the Warped Woods, E at its seat.
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  var kit = window.__ostmereDriverKit({ errorsFail: true });
  var arg = kit.arg, send = kit.send, step = kit.step, check = kit.check, finish = kit.finish, fail = kit.fail,
    until = kit.until, centre = kit.centre, click = kit.click, promptText = kit.promptText;

  function held() {
    var store = window.__svStore;
    return store ? store.current().heldPieceIds : [];
  }

  var walkerStart = { x: 1434, y: 1549 };
  var seat = { x: 1940, y: 1780 };
  var prompt = 'The Warped Woods. Press E to enter';

  async function drive() {
    var tome = await kit.shownTome();
    if (arg.expect) {
      try {
        await until(function () { return held().indexOf(arg.expect) >= 0; }, 'the held piece', 30000);
        check(true, 'after the restart the scroll holds ' + arg.expect);
      } catch (e) {
        fail('after the restart the scroll holds ' + arg.expect + ' (held: ' + JSON.stringify(held()) + ')');
      }
    }
    var walker = await kit.openTome(tome);
    await click({
      x: Math.round(walker.x + (seat.x - walkerStart.x) * walker.s),
      y: Math.round(walker.y + (seat.y - walkerStart.y) * walker.s),
    });
    try {
      await until(function () { return promptText() === prompt; }, 'the prompt', 60000);
    } catch (e) {
      fail('walking to the Warped Woods shows "' + prompt + '" (prompt: "' + promptText() + '")');
    }
    check(true, 'a tap walks to the Warped Woods and the prompt reads "' + prompt + '"');
    step('pressing E');
    await send('test.input', { type: 'key', key: 'e' });
    var realm;
    try {
      realm = await until(function () {
        var r = document.querySelector('.sv-realm[data-realm="warped-woods"][data-drawn="1"]');
        return r && r.querySelector('.sv-realm-layer path') ? r : null;
      }, 'the interior', 30000);
    } catch (e) {
      fail('pressing E opens the interior of the Warped Woods');
    }
    check(true, 'pressing E opens the drawn interior of the Warped Woods');

    if (arg.expect) {
      check(!realm.querySelector('[data-piece="' + arg.expect + '"]'), 'the held ' + arg.expect + ' no longer lies on the ground');
      return finish();
    }
    if (!arg.take) return finish();
    var hit = await until(function () { return realm.querySelector('[data-piece="' + arg.take + '"] .sv-piece-hit'); }, 'the piece', 10000);
    // Wait out the ink fade, so the click lands on the piece where it finally stands.
    await kit.untilSettled(realm, 'the realm\'s ink');
    step('clicking ' + arg.take);
    await click(centre(hit));
    try {
      await until(function () { return document.querySelector('[role="dialog"]'); }, 'the piece card', 30000);
    } catch (e) {
      fail('clicking ' + arg.take + ' opens its card (held: ' + JSON.stringify(held()) + ')');
    }
    check(held().indexOf(arg.take) >= 0, 'the scroll holds ' + arg.take);
    check(!realm.querySelector('[data-piece="' + arg.take + '"]'), arg.take + ' leaves the ground at once');
    try {
      await kit.untilStored(function (s) { return (s.heldPieceIds || []).indexOf(arg.take) >= 0; }, arg.take);
    } catch (e) {
      fail('the scroll file holds ' + arg.take);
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

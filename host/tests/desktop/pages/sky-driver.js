// Drives the world page in the test host up the ladder into the sky with real pointer and key events
// (test.input) and reports what it saw. Injected at document start by `--drive`, argument in
// window.__ostmereDriveArg:
//   sight    a body id to fly to from the mooring (a tap on it) until the scroll records it as sighted
//   expect   a body id the scroll must already hold as sighted once the file is loaded
// The path is the player's: the tome, a tap on the plate that walks into the ladder's foot, the climb, then
// a tap in the sky that flies the vessel to the body.
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  var kit = window.__ostmereDriverKit({ errorsFail: true });
  var arg = kit.arg, step = kit.step, check = kit.check, finish = kit.finish, fail = kit.fail,
    until = kit.until, click = kit.click;

  function seen() {
    var store = window.__svStore;
    return store ? store.current().celestialSeen : [];
  }
  function vesselAt() {
    var v = document.querySelector('.sv-space-vessel');
    var m = v && /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0(?:px)?\) scale\(([-\d.]+)\)/.exec(v.style.transform);
    return m ? { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) } : null;
  }

  var walkerStart = { x: 1434, y: 1549 };
  var ladderFoot = { x: 300, y: 1980 };
  var mooring = { x: 3900, y: 2760 };
  var bodies = { 'planet-empty': { x: 4380, y: 3340 }, 'field-inner-scatter': { x: 3360, y: 1720 } };

  async function drive() {
    var tome = await kit.shownTome();
    if (arg.expect) {
      try {
        await until(function () { return seen().indexOf(arg.expect) >= 0; }, 'the sighted body', 30000);
        check(true, 'after the restart the scroll has sighted ' + arg.expect);
      } catch (e) {
        fail('after the restart the scroll has sighted ' + arg.expect + ' (seen: ' + JSON.stringify(seen()) + ')');
      }
      return finish();
    }
    var walker = await kit.openTome(tome);
    step('tapping the ladder foot');
    await click({
      x: Math.round(walker.x + (ladderFoot.x - walkerStart.x) * walker.s),
      y: Math.round(walker.y + (ladderFoot.y - walkerStart.y) * walker.s),
    });
    try {
      await until(function () { return document.querySelector('.sv-ascent'); }, 'the climb', 90000);
    } catch (e) {
      fail('walking into the ladder\'s foot starts the climb');
    }
    check(true, 'walking into the ladder\'s foot starts the climb');
    var vessel;
    try {
      vessel = await until(vesselAt, 'the vessel in the sky', 60000);
    } catch (e) {
      fail('the climb ends in the sky with the vessel shown');
    }
    check(true, 'the climb ends in the sky');
    var to = bodies[arg.sight];
    if (!to) return finish();
    // Let the camera come to rest, then tap the body.
    try {
      vessel = await kit.untilStill(vesselAt, 'the camera on the vessel', 12);
    } catch (e) {
      fail('the camera comes to rest on the vessel in the sky');
    }
    step('tapping ' + arg.sight);
    await click({ x: Math.round(vessel.x + (to.x - mooring.x) * vessel.s), y: Math.round(vessel.y + (to.y - mooring.y) * vessel.s) });
    try {
      await until(function () { return seen().indexOf(arg.sight) >= 0; }, 'the sighting', 30000);
    } catch (e) {
      fail('flying to ' + arg.sight + ' sights it (seen: ' + JSON.stringify(seen()) + ')');
    }
    check(true, 'flying to ' + arg.sight + ' records it as sighted');
    try {
      await kit.untilStored(function (s) { return (s.celestialSeen || []).indexOf(arg.sight) >= 0; }, arg.sight);
    } catch (e) {
      fail('the scroll file records ' + arg.sight + ' as sighted');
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

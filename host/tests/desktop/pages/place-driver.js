// Drives the world page in the test host on the moon country's ground with real pointer and key events
// (test.input) and reports what it saw. Injected at document start by `--drive`, argument in
// window.__ostmereDriveArg:
//   take     a collectible id lying in the place: tap beside it, wait for the take hint, press E
//   expect   a collectible id the scroll must already hold once the file is loaded; it must not lie there
// The page is opened at "/index.html?place=lunar-lands" (the address opens a place that needs nothing).
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  var kit = window.__ostmereDriverKit({ errorsFail: true });
  var arg = kit.arg, send = kit.send, log = kit.log, step = kit.step, check = kit.check, finish = kit.finish,
    fail = kit.fail, until = kit.until;

  function readerAt() {
    var r = document.querySelector('.sv-place-reader');
    var m = r && /translate3d\(([-\d.e]+)px, ([-\d.e]+)px, 0(?:px)?\) scale\(([-\d.]+)\)/.exec(r.style.transform);
    return m ? { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) } : null;
  }
  function held() {
    var store = window.__svStore;
    return store ? store.current().heldPieceIds : [];
  }
  function lying(id) { return !!document.querySelector('[data-collectible="' + id + '"]'); }

  // The moon country's entry point and where the waymark lies.
  var enterAt = { x: -60, y: 180 };
  var waymark = { x: -278, y: 129 };

  async function drive() {
    try {
      await until(function () { return document.querySelector('.sv-place[data-place="lunar-lands"] .sv-place-drawing path'); }, 'the drawn place', 60000);
    } catch (e) {
      fail('the address opens the drawn moon country');
    }
    check(true, 'the address opens the drawn moon country');
    var reader = await until(readerAt, 'the reader placed by the camera', 30000);
    if (arg.expect) {
      try {
        await until(function () { return held().indexOf(arg.expect) >= 0; }, 'the held collectible', 30000);
        check(true, 'after the restart the scroll holds ' + arg.expect);
      } catch (e) {
        fail('after the restart the scroll holds ' + arg.expect + ' (held: ' + JSON.stringify(held()) + ')');
      }
      check(!lying(arg.expect), 'a held collectible no longer lies in the place');
      return finish();
    }
    if (!lying(arg.take)) fail(arg.take + ' lies in the place');
    step('tapping beside ' + arg.take);
    await send('test.input', {
      type: 'click',
      x: Math.round(reader.x + (waymark.x + 8 - enterAt.x) * reader.s),
      y: Math.round(reader.y + (waymark.y - enterAt.y) * reader.s),
    });
    try {
      await until(function () { return /E to take it/i.test(document.querySelector('.sv-place-hint').textContent); }, 'the take hint', 60000);
    } catch (e) {
      fail('walking beside ' + arg.take + ' shows the take hint');
    }
    check(true, 'a tap walks the reader beside ' + arg.take + ' and the hint reads "E to take it"');
    step('pressing E');
    await send('test.input', { type: 'key', key: 'e' });
    try {
      await until(function () { return held().indexOf(arg.take) >= 0 && !lying(arg.take); }, 'the taken collectible', 30000);
    } catch (e) {
      fail('pressing E takes ' + arg.take + ' (held: ' + JSON.stringify(held()) + ')');
    }
    check(true, 'pressing E takes ' + arg.take + ' and it no longer lies there');
    try {
      await kit.untilStored(function (s) { return (s.heldPieceIds || []).indexOf(arg.take) >= 0; }, arg.take);
    } catch (e) {
      fail('the scroll file holds ' + arg.take);
    }
    finish();
  }

  window.addEventListener('DOMContentLoaded', function () {
    drive().catch(function (e) { log('driver: ' + e.message); finish(); });
  });
})();

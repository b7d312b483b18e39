// Times the desktop write path in the real window, many times: what the page's adapter does for every
// change (the mirror key, then `save_scroll` through __HOST__) with a scroll of realistic size. Injected by
// `--drive` on the blank test page; the host logs when each renamed file was in place.
// Argument: { count, bytes, stall, load } (count defaults to 200). With `bytes`, each scroll is padded to about that
// size (a large one skips the mirror, which could not hold it); with `stall`, each line also carries the
// window thread's longest stall during the write (the host must run with --stall-probe); with `load`, each
// write is followed by a `load_scroll` of it, timed and probed the same way on a line of its own.
(function () {
  'use strict';
  if (location.protocol !== 'ostmere:' || location.pathname !== '/__desktop-test/blank.html') return;
  var arg = window.__ostmereDriveArg || {};
  var count = arg.count || 200;
  var padTo = arg.bytes || 0;
  var channel = window.webkit.messageHandlers['ostmere-test'];
  var nextId = 1e6;
  function send(cmd, args) {
    return channel.postMessage(JSON.stringify({ id: nextId++, cmd: cmd, args: args || {} }));
  }
  function now() { return performance.timeOrigin + performance.now(); }

  // A well-travelled scroll: every list with a few dozen entries, about 2 kB of compact JSON.
  function scrollText(i) {
    var text = baseText(i);
    if (padTo <= text.length) return text;
    return text.slice(0, -1) + ',"pad":"' + 'a'.repeat(Math.max(0, padTo - text.length - 9)) + '"}';
  }
  async function stall() {
    if (!arg.stall) return null;
    var reply = JSON.parse(await send('test.stall'));
    return reply.ok ? reply.value.longest_ms : null;
  }
  function baseText(i) {
    var list = function (prefix, n) {
      var out = [];
      for (var k = 0; k < n; k++) out.push(prefix + '-entry-' + k);
      return out;
    };
    return JSON.stringify({
      version: 6, discoveredRealms: list('realm', 13), metArtists: list('artist', 13), heldPieceIds: list('piece', 20),
      completedArtifactIds: list('art', 5), innerVisited: list('inner', 4), heardFrom: list('npc', 12),
      openedPortalIds: list('portal', 4), discoveryIds: list('d', 16), celestialSeen: list('space', 6),
      seaSighted: ['sea-ghost-ship-seen'], wormholeStep: i, lastRealmSlug: null, updatedAt: 1700000000000 + i,
    });
  }

  window.addEventListener('load', async function () {
    var lines = [];
    var failed = 0;
    for (var i = 0; i < count; i++) {
      var text = scrollText(i);
      await stall();
      var t0 = now();
      if (text.length < (1 << 20)) {
        try { localStorage.setItem('ostmere.scroll.mirror', text); } catch (e) { /* as the adapter: ignored */ }
      }
      try {
        var reply = JSON.parse(await window.__HOST__.core.invoke('save_scroll', { contents: text }).then(
          function () { return '{"ok":true}'; }, function (e) { return JSON.stringify({ ok: false, error: String(e) }); }));
        if (!reply.ok) failed++;
      } catch (e) { failed++; }
      var t1 = now();
      var longest = await stall();
      lines.push('bench write ' + i + ' start ' + t0.toFixed(3) + ' answered ' + t1.toFixed(3) + ' bytes ' + text.length +
        (longest === null ? '' : ' stall ' + longest.toFixed(3)));
      if (arg.load) {
        await stall();
        var t2 = now();
        var back = await window.__HOST__.core.invoke('load_scroll').then(function (v) { return v; }, function () { return null; });
        var t3 = now();
        if (back !== text) failed++;
        var loadLongest = await stall();
        lines.push('bench load ' + i + ' start ' + t2.toFixed(3) + ' answered ' + t3.toFixed(3) + ' bytes ' +
          (typeof back === 'string' ? back.length : 0) + (loadLongest === null ? '' : ' stall ' + loadLongest.toFixed(3)));
      }
    }
    await send('test.log', { lines: lines });
    send('test.report', { ok: failed === 0, lines: [(failed === 0 ? 'PASS ' : 'FAIL ') + count + ' writes, ' + failed + ' failed'] });
  });
})();

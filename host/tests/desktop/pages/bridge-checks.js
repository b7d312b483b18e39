// Runs in the real window: every check goes through the real bridge; the verdict goes to the test host.
(() => {
  const lines = [];
  let ok = true;
  const check = (name, passed, detail) => {
    lines.push(`${passed ? 'PASS' : 'FAIL'} ${name}${detail === undefined ? '' : `: ${detail}`}`);
    if (!passed) ok = false;
  };
  const raw = (cmd, args) => window.webkit.messageHandlers['ostmere-test'].postMessage(JSON.stringify({ id: 9000, cmd, args }))
    .then((text) => JSON.parse(text));
  const testCommand = async (cmd, args) => {
    const reply = await raw(cmd, args || {});
    if (!reply.ok) throw new Error(reply.error);
    return reply.value;
  };
  const outcome = async (promise) => {
    try { return { resolved: true, value: await promise }; } catch (error) { return { resolved: false, error }; }
  };
  // Waits until probe() gives a value other than undefined, checking on every frame; undefined once
  // `withinMs` has passed, for the check to fail with its own text. No check waits a fixed time.
  const until = async (probe, withinMs = 30000) => {
    const end = performance.now() + withinMs;
    for (;;) {
      const value = await probe();
      if (value !== undefined || performance.now() > end) return value;
      await new Promise((done) => requestAnimationFrame(() => done()));
    }
  };
  // A request straight into the bridge's DOM event, as page script could make one, and the answer that
  // comes back under its tag.
  const rawRequest = (tag, text) => new Promise((done) => {
    const onReply = (event) => {
      if (typeof event.detail !== 'string' || !event.detail.startsWith(tag + '\n')) return;
      document.removeEventListener('ostmere-bridge-reply', onReply);
      done(JSON.parse(event.detail.slice(tag.length + 1)));
    };
    document.addEventListener('ostmere-bridge-reply', onReply);
    document.dispatchEvent(new CustomEvent('ostmere-bridge-request', { detail: tag + '\n' + text }));
  });
  const reloadKey = 'ostmere.desktop-test.reload';

  async function run() {
    const host = window.__HOST__;
    check('__HOST__ exists before the first page script', window.__firstScriptSawHost === true);
    check('__HOST__ cannot be replaced', (() => { try { window.__HOST__ = null; } catch (e) { /* strict */ } return window.__HOST__ === host; })());

    // Policy: listed inline scripts ran (above), an unlisted one is blocked, eval is refused,
    // WebAssembly compiles, workers from the site start.
    let violation = '';
    document.addEventListener('securitypolicyviolation', (e) => { violation = e.violatedDirective; });
    const unlisted = document.createElement('script');
    unlisted.textContent = 'window.__unlistedRan = true;';
    document.head.appendChild(unlisted);
    await until(() => violation || undefined, 5000);
    check('an inline script outside the list is blocked', window.__unlistedRan === undefined, `violated ${violation}`);
    let evalRefused = false;
    try { (0, eval)('1'); } catch (e) { evalRefused = true; }
    check('eval is refused', evalRefused);
    const wasm = await outcome(WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])));
    check('WebAssembly compiles', wasm.resolved, wasm.error && String(wasm.error));
    const worker = await outcome(new Promise((done, fail) => {
      const w = new Worker('/__desktop-test/worker.js');
      w.onmessage = (e) => done(e.data);
      w.onerror = (e) => fail(e.message || 'worker error');
      w.postMessage(21);
      setTimeout(() => fail('worker timed out'), 30000);
    }));
    check('a worker from the site runs', worker.resolved && worker.value === 42, worker.error);
    // Only the bridge's own world in the top frame holds the host's channel: not the page, not a frame.
    const channelIn = (w) => !!(w && w.webkit && w.webkit.messageHandlers && w.webkit.messageHandlers.ostmere);
    check('the page world holds no channel to the host', !channelIn(window));
    const frame = document.createElement('iframe');
    const frameLoaded = new Promise((done) => frame.addEventListener('load', done, { once: true }));
    frame.src = 'about:blank';
    document.body.append(frame);
    await frameLoaded;
    check('a frame holds no channel to the host', !channelIn(frame.contentWindow));
    frame.remove();
    const policy = (await fetch('/index.html')).headers.get('content-security-policy') || '';
    check('responses carry the policy', policy.includes("script-src 'self' 'wasm-unsafe-eval'"), policy);
    try { localStorage.setItem('ostmere.desktop-test', '1'); } catch (e) { /* reported below */ }
    check('local storage works on the host origin', localStorage.getItem('ostmere.desktop-test') === '1');

    // Scroll file round trip through the real file.
    const first = await outcome(host.core.invoke('load_scroll'));
    check('load_scroll before any save answers null', first.resolved && first.value === null, JSON.stringify(first));
    const text = '{"version":6,"note":"round \u2713 trip"}';
    const saved = await outcome(host.core.invoke('save_scroll', { contents: text }));
    check('save_scroll answers null', saved.resolved && saved.value === null, JSON.stringify(saved));
    const loaded = await outcome(host.core.invoke('load_scroll'));
    check('load_scroll answers the saved text', loaded.resolved && loaded.value === text, JSON.stringify(loaded));
    const big = 'x'.repeat(50 * 1024 * 1024);
    const bigSaved = await outcome(host.core.invoke('save_scroll', { contents: big }));
    const bigLoaded = await outcome(host.core.invoke('load_scroll'));
    check('a 50 MB scroll saves and loads back', bigSaved.resolved && bigLoaded.resolved && bigLoaded.value === big,
      bigSaved.error || bigLoaded.error);
    // Long messages cross in pieces: shifted by one unit at a time, some piece boundary falls inside a
    // surrogate pair, and every character must still arrive whole.
    let wholeEachTime = true;
    for (const shift of ['', 'a', 'ab']) {
      const wide = shift + '\u{1F441}\u2713'.repeat(400000);
      const r = await outcome(host.core.invoke('save_scroll', { contents: wide }));
      const back = await outcome(host.core.invoke('load_scroll'));
      if (!r.resolved || !back.resolved || back.value !== wide) wholeEachTime = false;
    }
    check('scrolls sent in pieces arrive with every character whole', wholeEachTime);

    // Messages sent while a large one is still crossing in pieces stay whole, each answered for itself,
    // and reach the file in the order sent.
    const large = '{"version":6,"pad":"' + 'p'.repeat(20 * 1024 * 1024) + '"}';
    const meanwhile = [
      host.core.invoke('save_scroll', { contents: large }),
      host.core.invoke('save_scroll', { contents: 'while large' }),
      host.core.invoke('load_scroll'),
      host.core.invoke('save_scroll', { contents: 'last' }),
      host.core.invoke('load_scroll'),
    ].map(outcome);
    const [m0, m1, m2, m3, m4] = await Promise.all(meanwhile);
    check('a large save with others sent meanwhile: every call is answered for itself',
      m0.resolved && m1.resolved && m3.resolved && m2.value === 'while large' && m4.value === 'last',
      JSON.stringify([m0, m1, m2, m3, m4].map((m) => (m.resolved ? String(m.value).slice(0, 40) : 'refused ' + m.error))));

    // A request the host cannot read is refused to the call that sent it, by the id it carries, or by
    // its tag alone when it has none.
    const cut = await rawRequest('x1', '{"id":"x1","cmd":"save_scroll","args":{"contents":"cut');
    check('a message cut short is refused for its id', cut.id === 'x1' && cut.ok === false &&
      String(cut.error).startsWith('malformed bridge message'), JSON.stringify(cut));
    const garbage = await rawRequest('x2', 'not a message');
    check('a message without an id is still answered, as a refusal', garbage.ok === false &&
      String(garbage.error).startsWith('malformed bridge message'), JSON.stringify(garbage));
    await host.core.invoke('save_scroll', { contents: text });
    const where = await testCommand('test.save_location');
    lines.push(`save_location ${where}`);

    // Refusals: each rejects with a text, and the saved scroll stays.
    const refusals = [
      ['an unknown command', host.core.invoke('delete_everything', {})],
      ['save_scroll without contents', host.core.invoke('save_scroll', {})],
      ['save_scroll with a number', host.core.invoke('save_scroll', { contents: 42 })],
      ['openUrl with file:', host.opener.openUrl('file:///etc/passwd')],
      ['openUrl with data:', host.opener.openUrl('data:text/html,hi')],
      ['openUrl with javascript:', host.opener.openUrl('javascript:alert(1)')],
    ];
    for (const [name, promise] of refusals) {
      const r = await outcome(promise);
      check(`${name} rejects with a text`, !r.resolved && typeof r.error === 'string' && r.error.length > 0, r.error);
    }
    const located = await outcome(host.core.invoke('save_location'));
    check('save_location from a page answers the scroll file', located.resolved && located.value === where, located.error);
    const after = await outcome(host.core.invoke('load_scroll'));
    check('refused commands leave the scroll intact', after.resolved && after.value === text);

    // Link opening goes to the (recording) default handler; the click watcher takes _blank links only.
    const opened = await outcome(host.opener.openUrl('https://example.org/ostmere'));
    check('openUrl with https resolves', opened.resolved && opened.value === null, opened.error);
    const clickOn = (href, target, init) => {
      const a = document.createElement('a');
      a.href = href;
      if (target) a.target = target;
      a.textContent = 'link';
      document.body.appendChild(a);
      let taken = null;
      const probe = (e) => { taken = e.defaultPrevented; e.preventDefault(); };
      window.addEventListener('click', probe, false);
      a.dispatchEvent(new MouseEvent('click', Object.assign({ bubbles: true, cancelable: true, button: 0 }, init || {})));
      window.removeEventListener('click', probe, false);
      a.remove();
      return taken;
    };
    check('a _blank https link is taken to the opener', clickOn('https://example.org/blank', '_blank') === true);
    check('a ctrl-click on a mailto link is taken', clickOn('mailto:someone@example.org', '', { ctrlKey: true }) === true);
    check('a plain https link is left to the page', clickOn('https://example.org/plain', '') === false);
    check('a _blank file: link is not taken', clickOn('file:///etc/passwd', '_blank') === false);
    check('an alt-click is not taken', clickOn('https://example.org/alt', '_blank', { altKey: true }) === false);

    // The window: 1440 × 900 inside, never smaller than 880 × 620.
    const size = await testCommand('test.window');
    check('the window opens at 1440 x 900', size.width === 1440 && size.height === 900, JSON.stringify(size));
    check('the page sees 1440 x 900', window.innerWidth === 1440 && window.innerHeight === 900,
      `${window.innerWidth} x ${window.innerHeight}`);
    await testCommand('test.window', { resize: [400, 300] });
    const small = (await until(async () => {
      const now = await testCommand('test.window');
      return now.width !== size.width ? now : undefined;
    }, 10000)) || size;
    check('the window stops at its minimum of 880 x 620', small.width === 880 && small.height === 620, JSON.stringify(small));

    // The download page's files are not embedded: a download link must not save the fallback page under
    // the file's name (run.sh looks for the file afterwards).
    const download = document.createElement('a');
    download.href = '/downloads/Ostmere-Portable.zip';
    download.download = 'Ostmere-Portable.zip';
    document.body.append(download);
    let left = false;
    window.addEventListener('pagehide', () => { left = true; }, { once: true });
    download.click();
    download.remove();
    // What is checked is that nothing happens, which no event marks: give the navigation the time a
    // download link's would take to begin.
    await new Promise((done) => setTimeout(done, 1500));
    check('the page stays after a download link', !left && location.pathname === '/__desktop-test/bridge.html', location.href);
  }

  // A reload while a large save is still crossing: the new page's first call is answered, not glued onto
  // what the old page left half sent, and the file holds one whole text a save wrote.
  function reloadDuringALargeSave() {
    const large = '{"version":6,"reload":"' + 'r'.repeat(50 * 1024 * 1024) + '"}';
    sessionStorage.setItem(reloadKey, JSON.stringify({ ok, lines, bytes: large.length }));
    window.__HOST__.core.invoke('save_scroll', { contents: large }).catch(() => {});
    location.reload();
  }
  async function afterTheReload(before) {
    lines.push(...before.lines);
    ok = before.ok;
    const loaded = await outcome(window.__HOST__.core.invoke('load_scroll'));
    const value = loaded.resolved && typeof loaded.value === 'string' ? loaded.value : '';
    check('after a reload during a large save, the new page\'s load_scroll is answered with a whole scroll',
      loaded.resolved && (value === '{"version":6,"note":"round \u2713 trip"}' || value.length === before.bytes),
      loaded.resolved ? `${value.length} characters` : loaded.error);
    // The file is left as the rest of the suite expects it.
    const saved = await outcome(window.__HOST__.core.invoke('save_scroll', { contents: '{"version":6,"note":"round \u2713 trip"}' }));
    check('the reloaded page saves', saved.resolved, saved.error);
  }

  window.addEventListener('load', () => {
    const before = sessionStorage.getItem(reloadKey);
    if (before !== null) {
      sessionStorage.removeItem(reloadKey);
      afterTheReload(JSON.parse(before))
        .catch((error) => check('checks after the reload ran to the end', false, String(error && error.stack || error)))
        .finally(() => testCommand('test.report', { ok, lines }));
      return;
    }
    run().then(reloadDuringALargeSave, (error) => {
      check('checks ran to the end', false, String(error && error.stack || error));
      testCommand('test.report', { ok, lines });
    });
  });
})();

import { describe, expect, it } from 'vitest';
import { createAdapters, mirrorScrollKey, webScrollKey } from '../adapters';
import { clickOn, elementChain, fakeBridge, FakeWindow } from '../../tests/support/browser';

function setup() {
  const win = new FakeWindow();
  const adapters = createAdapters(() => win);
  return { win, ...adapters };
}

const flush = () => new Promise((done) => setTimeout(done, 0));

describe('setting', () => {
  it('is tested at every use and the record is cached per kind', () => {
    const { win, currentAdapter } = setup();
    const web = currentAdapter();
    expect(web.kind).toBe('web');
    expect(currentAdapter()).toBe(web);
    win.__HOST__ = fakeBridge(async () => null);
    const desktop = currentAdapter();
    expect(desktop.kind).toBe('desktop');
    expect(currentAdapter()).toBe(desktop);
    delete win.__HOST__;
    expect(currentAdapter().kind).toBe('web');
  });
});

describe('web adapter', () => {
  it('keeps the scroll under its own key and never touches the mirror', () => {
    const { win, currentAdapter } = setup();
    const save = currentAdapter().save;
    expect(save.read()).toBeUndefined();
    save.write('{"a":1}');
    expect(win.storage!.map.get(webScrollKey)).toBe('{"a":1}');
    expect(save.read()).toBe('{"a":1}');
    expect(win.storage!.map.has(mirrorScrollKey)).toBe(false);
  });

  it('carries on when storage throws, is full or is missing', () => {
    const { win, currentAdapter } = setup();
    win.storage!.map.set(webScrollKey, 'text');
    win.storage!.failReads = true;
    win.storage!.failWrites = true;
    const save = currentAdapter().save;
    expect(save.read()).toBeUndefined();
    expect(() => save.write('x')).not.toThrow();
    win.storageBlocked = true;
    expect(save.read()).toBeUndefined();
    expect(() => save.write('x')).not.toThrow();
    const none = createAdapters(() => undefined).currentAdapter();
    expect(none.kind).toBe('web');
    expect(none.save.read()).toBeUndefined();
  });

  it('opens links in a new context without opener or referrer', async () => {
    const { win, currentAdapter } = setup();
    await currentAdapter().links.open('https://example.org/');
    expect(win.opened).toEqual([{ url: 'https://example.org/', target: '_blank', features: 'noopener,noreferrer' }]);
  });
});

describe('desktop adapter', () => {
  it('reads the mirror, and writes the mirror before sending the text to the host', async () => {
    const { win, currentAdapter } = setup();
    const bridge = fakeBridge(async () => null, win.storage!.log);
    win.__HOST__ = bridge;
    win.storage!.map.set(mirrorScrollKey, 'mirror');
    win.storage!.map.set(webScrollKey, 'web');
    const save = currentAdapter().save;
    expect(save.read()).toBe('mirror');
    await save.write('next');
    expect(win.storage!.log).toEqual([`set ${mirrorScrollKey}`, 'invoke save_scroll']);
    expect(bridge.calls).toEqual([{ cmd: 'save_scroll', args: { contents: 'next' } }]);
    expect(win.storage!.map.get(webScrollKey)).toBe('web');
  });

  it('still sends to the host when the mirror cannot be written, and rejects on refusal', async () => {
    const { win, currentAdapter } = setup();
    win.__HOST__ = fakeBridge(async () => { throw 'disk full'; });
    win.storage!.failWrites = true;
    await expect(currentAdapter().save.write('t')).rejects.toBe('disk full');
  });

  it('rejects every command when the bridge offers no invoke', async () => {
    const { win, currentAdapter, loadFromHost } = setup();
    win.__HOST__ = {};
    await expect(currentAdapter().save.write('t')).rejects.toThrow(/no host bridge/);
    expect(await loadFromHost()).toBeUndefined();
  });

  it('opens links through the host, falling back to a new context when refused or missing', async () => {
    const { win, currentAdapter } = setup();
    const asked: string[] = [];
    win.__HOST__ = { core: { invoke: async () => null }, opener: { openUrl: async (url) => { asked.push(url); } } };
    await currentAdapter().links.open('https://a.example/');
    expect(asked).toEqual(['https://a.example/']);
    expect(win.opened).toEqual([]);
    win.__HOST__.opener = { openUrl: async () => { throw 'refused'; } };
    await currentAdapter().links.open('https://b.example/');
    win.__HOST__.opener = {};
    await currentAdapter().links.open('https://c.example/');
    expect(win.opened.map((o) => [o.url, o.features])).toEqual([
      ['https://b.example/', 'noopener,noreferrer'],
      ['https://c.example/', 'noopener,noreferrer'],
    ]);
  });
});

describe('loadFromHost', () => {
  it.each([
    { answer: '{"version":6}', expected: '{"version":6}', mirror: '{"version":6}' },
    { answer: null, expected: undefined, mirror: 'old' },
    { answer: '', expected: '', mirror: 'old' },
    { answer: 42, expected: undefined, mirror: 'old' },
  ])('answers $answer with $expected and leaves the mirror at $mirror', async ({ answer, expected, mirror }) => {
    const { win, loadFromHost } = setup();
    win.storage!.map.set(mirrorScrollKey, 'old');
    win.__HOST__ = fakeBridge(async () => answer);
    expect(await loadFromHost()).toBe(expected);
    expect(win.storage!.map.get(mirrorScrollKey)).toBe(mirror);
  });

  it('takes a call the bridge gave up on, or an answer it could not read, as a refusal and keeps the mirror', async () => {
    for (const error of ['no answer from the host to load_scroll within 120 s', 'malformed bridge message: parse error']) {
      const { win, loadFromHost, currentAdapter } = setup();
      win.storage!.map.set(mirrorScrollKey, 'kept');
      win.__HOST__ = fakeBridge(async () => { throw error; });
      expect(await loadFromHost()).toBeUndefined();
      expect(win.storage!.map.get(mirrorScrollKey)).toBe('kept');
      await expect(currentAdapter().save.write('newer')).rejects.toBe(error);
      expect(win.storage!.map.get(mirrorScrollKey)).toBe('newer');
    }
  });

  it('answers nothing on the web and when the host refuses', async () => {
    const { win, loadFromHost } = setup();
    expect(await loadFromHost()).toBeUndefined();
    win.__HOST__ = fakeBridge(async () => { throw 'stream did not contain valid UTF-8'; });
    expect(await loadFromHost()).toBeUndefined();
  });
});

describe('installLinkCapture', () => {
  it('does nothing on the web', () => {
    const { win, installLinkCapture } = setup();
    const stop = installLinkCapture();
    expect(win.listeners).toEqual([]);
    stop();
  });

  it('captures outside links in the capture phase, from inside the anchor and in any case of scheme', async () => {
    const { win, installLinkCapture } = setup();
    const asked: string[] = [];
    win.__HOST__ = { core: { invoke: async () => null }, opener: { openUrl: async (url) => { asked.push(url); } } };
    const stop = installLinkCapture();
    expect(win.listeners.map((l) => [l.type, l.capture])).toEqual([['click', true]]);

    const cases = [
      { target: elementChain({ tag: 'a', attrs: { href: 'HTTPS://Music.example/x' } }, { tag: 'svg' }, { tag: 'path' }), captured: true },
      { target: elementChain({ tag: 'a', attrs: { href: 'http://plain.example' } }), captured: true },
      { target: elementChain({ tag: 'a', attrs: { href: '/download' } }), captured: false },
      { target: elementChain({ tag: 'a', attrs: { href: '#top' } }), captured: false },
      { target: elementChain({ tag: 'a', attrs: { href: 'mailto:a@b.example' } }), captured: false },
      { target: elementChain({ tag: 'a', attrs: { href: 'https://outer.example' } }, { tag: 'a' }, { tag: 'span' }), captured: true },
      { target: elementChain({ tag: 'div' }, { tag: 'span' }), captured: false },
    ];
    for (const { target, captured } of cases) {
      const event = clickOn(target);
      win.dispatch('click', event);
      expect(event.defaultPrevented).toBe(captured);
    }
    await flush();
    expect(asked).toEqual(['HTTPS://Music.example/x', 'http://plain.example', 'https://outer.example']);

    stop();
    expect(win.listeners).toEqual([]);
  });
});

import { describe, expect, it, vi } from 'vitest';
import { createAdapters, mirrorScrollKey, webScrollKey } from '../adapters';
import { failStorage, fakeBridge, logStorage, testWindow, type TestWindow } from '../../tests/support/page';

function setup() {
  const win = testWindow();
  const adapters = createAdapters(() => win);
  return { win, storage: win.localStorage, ...adapters };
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
    const { storage, currentAdapter } = setup();
    const save = currentAdapter().save;
    expect(save.read()).toBeUndefined();
    save.write('{"a":1}');
    expect(storage.getItem(webScrollKey)).toBe('{"a":1}');
    expect(save.read()).toBe('{"a":1}');
    expect(storage.getItem(mirrorScrollKey)).toBeNull();
    expect(storage.length).toBe(1);
  });

  it('carries on when storage throws, is full or is missing', () => {
    const { win, storage, currentAdapter } = setup();
    storage.setItem(webScrollKey, 'text');
    failStorage(win, 'reads');
    failStorage(win, 'writes');
    const save = currentAdapter().save;
    expect(save.read()).toBeUndefined();
    expect(() => save.write('x')).not.toThrow();
    failStorage(win, 'access');
    expect(save.read()).toBeUndefined();
    expect(() => save.write('x')).not.toThrow();
    const none = createAdapters(() => undefined).currentAdapter();
    expect(none.kind).toBe('web');
    expect(none.save.read()).toBeUndefined();
  });

  it('opens links in a new context without opener or referrer', async () => {
    const { win, currentAdapter } = setup();
    await currentAdapter().links.open('https://example.org/');
    expect(win.open).toHaveBeenCalledExactlyOnceWith('https://example.org/', '_blank', 'noopener,noreferrer');
  });
});

describe('desktop adapter', () => {
  it('reads the mirror, and writes the mirror before sending the text to the host', async () => {
    const { win, storage, currentAdapter } = setup();
    storage.setItem(mirrorScrollKey, 'mirror');
    storage.setItem(webScrollKey, 'web');
    const log = logStorage(win);
    const bridge = fakeBridge(async () => null, log);
    win.__HOST__ = bridge;
    const save = currentAdapter().save;
    expect(save.read()).toBe('mirror');
    await save.write('next');
    expect(log).toEqual([`set ${mirrorScrollKey}`, 'invoke save_scroll']);
    expect(bridge.calls).toEqual([{ cmd: 'save_scroll', args: { contents: 'next' } }]);
    expect(storage.getItem(mirrorScrollKey)).toBe('next');
    expect(storage.getItem(webScrollKey)).toBe('web');
  });

  it('still sends to the host when the mirror cannot be written, and rejects on refusal', async () => {
    const { win, currentAdapter } = setup();
    win.__HOST__ = fakeBridge(async () => { throw 'disk full'; });
    failStorage(win, 'writes');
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
    expect(win.open).not.toHaveBeenCalled();
    win.__HOST__.opener = { openUrl: async () => { throw 'refused'; } };
    await currentAdapter().links.open('https://b.example/');
    win.__HOST__.opener = {};
    await currentAdapter().links.open('https://c.example/');
    expect(vi.mocked(win.open).mock.calls).toEqual([
      ['https://b.example/', '_blank', 'noopener,noreferrer'],
      ['https://c.example/', '_blank', 'noopener,noreferrer'],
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
    const { win, storage, loadFromHost } = setup();
    storage.setItem(mirrorScrollKey, 'old');
    win.__HOST__ = fakeBridge(async () => answer);
    expect(await loadFromHost()).toBe(expected);
    expect(storage.getItem(mirrorScrollKey)).toBe(mirror);
  });

  it('takes a call the bridge gave up on, or an answer it could not read, as a refusal and keeps the mirror', async () => {
    for (const error of ['no answer from the host to load_scroll within 120 s', 'malformed bridge message: parse error']) {
      const { win, storage, loadFromHost, currentAdapter } = setup();
      storage.setItem(mirrorScrollKey, 'kept');
      win.__HOST__ = fakeBridge(async () => { throw error; });
      expect(await loadFromHost()).toBeUndefined();
      expect(storage.getItem(mirrorScrollKey)).toBe('kept');
      await expect(currentAdapter().save.write('newer')).rejects.toBe(error);
      expect(storage.getItem(mirrorScrollKey)).toBe('newer');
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
  // Clicks on the page as a player makes them: on the innermost element, bubbling up through the anchor.
  const click = (target: Element) => !target.dispatchEvent(new target.ownerDocument.defaultView!.MouseEvent('click', { bubbles: true, cancelable: true }));
  const outside = (win: TestWindow) => {
    win.document.body.innerHTML = '<p><a href="https://outer.example/"><span>outer</span></a></p>';
    return win.document.querySelector('span')!;
  };

  it('does nothing on the web', () => {
    const { win, installLinkCapture } = setup();
    const stop = installLinkCapture();
    expect(click(outside(win))).toBe(false);
    stop();
  });

  it('captures outside links in the capture phase, from inside the anchor and in any case of scheme', async () => {
    const { win, installLinkCapture } = setup();
    const asked: string[] = [];
    win.__HOST__ = { core: { invoke: async () => null }, opener: { openUrl: async (url) => { asked.push(url); } } };
    const stop = installLinkCapture();
    const doc = win.document;
    /** Elements nested one in the next, outermost first; returns the innermost. */
    const nest = (...chain: { tag: string; href?: string }[]) => {
      let parent: Element = doc.body;
      for (const { tag, href } of chain) {
        const el = tag === 'svg' || tag === 'path' ? doc.createElementNS('http://www.w3.org/2000/svg', tag) : doc.createElement(tag);
        if (href !== undefined) el.setAttribute('href', href);
        parent = parent.appendChild(el);
      }
      return parent;
    };
    const cases = [
      { target: nest({ tag: 'a', href: 'HTTPS://Music.example/x' }, { tag: 'svg' }, { tag: 'path' }), captured: true },
      { target: nest({ tag: 'a', href: 'http://plain.example' }), captured: true },
      { target: nest({ tag: 'a', href: '/download' }), captured: false },
      { target: nest({ tag: 'a', href: '#top' }), captured: false },
      { target: nest({ tag: 'a', href: 'mailto:a@b.example' }), captured: false },
      { target: nest({ tag: 'a', href: 'https://outer.example' }, { tag: 'a' }, { tag: 'span' }), captured: true },
      { target: nest({ tag: 'div' }, { tag: 'span' }), captured: false },
    ];
    for (const { target, captured } of cases) expect(click(target)).toBe(captured);
    // A handler on the anchor that stops the click from going further comes too late: the window had it first.
    const stopped = outside(win);
    stopped.addEventListener('click', (event) => event.stopPropagation());
    expect(click(stopped)).toBe(true);
    await flush();
    expect(asked).toEqual(['HTTPS://Music.example/x', 'http://plain.example', 'https://outer.example', 'https://outer.example/']);

    stop();
    expect(click(outside(win))).toBe(false);
    await flush();
    expect(asked).toHaveLength(4);
  });
});

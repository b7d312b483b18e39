// A page of its own for each test that hands the expedition core a window: a real one (happy-dom's, with its
// own storage, events and documents), storage that fails as a browser's does, and the host's bridge played
// by the test.
import { Window as HappyWindow } from 'happy-dom';
import { onTestFinished, vi } from 'vitest';
import type { HostBridge } from '../../expedition/adapters';

/** The window as the page's own code sees one (its classes included), with the host's bridge when a test sets it. */
export type TestWindow = Window & typeof globalThis & { __HOST__?: HostBridge };

/** A fresh window at the site's address that navigates nowhere, closed when the test ends. */
export function testWindow(): TestWindow {
  const page = new HappyWindow({
    url: 'http://ostmere.test/',
    settings: {
      navigation: { disableMainFrameNavigation: true, disableChildFrameNavigation: true, disableChildPageNavigation: true, disableFallbackToSetURL: true },
    },
  });
  const win = page as unknown as TestWindow;
  // Opening a new context is the browser's business, not the page's: the test only sees that it was asked.
  vi.spyOn(win, 'open').mockReturnValue(null);
  onTestFinished(() => page.happyDOM.close());
  return win;
}

/**
 * Makes the window's storage fail as a browser's does: `access` throws on reaching `localStorage` at all (storage
 * blocked), `reads` on every read, `writes` on every write (full).
 */
export function failStorage(win: TestWindow, what: 'access' | 'reads' | 'writes'): void {
  if (what === 'access') {
    vi.spyOn(win, 'localStorage', 'get').mockImplementation(() => { throw new DOMException('access is denied', 'SecurityError'); });
    return;
  }
  const storage = win.localStorage;
  const fail = (): never => { throw new DOMException('storage refused', what === 'reads' ? 'SecurityError' : 'QuotaExceededError'); };
  if (what === 'reads') vi.spyOn(storage, 'getItem').mockImplementation(fail);
  else for (const method of ['setItem', 'removeItem'] as const) vi.spyOn(storage, method).mockImplementation(fail);
}

/** Notes each storage write (`set KEY`, `remove KEY`) in `log`, as it passes it on. */
export function logStorage(win: TestWindow, log: string[] = []): string[] {
  const storage = win.localStorage;
  const set = storage.setItem.bind(storage);
  const remove = storage.removeItem.bind(storage);
  vi.spyOn(storage, 'setItem').mockImplementation((key, value) => { log.push(`set ${key}`); set(key, value); });
  vi.spyOn(storage, 'removeItem').mockImplementation((key) => { log.push(`remove ${key}`); remove(key); });
  return log;
}

/** A bridge whose commands are recorded (and noted in `log`) and answered by the test. */
export function fakeBridge(answer: (cmd: string, args: Record<string, unknown>) => Promise<unknown>,
  log: string[] = []): HostBridge & { calls: { cmd: string; args: Record<string, unknown> }[] } {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  return {
    calls,
    core: {
      invoke: (cmd, args = {}) => {
        calls.push({ cmd, args });
        log.push(`invoke ${cmd}`);
        return answer(cmd, args);
      },
    },
  };
}

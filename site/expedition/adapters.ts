// Where the scroll text is kept and how outside links open, in the browser and inside the desktop host.
import { memoByKey } from '../lib/memo';

export const webScrollKey = 'ostmere.scroll.v1';
export const mirrorScrollKey = 'ostmere.scroll.mirror';

/** The host's bridge as the page sees it; every member may be missing on a broken or partial bridge. */
export interface HostBridge {
  core?: { invoke?: (cmd: string, args?: Record<string, unknown>) => Promise<unknown> };
  opener?: { openUrl?: (url: string) => Promise<unknown> };
}

export interface StorageLike {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/** The parts of the window this module touches; tests hand in a window of their own. */
export interface AdapterWindow {
  __HOST__?: HostBridge;
  readonly localStorage?: StorageLike;
  open?(url: string, target?: string, features?: string): unknown;
  addEventListener(type: string, listener: (event: any) => void, options?: boolean | AddEventListenerOptions): void;
  removeEventListener(type: string, listener: (event: any) => void, options?: boolean | EventListenerOptions): void;
}

export type AdapterKind = 'web' | 'desktop';

export interface Adapter {
  readonly kind: AdapterKind;
  readonly save: {
    read(): string | undefined;
    /** Nothing on the web; on the desktop the host's answer, which no caller has to wait for. */
    write(text: string): void | Promise<unknown>;
  };
  readonly links: { open(url: string): void | Promise<void> };
}

// Every storage access is guarded: reaching `localStorage` itself throws when storage is blocked.
function storageOf(win: AdapterWindow | undefined): StorageLike | undefined {
  if (!win) return undefined;
  try {
    return win.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

export function readStored(win: AdapterWindow | undefined, key: string): string | undefined {
  try {
    const v = storageOf(win)?.getItem(key);
    return typeof v === 'string' ? v : undefined;
  } catch {
    return undefined;
  }
}

export function writeStored(win: AdapterWindow | undefined, key: string, value: string): void {
  try {
    storageOf(win)?.setItem(key, value);
  } catch {
    // Full or blocked storage: the page carries on with what it holds in memory.
  }
}

export function removeStored(win: AdapterWindow | undefined, key: string): void {
  try {
    storageOf(win)?.removeItem(key);
  } catch {
    // As for writes.
  }
}

function isDesktop(win: AdapterWindow | undefined): boolean {
  return !!win && typeof win === 'object' && '__HOST__' in win;
}

function invokeHost(win: AdapterWindow | undefined, cmd: string, args?: Record<string, unknown>): Promise<unknown> {
  const invoke = win?.__HOST__?.core?.invoke;
  if (typeof invoke !== 'function') return Promise.reject(new Error('no host bridge: cannot send ' + cmd));
  try {
    return Promise.resolve(invoke.call(win!.__HOST__!.core, cmd, args ?? {}));
  } catch (err) {
    return Promise.reject(err);
  }
}

function openInNewContext(win: AdapterWindow | undefined, url: string): void {
  try {
    win?.open?.(url, '_blank', 'noopener,noreferrer');
  } catch {
    // A blocked pop-up is not the player's concern.
  }
}

export interface Adapters {
  currentAdapter(): Adapter;
  loadFromHost(): Promise<string | undefined>;
  installLinkCapture(): () => void;
}

/** Adapters bound to a window source; the page uses the default set below, tests their own. */
export function createAdapters(getWindow: () => AdapterWindow | undefined): Adapters {
  // One adapter of each kind for the life of this set; neither holds state of its own.
  const adapterOf = memoByKey((kind: AdapterKind): Adapter => (kind === 'desktop' ? desktopAdapter() : webAdapter()));

  function webAdapter(): Adapter {
    return {
      kind: 'web',
      save: {
        read: () => readStored(getWindow(), webScrollKey),
        write: (text) => writeStored(getWindow(), webScrollKey, text),
      },
      links: { open: (url) => openInNewContext(getWindow(), url) },
    };
  }

  function desktopAdapter(): Adapter {
    return {
      kind: 'desktop',
      save: {
        read: () => readStored(getWindow(), mirrorScrollKey),
        write: (text) => {
          const win = getWindow();
          writeStored(win, mirrorScrollKey, text);
          return invokeHost(win, 'save_scroll', { contents: text });
        },
      },
      links: {
        open: async (url) => {
          const win = getWindow();
          const bridge = win?.__HOST__;
          const openUrl = bridge?.opener?.openUrl;
          if (typeof openUrl === 'function') {
            try {
              await openUrl.call(bridge!.opener, url);
              return;
            } catch {
              // Refused by the host: fall through to the page's own way.
            }
          }
          openInNewContext(win, url);
        },
      },
    };
  }

  // The setting is tested at every use, not fixed at load: the bridge may appear after this module runs.
  function currentAdapter(): Adapter {
    const kind: AdapterKind = isDesktop(getWindow()) ? 'desktop' : 'web';
    return adapterOf(kind);
  }

  async function loadFromHost(): Promise<string | undefined> {
    const win = getWindow();
    if (!isDesktop(win)) return undefined;
    let answer: unknown;
    try {
      answer = await invokeHost(win, 'load_scroll');
    } catch {
      return undefined;
    }
    if (typeof answer !== 'string') return undefined;
    // The mirror follows the file whatever either holds; the store decides which record to use.
    if (answer !== '') writeStored(win, mirrorScrollKey, answer);
    return answer;
  }

  function installLinkCapture(): () => void {
    const win = getWindow();
    if (!win || !isDesktop(win)) return () => {};
    const onClick = (event: Event) => {
      const href = outsideHref(event.target);
      if (href === undefined) return;
      event.preventDefault();
      try {
        const opened = currentAdapter().links.open(href);
        if (opened) opened.catch(() => {});
      } catch {
        // Nothing to show the player.
      }
    };
    win.addEventListener('click', onClick, true);
    return () => win.removeEventListener('click', onClick, true);
  }

  return { currentAdapter, loadFromHost, installLinkCapture };
}

interface NodeLike {
  parentNode?: NodeLike | null;
  getAttribute?: (name: string) => string | null;
  hasAttribute?: (name: string) => boolean;
  localName?: string;
  tagName?: string;
}

/** The href of the nearest anchor at or above the target, when it is an http(s) address as written. */
export function outsideHref(target: unknown): string | undefined {
  for (let node = target as NodeLike | null | undefined; node; node = node.parentNode) {
    const name = (node.localName ?? node.tagName ?? '').toLowerCase();
    if (name !== 'a' || typeof node.getAttribute !== 'function') continue;
    const href = node.getAttribute('href');
    if (href === null || href === undefined) continue;
    return /^https?:\/\//i.test(href) ? href : undefined;
  }
  return undefined;
}

const defaultAdapters = createAdapters(() => (typeof window === 'undefined' ? undefined : (window as unknown as AdapterWindow)));

export const currentAdapter = defaultAdapters.currentAdapter;
export const loadFromHost = defaultAdapters.loadFromHost;
export const installLinkCapture = defaultAdapters.installLinkCapture;

// Small stand-ins for the browser pieces the expedition core touches: storage, the window and its events,
// the host's bridge, and the elements a click passes through.
import type { AdapterWindow, HostBridge, StorageLike } from '../../expedition/adapters';

export class FakeStorage implements StorageLike {
  readonly map = new Map<string, string>();
  readonly log: string[] = [];
  failReads = false;
  failWrites = false;
  getItem(key: string): string | null {
    if (this.failReads) throw new Error('SecurityError');
    return this.map.has(key) ? this.map.get(key)! : null;
  }
  setItem(key: string, value: string): void {
    this.log.push(`set ${key}`);
    if (this.failWrites) throw new Error('QuotaExceededError');
    this.map.set(key, value);
  }
  removeItem(key: string): void {
    this.log.push(`remove ${key}`);
    if (this.failWrites) throw new Error('SecurityError');
    this.map.delete(key);
  }
}

type Listener = (event: any) => void;

export class FakeWindow implements AdapterWindow {
  declare __HOST__?: HostBridge;
  storage: FakeStorage | undefined = new FakeStorage();
  /** When set, reaching `localStorage` throws, as in a browser with storage blocked. */
  storageBlocked = false;
  readonly opened: { url: string; target?: string; features?: string }[] = [];
  readonly listeners: { type: string; listener: Listener; capture: boolean }[] = [];

  get localStorage(): StorageLike | undefined {
    if (this.storageBlocked) throw new Error('SecurityError: access is denied');
    return this.storage;
  }
  open(url: string, target?: string, features?: string): unknown {
    this.opened.push({ url, target, features });
    return null;
  }
  addEventListener(type: string, listener: Listener, options?: boolean | AddEventListenerOptions): void {
    const capture = typeof options === 'boolean' ? options : !!options?.capture;
    this.listeners.push({ type, listener, capture });
  }
  removeEventListener(type: string, listener: Listener, options?: boolean | EventListenerOptions): void {
    const capture = typeof options === 'boolean' ? options : !!options?.capture;
    const i = this.listeners.findIndex((l) => l.type === type && l.listener === listener && l.capture === capture);
    if (i >= 0) this.listeners.splice(i, 1);
  }
  dispatch(type: string, event: object): void {
    for (const l of [...this.listeners]) if (l.type === type) l.listener(event);
  }
}

/** A bridge whose commands are recorded and answered by the test. */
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

/** A fake element tree: each entry names a tag and its attributes, parent first. */
export function elementChain(...chain: { tag: string; attrs?: Record<string, string> }[]) {
  let parent: any = null;
  for (const { tag, attrs = {} } of chain) {
    parent = {
      localName: tag,
      parentNode: parent,
      getAttribute: (name: string) => (name in attrs ? attrs[name] : null),
    };
  }
  return parent;
}

export function clickOn(target: unknown) {
  const event = { target, defaultPrevented: false, preventDefault() { this.defaultPrevented = true; } };
  return event;
}

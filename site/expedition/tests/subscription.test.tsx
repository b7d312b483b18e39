import { describe, expect, it } from 'vitest';
import { render } from 'preact';
import { useExternalValue } from '../subscription';
import { createScrollStore } from '../store';
import { createAdapters } from '../adapters';
import { FakeWindow } from './fakes';

// Just enough of a document for Preact to draw text into.
class FakeNode {
  childNodes: FakeNode[] = [];
  parentNode: FakeNode | null = null;
  data = '';
  readonly namespaceURI = 'http://www.w3.org/1999/xhtml';
  constructor(readonly nodeType: number, readonly localName: string | undefined, readonly ownerDocument: FakeDocument) {}
  get firstChild() { return this.childNodes[0] ?? null; }
  get nextSibling() {
    const siblings = this.parentNode?.childNodes ?? [];
    return siblings[siblings.indexOf(this) + 1] ?? null;
  }
  get textContent(): string { return this.nodeType === 3 ? this.data : this.childNodes.map((c) => c.textContent).join(''); }
  insertBefore(node: FakeNode, ref: FakeNode | null) {
    node.remove();
    node.parentNode = this;
    const at = ref ? this.childNodes.indexOf(ref) : -1;
    if (at < 0) this.childNodes.push(node);
    else this.childNodes.splice(at, 0, node);
    return node;
  }
  appendChild(node: FakeNode) { return this.insertBefore(node, null); }
  remove() {
    if (!this.parentNode) return;
    this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1);
    this.parentNode = null;
  }
  setAttribute() {}
  removeAttribute() {}
}

class FakeDocument {
  createElementNS(_ns: string, tag: string) { return new FakeNode(1, tag, this); }
  createElement(tag: string) { return new FakeNode(1, tag, this); }
  createTextNode(data: string) { const n = new FakeNode(3, undefined, this); n.data = data; return n; }
}

const settle = () => new Promise((done) => setTimeout(done, 0));

describe('views following the store', () => {
  it('draw again exactly when the record is replaced', async () => {
    const win = new FakeWindow();
    const { currentAdapter, loadFromHost } = createAdapters(() => win);
    const store = createScrollStore({ adapter: currentAdapter, loadFromHost, now: () => 5, window: win });
    const draws = { scroll: 0, holdings: 0 };
    function Scroll() {
      const scroll = useExternalValue(store.subscribe, store.read);
      draws.scroll++;
      return <p>{scroll.discoveryIds.join(',')}</p>;
    }
    function Holdings() {
      const held = useExternalValue(store.subscribe, store.holdings);
      draws.holdings++;
      return <p>{held.completed.join(',')}</p>;
    }
    const root = new FakeDocument().createElement('div');
    render(<div><Scroll /><Holdings /></div>, root as unknown as Element);
    expect(draws).toEqual({ scroll: 1, holdings: 1 });

    store.actions.recordDiscovery('d-watchtower');
    await settle();
    expect(draws).toEqual({ scroll: 2, holdings: 2 });
    expect(root.textContent).toBe('d-watchtower');

    store.actions.recordDiscovery('d-watchtower');
    await settle();
    expect(draws).toEqual({ scroll: 2, holdings: 2 });

    for (const id of ['piece-rb-1', 'piece-rb-2', 'piece-rb-3']) store.takePiece(id);
    await settle();
    expect(root.textContent).toBe('d-watchtowerart-rebirth');
    const before = { ...draws };

    // A view that has gone away is no longer subscribed.
    render(null, root as unknown as Element);
    store.actions.stepWormhole();
    await settle();
    expect(draws).toEqual(before);
  });
});

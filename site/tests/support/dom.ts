// Just enough of a document for Preact to build views into without a browser: elements and text, attributes,
// inline style, listeners; and the lookups the tests use to find their way about what was built.

export class FakeNode {
  childNodes: FakeNode[] = [];
  parentNode: FakeNode | null = null;
  data = '';
  readonly attributes = new Map<string, string>();
  readonly style: Record<string, unknown> = { setProperty() {} };
  readonly listeners = new Map<string, (e: object) => void>();
  constructor(readonly nodeType: number, readonly localName: string | undefined, readonly namespaceURI: string, readonly ownerDocument: FakeDocument) {}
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
  removeChild(node: FakeNode) { node.remove(); return node; }
  remove() {
    if (!this.parentNode) return;
    this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1);
    this.parentNode = null;
  }
  getAttribute(name: string) { return this.attributes.get(name) ?? null; }
  setAttribute(name: string, value: unknown) { this.attributes.set(name, String(value)); }
  removeAttribute(name: string) { this.attributes.delete(name); }
  addEventListener(type: string, listener: (e: object) => void) { this.listeners.set(type, listener); }
  removeEventListener(type: string) { this.listeners.delete(type); }
  /** Calls the listener for `type` as the page would, with a bare event. */
  dispatch(type: string) { this.listeners.get(type)?.call(this, { type }); }
  click() { this.dispatch('click'); }
  /** A canvas here has no drawing context, as where a web view cannot draw: views fall back as they do there. */
  getContext(): null { return null; }
  classes(): string[] { return (this.getAttribute('class') ?? '').split(/\s+/).filter(Boolean); }
  /** This node and everything under it that passes `test`, in document order. */
  all(test: (n: FakeNode) => boolean): FakeNode[] {
    return [...(test(this) ? [this] : []), ...this.childNodes.flatMap((c) => c.all(test))];
  }
  /** The first node (this one included) carrying the class `cls`. */
  find(cls: string): FakeNode | undefined {
    return this.all((n) => n.classes().includes(cls))[0];
  }
  button(text: string): FakeNode {
    const hit = this.all((n) => n.localName === 'button' && n.textContent === text)[0];
    if (!hit) throw new Error(`no button "${text}"`);
    return hit;
  }
}

export class FakeDocument {
  createElementNS(ns: string, tag: string) { return new FakeNode(1, tag, ns, this); }
  createElement(tag: string) { return new FakeNode(1, tag, 'http://www.w3.org/1999/xhtml', this); }
  createTextNode(data: string) { const n = new FakeNode(3, undefined, '', this); n.data = data; return n; }
}

/** A root element to render into, and the same element typed as the page's. */
export function fakeRoot(): { root: FakeNode; container: HTMLElement } {
  const root = new FakeDocument().createElement('div');
  return { root, container: root as unknown as HTMLElement };
}

/** Lets Preact's scheduled work (effects, state updates) run. */
export const settle = (): Promise<void> => new Promise((done) => setTimeout(done, 0));

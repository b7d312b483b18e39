import { expect, test } from 'vitest';
import { render } from 'preact';
import { TomeCover } from './TomeCover';

// Just enough of a document for Preact to build the tome into: attributes, inline style, listeners, text.
class FakeNode {
  childNodes: FakeNode[] = [];
  parentNode: FakeNode | null = null;
  data = '';
  readonly attributes: { name: string; value: string }[] = [];
  readonly style: Record<string, unknown> = { setProperty() {} };
  private readonly listeners = new Map<string, (e: object) => void>();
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
  remove() {
    if (!this.parentNode) return;
    this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1);
    this.parentNode = null;
  }
  getAttribute(name: string) { return this.attributes.find((a) => a.name === name)?.value ?? null; }
  setAttribute(name: string, value: unknown) {
    this.removeAttribute(name);
    this.attributes.push({ name, value: String(value) });
  }
  removeAttribute(name: string) {
    const at = this.attributes.findIndex((a) => a.name === name);
    if (at >= 0) this.attributes.splice(at, 1);
  }
  addEventListener(type: string, listener: (e: object) => void) { this.listeners.set(type, listener); }
  removeEventListener(type: string) { this.listeners.delete(type); }
  dispatch(type: string) { this.listeners.get(type)?.call(this, { type }); }
  classes() { return (this.getAttribute('class') ?? '').split(/\s+/).filter(Boolean); }
  find(cls: string): FakeNode | undefined {
    if (this.classes().includes(cls)) return this;
    for (const c of this.childNodes) {
      const hit = c.find(cls);
      if (hit) return hit;
    }
    return undefined;
  }
}

class FakeDocument {
  createElementNS(ns: string, tag: string) { return new FakeNode(1, tag, ns, this); }
  createTextNode(data: string) { const n = new FakeNode(3, undefined, '', this); n.data = data; return n; }
}

const settle = () => new Promise((done) => setTimeout(done, 0));

test('the resting tome floats and answers hover; opening stops the float and ignores a second click', async () => {
  const root = new FakeDocument().createElementNS('http://www.w3.org/1999/xhtml', 'div');
  const container = root as unknown as HTMLElement;
  let opened = 0;
  const onOpen = () => void opened++;
  render(<TomeCover onOpen={onOpen} opening={false} />, container);
  const tome = root.find('sv-tome')!;
  const button = root.find('sv-tome-button')!;
  expect(root.find('sv-tome-body')!.classes()).toContain('sv-tome-float');
  expect(button.getAttribute('aria-label')).toBe('Open the tome and enter the Ostmere');
  expect(root.find('sv-visually-hidden')!.textContent.trim()).toBe(
    'The Ostmere field record. Activate to open the tome and enter the world.',
  );
  expect(root.find('sv-tome-caption')!.textContent).toBe('Open it');
  expect(root.find('sv-tome-page-line')!.parentNode!.childNodes).toHaveLength(22);

  button.dispatch('pointerenter');
  await settle();
  expect(tome.classes()).toContain('sv-tome-hover');
  button.dispatch('pointerleave');
  await settle();
  expect(tome.classes()).not.toContain('sv-tome-hover');

  button.dispatch('click');
  expect(opened).toBe(1);
  render(<TomeCover onOpen={onOpen} opening />, container);
  await settle();
  expect(tome.classes()).toContain('sv-tome-opening');
  expect(root.find('sv-tome-body')!.classes()).not.toContain('sv-tome-float');
  button.dispatch('pointerenter');
  button.dispatch('click');
  await settle();
  expect(opened).toBe(1);
  expect(tome.classes()).not.toContain('sv-tome-hover');
  render(null, container);
});

import { expect, test } from 'vitest';
import { render } from 'preact';
import { TomeCover } from './TomeCover';
import { FakeDocument, settle } from '../../tests/support/dom';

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
  // The page block holds its shadow's bitmap beside the lines.
  expect(root.find('sv-tome-page-line')!.parentNode!.childNodes.filter((n) => n.classes().includes('sv-tome-page-line'))).toHaveLength(22);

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

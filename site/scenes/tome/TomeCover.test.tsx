// @vitest-environment happy-dom
import { afterEach, expect, test } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { TomeCover } from './TomeCover';

// Each test's views are taken down after it.
afterEach(cleanup);

test('the resting tome floats and answers hover; opening stops the float and ignores a second click', () => {
  let opened = 0;
  const onOpen = () => void opened++;
  const { container, rerender } = render(<TomeCover onOpen={onOpen} opening={false} />);
  const tome = container.querySelector('.sv-tome')!;
  const body = container.querySelector('.sv-tome-body')!;
  const button = screen.getByRole('button', { name: 'Open the tome and enter the Ostmere' });
  expect(button.classList).toContain('sv-tome-button');
  expect(body.classList).toContain('sv-tome-float');
  expect(button.getAttribute('aria-describedby')).toBe('sv-tome-description');
  expect(document.getElementById('sv-tome-description')!.textContent!.trim()).toBe(
    'The Ostmere field record. Activate to open the tome and enter the world.',
  );
  expect(container.querySelector('.sv-tome-caption')!.textContent).toBe('Open it');
  // The page block holds its shadow's bitmap beside the lines.
  const pageBlock = container.querySelector('.sv-tome-page-line')!.parentElement!;
  expect(pageBlock.querySelectorAll(':scope > .sv-tome-page-line')).toHaveLength(22);

  fireEvent.pointerEnter(button);
  expect(tome.classList).toContain('sv-tome-hover');
  fireEvent.pointerLeave(button);
  expect(tome.classList).not.toContain('sv-tome-hover');

  fireEvent.click(button);
  expect(opened).toBe(1);
  rerender(<TomeCover onOpen={onOpen} opening />);
  expect(tome.classList).toContain('sv-tome-opening');
  expect(body.classList).not.toContain('sv-tome-float');
  fireEvent.pointerEnter(button);
  fireEvent.click(button);
  expect(opened).toBe(1);
  expect(tome.classList).not.toContain('sv-tome-hover');
});

// @vitest-environment happy-dom
import { afterEach, expect, test, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { TomeCover, useBoardRatio } from './TomeCover';

// Each test's views are taken down after it.
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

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

/** A screen whose pixel ratio the test sets, with resolution queries that report leaving the ratio they ask for. */
function fakeScreen(ratio: number) {
  const queries: { media: string; listeners: Set<() => void> }[] = [];
  vi.stubGlobal('devicePixelRatio', ratio);
  vi.spyOn(window, 'matchMedia').mockImplementation((media: string) => {
    const listeners = new Set<() => void>();
    queries.push({ media, listeners });
    return {
      media,
      get matches() { return media === `(resolution: ${window.devicePixelRatio}dppx)`; },
      addEventListener: (_: string, f: () => void) => listeners.add(f),
      removeEventListener: (_: string, f: () => void) => listeners.delete(f),
    } as unknown as MediaQueryList;
  });
  return {
    /** Moves the window to a screen of `next` pixels per CSS pixel: the queries that no longer match say so. */
    moveTo(next: number) {
      const was = window.devicePixelRatio;
      vi.stubGlobal('devicePixelRatio', next);
      for (const q of queries) if (q.media === `(resolution: ${was}dppx)`) for (const f of [...q.listeners]) f();
    },
    listening: () => queries.filter((q) => q.listeners.size > 0).map((q) => q.media),
  };
}

function Ratio() {
  return <output>{useBoardRatio()}</output>;
}

test('the board ratio follows the screen\'s pixel ratio, up to two, and listens only for leaving the present one', () => {
  const screenNow = fakeScreen(1);
  const { container, unmount } = render(<Ratio />);
  const shown = () => Number(container.querySelector('output')!.textContent);
  expect(shown()).toBe(1);
  for (const [ratio, board] of [[2, 2], [1.5, 1.5], [3, 2], [1, 1]]) {
    act(() => screenNow.moveTo(ratio));
    expect(shown()).toBe(board);
    expect(screenNow.listening()).toEqual([`(resolution: ${ratio}dppx)`]);
  }
  act(() => unmount());
  expect(screenNow.listening()).toEqual([]);
});

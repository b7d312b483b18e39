// @vitest-environment happy-dom
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { act, cleanup, render } from '@testing-library/preact';
import { useAfterFirstFrame } from './Expedition';

// Each test's views are taken down after it.
afterEach(cleanup);

// Animation frames and timers run only when the test moves the clock, to stand between a render and the screen.
beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function Probe({ waiting }: { waiting: boolean }) {
  return <span>{useAfterFirstFrame(waiting) ? 'after' : 'before'}</span>;
}

test('turns true only once a frame has passed while waiting, and stays true', () => {
  const { container, rerender } = render(<Probe waiting={false} />);
  expect(vi.getTimerCount()).toBe(0);
  act(() => void vi.advanceTimersByTime(100));
  expect(container.textContent).toBe('before');

  rerender(<Probe waiting />);
  expect(vi.getTimerCount()).toBe(1);
  expect(container.textContent).toBe('before');
  // The frame only sets a timer, so that the change comes after the frame has been shown.
  act(() => void vi.advanceTimersToNextFrame());
  expect(container.textContent).toBe('before');
  act(() => void vi.runOnlyPendingTimers());
  expect(container.textContent).toBe('after');
  expect(vi.getTimerCount()).toBe(0);

  rerender(<Probe waiting={false} />);
  act(() => void vi.advanceTimersByTime(100));
  expect(container.textContent).toBe('after');
  expect(vi.getTimerCount()).toBe(0);
});

test.each([
  { gone: 'before its frame', frames: 0 },
  { gone: 'between its frame and its timer', frames: 1 },
])('a view gone $gone leaves nothing asked for', ({ frames }) => {
  const { container, unmount } = render(<Probe waiting />);
  expect(vi.getTimerCount()).toBe(1);
  for (let i = 0; i < frames; i++) act(() => void vi.advanceTimersToNextFrame());
  expect(vi.getTimerCount()).toBe(1);
  act(() => unmount());
  expect(vi.getTimerCount()).toBe(0);
  expect(container.textContent).toBe('');
});

import { afterEach, expect, test, vi } from 'vitest';
import { render } from 'preact';
import { useAfterFirstFrame } from './Expedition';
import { fakeRoot, settle } from '../tests/support/dom';

// Animation frames run only when the test says so, to stand between a render and the screen. Without
// frames at its start the view library runs its effects after a short timer, which `effects` waits for.
const frames = new Map<number, FrameRequestCallback>();
let nextFrame = 1;
vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => { frames.set(nextFrame, cb); return nextFrame++; });
vi.stubGlobal('cancelAnimationFrame', (id: number) => frames.delete(id));
const runFrames = () => {
  const due = [...frames.values()];
  frames.clear();
  due.forEach((cb) => cb(0));
};
afterEach(() => frames.clear());
const effects = () => new Promise((done) => setTimeout(done, 50));

function Probe({ waiting }: { waiting: boolean }) {
  return <span>{useAfterFirstFrame(waiting) ? 'after' : 'before'}</span>;
}

test('turns true only once a frame has passed while waiting, and stays true', async () => {
  const { root, container } = fakeRoot();
  render(<Probe waiting={false} />, container);
  await effects();
  runFrames();
  await settle();
  expect(root.textContent).toBe('before');

  render(<Probe waiting />, container);
  await effects();
  expect(frames.size).toBe(1);
  expect(root.textContent).toBe('before');
  runFrames();
  expect(root.textContent).toBe('before');
  await settle();
  await settle();
  expect(root.textContent).toBe('after');

  render(<Probe waiting={false} />, container);
  await effects();
  expect(root.textContent).toBe('after');
  render(null, container);
});

test('a view gone before its frame leaves no frame asked for', async () => {
  const { container } = fakeRoot();
  render(<Probe waiting />, container);
  await effects();
  expect(frames.size).toBe(1);
  render(null, container);
  await effects();
  expect(frames.size).toBe(0);
});

// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import { watchPointer } from '../../lib/pointer-seen';
import { listenPointer } from './pointer';

const pointer = (type: string, x = 0, y = 0) => new PointerEvent(type, { clientX: x, clientY: y, bubbles: true });

describe('a cursor that starts listening late', () => {
  it('begins where the pointer was last seen, and not once the pointer has left the window', () => {
    watchPointer(window);
    watchPointer(window); // a second call watches nothing twice

    const before = vi.fn();
    listenPointer({ move: before, leave: () => {} })();
    expect(before).not.toHaveBeenCalled();

    window.dispatchEvent(pointer('pointermove', 40, 30));
    document.body.dispatchEvent(pointer('pointerdown', 120, 90));
    const late = vi.fn();
    const stop = listenPointer({ move: late, leave: () => {} });
    expect(late.mock.calls).toEqual([[120, 90]]);
    window.dispatchEvent(pointer('pointermove', 121, 91));
    expect(late.mock.calls).toEqual([[120, 90], [121, 91]]);
    stop();

    document.documentElement.dispatchEvent(new PointerEvent('pointerleave'));
    const afterLeaving = vi.fn();
    listenPointer({ move: afterLeaving, leave: () => {} })();
    expect(afterLeaving).not.toHaveBeenCalled();
  });
});

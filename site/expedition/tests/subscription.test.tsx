// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/preact';
import { useExternalValue } from '../../lib/value';
import { createScrollStore } from '../store';
import { createAdapters } from '../adapters';
import { testWindow } from '../../tests/support/page';

// Each test's views are taken down after it.
afterEach(cleanup);

describe('views following the store', () => {
  it('draw again exactly when the record is replaced', () => {
    const win = testWindow();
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
    const { container, unmount } = render(<div><Scroll /><Holdings /></div>);
    expect(draws).toEqual({ scroll: 1, holdings: 1 });

    act(() => store.actions.recordDiscovery('d-watchtower'));
    expect(draws).toEqual({ scroll: 2, holdings: 2 });
    expect(container.textContent).toBe('d-watchtower');

    act(() => store.actions.recordDiscovery('d-watchtower'));
    expect(draws).toEqual({ scroll: 2, holdings: 2 });

    act(() => { for (const id of ['piece-rb-1', 'piece-rb-2', 'piece-rb-3']) store.takePiece(id); });
    expect(container.textContent).toBe('d-watchtowerart-rebirth');
    const before = { ...draws };

    // A view that has gone away is no longer subscribed.
    act(() => unmount());
    act(() => store.actions.stepWormhole());
    expect(draws).toEqual(before);
  });
});

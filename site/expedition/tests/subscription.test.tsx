import { describe, expect, it } from 'vitest';
import { render } from 'preact';
import { useExternalValue } from '../../lib/value';
import { createScrollStore } from '../store';
import { createAdapters } from '../adapters';
import { FakeWindow } from '../../tests/support/browser';
import { FakeDocument, settle } from '../../tests/support/dom';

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

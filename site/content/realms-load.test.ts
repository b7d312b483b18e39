import { afterEach, expect, it, vi } from 'vitest';

afterEach(() => {
  vi.doUnmock('../../world/data/content.json');
  vi.resetModules();
});

it('refuses to serve any catalogue from a defective content file', async () => {
  vi.resetModules();
  vi.doMock('../../world/data/content.json', () => ({ default: { artists: [], realms: {} } }));
  await expect(import('./realms')).rejects.toThrow(/^\[content\] content#realms: expected an array$/);
});

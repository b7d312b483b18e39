// Takes down what a test rendered into the DOM, in the files that run with one (`@vitest-environment`).
import { afterEach } from 'vitest';

afterEach(async () => {
  if (typeof document === 'undefined') return;
  const { cleanup } = await import('@testing-library/preact');
  cleanup();
});

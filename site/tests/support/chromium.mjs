// The one way our scripts and browser tests start Chromium: Debian's build (or OSTMERE_CHROMIUM), headless,
// with the flags that keep it quiet and steady on a loaded machine without a GPU.
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.OSTMERE_CHROMIUM ?? '/usr/bin/chromium';

export const chromiumArgs = Object.freeze([
  '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run',
]);

/**
 * Launches Chromium with our flags; `args` add to them. Playwright gives every launch a fresh, temporary
 * profile.
 * @param {import('playwright-core').LaunchOptions} [options]
 */
export function launchChromium(options = {}) {
  return chromium.launch({ headless: true, ...options, executablePath: chromiumPath, args: [...chromiumArgs, ...(options.args ?? [])] });
}

// What the Node scripts' page callbacks (page.evaluate, waitForFunction) may assume of the pages they drive,
// for the checked-JavaScript pass over the scripts (tsconfig.scripts.json) only.
export {};

declare global {
  interface Window {
    /** The names the page offers its checks (`__svStore`, `__svPerf`, `__HOST__`) and that the scripts hang
     * on it for themselves to read back (`__bench`, `__frames`, …). */
    [name: `__${string}`]: any;
    /** WebKitGTK's message handlers, in the desktop drivers. */
    webkit?: any;
    /** axe-core, once a browser test has injected it. */
    axe?: typeof import('axe-core');
  }
  // Every element the scripts look up is one of the page's HTML or SVG elements, which carry both.
  interface Element {
    readonly style: CSSStyleDeclaration;
    readonly dataset: DOMStringMap;
  }
  // The marks and measures the page records carry their detail.
  interface PerformanceEntry {
    readonly detail?: any;
  }
}

// The archive page: the scroll's holdings, read through this context's store, with the cards' stitching
// drawn once the engine has loaded.
// The shared looks come first, so every page's own rules follow them.
import '../styles/site.css';
import { render } from 'preact';
import { contentArtifacts, pageRealms } from '../content/realms';
import { installLinkCapture } from '../expedition/adapters';
import { scrollStore } from '../expedition/store';
import { ArchivePage } from './archive/ArchiveView';
import { recordedFindings } from './archive/holdings';
import { stitchWhenNeeded } from './archive/stitching';
import '../styles/archive.css';

// The first page of its context loads the stored copy (and, on the desktop, the host's); the performers'
// links leave through the system browser there.
scrollStore.start();
installLinkCapture();

render(<ArchivePage realms={pageRealms} artifacts={contentArtifacts} />, document.getElementById('sv-root')!);

// The cards are readable without their stitching, so the engine is fetched only once there is a card to
// stitch and the page has painted: a fresh visitor never downloads it. An engine that does not load
// leaves the cards as they are.
stitchWhenNeeded({
  hasCards: () => recordedFindings(scrollStore.current().discoveryIds).length > 0,
  subscribe: scrollStore.subscribe,
  load: () => import('../engine').then(({ engine }) => engine()),
  // For the browser tests and the benchmarks: where the stitching stands.
  note: (state) => { document.documentElement.dataset.svStitching = state; },
});

// The archive page: the scroll's holdings, read through this context's store, with the cards' stitching
// drawn once the engine has loaded.
import { render } from 'preact';
import { contentArtifacts, pageRealms } from '../content/realms';
import { engine } from '../engine';
import { installLinkCapture } from '../expedition/adapters';
import { scrollStore } from '../expedition/store';
import { ArchivePage } from './archive/ArchiveView';
import { engineStitching, provideStitching } from './archive/stitching';
import '../styles/site.css';
import '../styles/archive.css';

// The first page of its context loads the stored copy (and, on the desktop, the host's); the performers'
// links leave through the system browser there.
scrollStore.start();
installLinkCapture();

// The cards are readable without their stitching; an engine that does not load leaves them so.
engine().then((loaded) => provideStitching(engineStitching(loaded)), () => {});

render(<ArchivePage realms={pageRealms} artifacts={contentArtifacts} />, document.getElementById('sv-root')!);

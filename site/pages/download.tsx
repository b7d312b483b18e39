// The download page. It keeps no scroll; the only script beyond drawing the sheet is the site's ordinary
// handling of outside links in the desktop window.
// The shared looks come first, so every page's own rules follow them.
import '../styles/site.css';
import { render } from 'preact';
import { installLinkCapture } from '../expedition/adapters';
import { DownloadPage } from './download/DownloadPage';
import '../styles/download.css';

installLinkCapture();
render(<DownloadPage />, document.getElementById('sv-root')!);

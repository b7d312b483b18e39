// The download page. It keeps no scroll; the only script beyond drawing the sheet is the site's ordinary
// handling of outside links in the desktop window.
import { render } from 'preact';
import { installLinkCapture } from '../expedition/adapters';
import { DownloadPage } from './download/DownloadPage';
import '../styles/site.css';
import '../styles/download.css';

installLinkCapture();
render(<DownloadPage />, document.getElementById('sv-root')!);

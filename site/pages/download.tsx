// The download page; it will describe the desktop edition.
import { render } from 'preact';
import '../styles/site.css';

render(
  <main class="sv-paper sv-status">
    <h1>Ostmere for Windows</h1>
    <p><a class="sv-link" href="/">Back to the world</a></p>
  </main>,
  document.getElementById('sv-root')!,
);

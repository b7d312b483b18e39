// The archive page; it will list everything the scroll holds.
import { render } from 'preact';
import '../styles/site.css';

render(
  <main class="sv-paper sv-status">
    <h1>The Archive</h1>
    <p><a class="sv-link" href="/">Back to the world</a></p>
  </main>,
  document.getElementById('sv-root')!,
);

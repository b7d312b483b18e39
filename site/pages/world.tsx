// The world page: for now it shows that the site runs and in which edition.
import { render } from 'preact';
import '../styles/site.css';

function World() {
  const desktop = typeof window !== 'undefined' && '__HOST__' in window;
  return (
    <main class="sv-paper sv-status">
      <h1>Ostmere</h1>
      <p data-sv-edition={desktop ? 'desktop' : 'web'}>
        The world is running {desktop ? 'on the desktop.' : 'on the web.'}
      </p>
      <p>
        <a class="sv-link" href="/archive">The Archive</a> · <a class="sv-link" href="/download">Download for Windows</a>
      </p>
    </main>
  );
}

render(<World />, document.getElementById('sv-root')!);

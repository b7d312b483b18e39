// The download page: the desktop edition's two builds and the notes that explain it. A still sheet: no
// state, no scroll, nothing moves but the hover colours.
import { downloadLabel, downloads, marginalia, sheet, type DownloadEntry, type Run } from './sheet';

function DownArrow({ arrow }: { arrow: DownloadEntry['arrow'] }) {
  return (
    <svg
      class="sv-dl-arrow"
      width="16"
      height="20"
      viewBox="0 0 24 34"
      fill="none"
      stroke="currentColor"
      stroke-width="1.6"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d={arrow.shaft} />
      <path d={arrow.head} />
    </svg>
  );
}

function Download({ entry }: { entry: DownloadEntry }) {
  const titleId = `sv-dl-${entry.id}-title`;
  return (
    <section id={entry.id} class="sv-dl-entry" aria-labelledby={titleId}>
      <span class="sv-dl-number" aria-hidden="true">{entry.number}</span>
      <div class="sv-dl-text">
        <h3 id={titleId} class="sv-dl-title">{entry.title}</h3>
        <p class="sv-dl-short">{entry.shortLine}</p>
        <p class="sv-dl-description">{entry.description}</p>
        <p class="sv-dl-file">
          <span class="sv-dl-file-name">{entry.file}</span>
          <span aria-hidden="true">{' · '}</span>
          <span>{entry.size}</span>
        </p>
      </div>
      <div class="sv-dl-action">
        <a class="sv-dl-button" href={entry.href} download={entry.file}>
          <DownArrow arrow={entry.arrow} />
          <span aria-hidden="true">Download</span>
          <span class="sv-visually-hidden">{downloadLabel(entry)}</span>
        </a>
      </div>
    </section>
  );
}

function Text({ runs }: { runs: readonly Run[] }) {
  return <>{runs.map((run) => (typeof run === 'string' ? run : <em>{run.em}</em>))}</>;
}

export function DownloadPage() {
  return (
    <main class="sv-dl sv-paper sv-grain-over">
      <div class="sv-dl-sheet">
        <header class="sv-dl-header">
          <p class="sv-dl-kicker">{sheet.kicker}</p>
          <h1 class="sv-dl-heading">{sheet.title}</h1>
          <p class="sv-dl-lede">{sheet.lede}</p>
          <p class="sv-dl-version">{sheet.version}</p>
          <p class="sv-dl-back">
            <a class="sv-link" href="/">{sheet.back}</a>
          </p>
        </header>

        <section class="sv-dl-downloads" aria-labelledby="sv-dl-downloads-heading">
          <h2 id="sv-dl-downloads-heading" class="sv-visually-hidden">{sheet.downloadsHeading}</h2>
          {downloads.map((entry) => <Download key={entry.id} entry={entry} />)}
        </section>

        <section class="sv-dl-marginalia" aria-labelledby="sv-dl-marginalia-heading">
          <h2 id="sv-dl-marginalia-heading" class="sv-dl-marginalia-heading">{sheet.marginaliaHeading}</h2>
          <dl class="sv-dl-notes">
            {marginalia.map((note) => (
              <div key={note.term} class="sv-dl-note">
                <dt>{note.term}</dt>
                <dd><Text runs={note.text} /></dd>
              </div>
            ))}
          </dl>
        </section>

        <footer class="sv-dl-end">{sheet.end}</footer>
      </div>
    </main>
  );
}

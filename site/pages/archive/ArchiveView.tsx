// The archive: the player's holdings as a printed record on paper, and the copies of the scroll: the one
// place outside the world that may replace the record, and only when the player says so.
import type { ComponentChildren, VNode } from 'preact';
import { useMemo } from 'preact/hooks';
import { findingById, recordNumber, type Finding } from '../../content/findings';
import { DEFAULT_ACCENT, realmAccents, sortLinks, type PageRealm } from '../../content/realms';
import { artifactProgress, readScroll, type Scroll } from '../../expedition/store';
import {
  cardLie, enteredRealms, performersMet, recordedFindings, type MetPerformer, type TrayArtifact,
} from './holdings';
import { useStitching, type Stitching } from './stitching';
import { ScrollCopy } from './ScrollCopy';
import { palette } from '../../content/palette';

export interface ArchiveLists {
  readonly recorded: readonly Finding[];
  readonly met: readonly MetPerformer[];
  readonly entered: ReadonlySet<string>;
}

export interface ArchiveViewProps {
  readonly realms: readonly PageRealm[];
  readonly artifacts: readonly TrayArtifact[];
  readonly scroll: Scroll;
  readonly lists: ArchiveLists;
  /** Null until the engine has loaded: the cards are drawn without their stitching until then. */
  readonly stitching: Stitching | null;
  /** Drawn after the trays: the copies of the scroll, which only the live page offers. */
  readonly copies?: ComponentChildren;
}

/** The three lists of one scroll, each recomputed only when the field it reads is replaced. */
function useLists(scroll: Scroll, realms: readonly PageRealm[]): ArchiveLists {
  const recorded = useMemo(() => recordedFindings(scroll.discoveryIds), [scroll.discoveryIds]);
  const met = useMemo(() => performersMet(realms, scroll.metArtists), [realms, scroll.metArtists]);
  const entered = useMemo(() => enteredRealms(scroll.discoveredRealms), [scroll.discoveredRealms]);
  return { recorded, met, entered };
}

/** The page: follows the store and the engine, and draws again when either changes. */
export function ArchivePage(props: { realms: readonly PageRealm[]; artifacts: readonly TrayArtifact[] }): VNode {
  const scroll = readScroll();
  const lists = useLists(scroll, props.realms);
  const stitching = useStitching();
  const copies = <ScrollCopy realmCount={props.realms.length} current={scroll} />;
  return archiveView({ ...props, scroll, lists, stitching, copies });
}

const accentOf = (slug: string): string => realmAccents[slug] ?? DEFAULT_ACCENT;

function section(
  title: string,
  note: string,
  empty: string | null,
  body: () => ComponentChildren,
): VNode {
  return (
    <section class="sv-archive-section" aria-label={title}>
      <div class="sv-archive-heading">
        <h2 class="sv-archive-title">{title}</h2>
        <span class="sv-archive-note">{note}</span>
      </div>
      {empty === null ? body() : <p class="sv-archive-empty">{empty}</p>}
    </section>
  );
}

function findingCard(finding: Finding, index: number, stitching: Stitching | null): VNode {
  const lie = cardLie(finding.id, index);
  const stitch = stitching?.(lie.seed) ?? null;
  return (
    <li
      key={`${finding.id}`}
      class="sv-archive-card"
      style={{
        marginTop: `${lie.extraTop}px`,
        transform: `rotate(${lie.rotation}deg)`,
        boxShadow: `0 ${lie.shadowOffset}px ${lie.shadowBlur}px rgba(20, 18, 16, 0.2)`,
        zIndex: lie.stacking,
      }}
    >
      <span class="sv-archive-hidden">{`Finding ${index + 1}`}</span>
      {stitch && (
        <svg class="sv-archive-stitch" viewBox="0 0 12 200" preserveAspectRatio="none" aria-hidden="true">
          <path d={stitch} fill="none" stroke={palette.ink} stroke-width="1" stroke-opacity="0.3" />
        </svg>
      )}
      <svg class="sv-archive-pin" viewBox="-8 -8 16 16" aria-hidden="true">
        <circle r="4.4" fill={palette.accent} opacity="0.82" />
        <circle cx="-1.2" cy="-1.2" r="1.6" fill={palette.card} opacity="0.6" />
      </svg>
      <p class="sv-archive-record">{recordNumber(finding.id)}</p>
      <h3 class="sv-archive-name">{finding.name}</h3>
      <p class="sv-archive-card-note">{finding.note}</p>
      {finding.unexplained === true && <p class="sv-archive-unexplained">No explanation recorded.</p>}
    </li>
  );
}

function performerRow({ artist, realm }: MetPerformer): VNode {
  return (
    <li key={artist.slug} class="sv-archive-performer">
      <div class="sv-archive-performer-who">
        <p class="sv-archive-performer-name">{artist.displayName}</p>
        {artist.archetype !== null && (
          <p class="sv-archive-archetype" style={{ color: accentOf(realm.slug) }}>{artist.archetype}</p>
        )}
      </div>
      <div class="sv-archive-links">
        {sortLinks(artist).map((link, i) => (
          <a key={i} class="sv-link sv-archive-link" href={link.url} target="_blank" rel="noopener noreferrer">
            {link.label}
          </a>
        ))}
      </div>
    </li>
  );
}

function territoryRow(realm: PageRealm, entered: boolean): VNode {
  return (
    <li key={realm.slug} class="sv-archive-territory">
      {entered ? (
        <span class="sv-archive-territory-name">{realm.name}</span>
      ) : (
        <span class="sv-archive-territory-name sv-archive-unknown">· · · · · · · ·</span>
      )}
      {entered ? (
        <span class="sv-archive-keeper" style={{ color: accentOf(realm.slug) }}>{realm.artists[0]?.displayName ?? ''}</span>
      ) : (
        <span class="sv-archive-keeper sv-archive-unentered">unentered</span>
      )}
    </li>
  );
}

function tray(artifact: TrayArtifact, scroll: Scroll): VNode {
  const { held, required } = artifactProgress(scroll, artifact);
  const slots = Math.max(0, required);
  return (
    <li key={artifact.artifactId} class="sv-archive-tray">
      <div class="sv-archive-tray-head">
        <span class="sv-archive-tray-name">{artifact.name}</span>
        <span class="sv-archive-tray-count">{`${held}/${required}`}</span>
      </div>
      <div class="sv-archive-slots" style={{ gridTemplateColumns: `repeat(${slots}, minmax(0, 1fr))` }}>
        {Array.from({ length: slots }, (_, i) => (
          <span key={i} class={i < held ? 'sv-archive-slot sv-archive-slot-held' : 'sv-archive-slot'} />
        ))}
      </div>
    </li>
  );
}

/** The whole page for one scroll; no hooks, so it can be drawn and read anywhere. */
export function archiveView({ realms, artifacts, scroll, lists, stitching, copies }: ArchiveViewProps): VNode {
  const { recorded, met, entered } = lists;
  const enteredCount = realms.filter((r) => entered.has(r.slug)).length;
  return (
    <main class="sv-archive">
      <div class="sv-archive-inner">
        <header class="sv-archive-header">
          <p class="sv-archive-kicker">Ostmere · holdings</p>
          <h1 class="sv-archive-headline">The Archive</h1>
          <p class="sv-archive-lede">
            What has been walked to, looked at and written down. Nothing appears here that was not found in the world.
          </p>
          <p class="sv-archive-return">
            <a class="sv-link" href="/">← Return to the plate</a>
          </p>
        </header>

        {section(
          'Findings',
          `${recorded.length} of ${findingById.size}`,
          recorded.length === 0 ? 'Nothing recorded yet. Walk the plate and examine what you come across.' : null,
          () => <ol class="sv-archive-cards">{recorded.map((f, i) => findingCard(f, i, stitching))}</ol>,
        )}

        {section(
          'Catalogue',
          `${met.length} of ${realms.length}`,
          met.length === 0 ? 'No keepers met. Enter a territory and its resident is catalogued.' : null,
          () => <ul class="sv-archive-catalogue">{met.map(performerRow)}</ul>,
        )}

        {section(
          'Territories',
          `${enteredCount} of ${realms.length} entered`,
          null,
          () => <ul class="sv-archive-territories">{realms.map((r) => territoryRow(r, entered.has(r.slug)))}</ul>,
        )}

        {section(
          'Trays',
          artifacts.length === 0 ? 'none issued' : `${artifacts.length}`,
          artifacts.length === 0
            ? 'No artifacts have been issued into the world yet. When they are, their pieces are laid out here and a tray completes only when every piece is held.'
            : null,
          () => <ul class="sv-archive-trays">{artifacts.map((a) => tray(a, scroll))}</ul>,
        )}

        {copies}
      </div>
    </main>
  );
}

// The Scroll: the player's record, unrolled from the right edge over any scene. It reads everything from the
// store and the catalogues on every change and keeps nothing of its own but whether it is open.
import { focusScene } from '../walkable/focus';
import { Fragment, type ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { ArtistLink } from '../content/realms';
import { innerStageRecord } from '../content/inner-stages';
import type { JournalProps } from '../expedition/scene-slots';
import { markTransition } from '../expedition/performance/perf';
import { scrollStore, type ScrollStore } from '../expedition/store';
import { useExternalValue } from '../lib/value';
import { Buckets, Picture } from './card-kit';
import { pairShift, requestJournalDrawings, useJournalDrawings, type JournalDrawings } from './journal-drawings';
import {
  hiddenName, journalModel, journalTexts, missingPiece,
  type ArtifactRow, type BroughtBlock, type JournalModel, type ModelOptions, type PairRow, type Performer,
} from './journal-model';
import { palette } from '../content/palette';
import '../styles/scroll-journal.css';

export const scrollInk = palette.text;
export const scrollPaper = palette.paper;
const textInk = palette.ink;
const panelId = 'sv-scroll-panel';

export interface JournalViewProps extends JournalProps {
  /** The store to follow; the page's own unless a test hands in another. */
  store?: ScrollStore;
  /** Asked before blanking; the system confirmation unless a test hands in another. */
  confirm?: (text: string) => boolean;
  stageRecord?: ModelOptions['stageRecord'];
}

/** The accent at an opacity, for edges that carry it faintly. */
export function accentAt(accent: string, alpha: number): string {
  const m = /^#([0-9a-f]{6})$/i.exec(accent);
  if (!m) return accent;
  const n = parseInt(m[1], 16);
  return `rgba(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255}, ${Number(alpha.toFixed(4))})`;
}

function systemConfirm(text: string): boolean {
  const ask = (globalThis as { confirm?: (t: string) => boolean }).confirm;
  return typeof ask === 'function' ? ask(text) : false;
}

export function Journal({ realms, accent, onJump, onMap, onOpenChange, store = scrollStore, confirm = systemConfirm, stageRecord = innerStageRecord }: JournalViewProps) {
  const [open, setOpen] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  const middle = useRef<HTMLDivElement>(null);
  const handle = useRef<HTMLButtonElement>(null);
  const scroll = useExternalValue(store.subscribe, store.read);
  const held = useExternalValue(store.subscribe, store.holdings);
  const model = useMemo(() => journalModel(scroll, held, realms, { stageRecord }), [scroll, held, realms, stageRecord]);
  const drawings = useJournalDrawings();

  const report = useRef(onOpenChange);
  report.current = onOpenChange;
  const reported = useRef(false);
  useEffect(() => {
    // The first draw is no change; after it, every change of `open` is reported once.
    if (!reported.current) {
      reported.current = true;
      return;
    }
    report.current(open);
  }, [open]);
  useEffect(() => () => report.current(false), []);

  // In the commit that opens it, so that an Escape pressed the moment it shows rolls it up instead of
  // leaving the scene beneath, and gone in the commit that closes it.
  // While open its scrolling body takes focus, and keys inside the scroll are its own (the walker stands
  // still; arrows and Page Down scroll the entries); rolled up, focus goes back to the scene.
  useLayoutEffect(() => {
    if (!open) return;
    requestJournalDrawings();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' && event.key !== 'Esc') return;
      // The scene underneath would take Escape as leaving it; here it only rolls the scroll up.
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
    };
    window.addEventListener('keydown', onKey, true);
    const body = middle.current;
    const doc = panel.current?.ownerDocument;
    if (body && doc && !holds(panel.current, doc.activeElement)) body.focus?.({ preventScroll: true });
    return () => {
      window.removeEventListener('keydown', onKey, true);
      const now = doc?.activeElement;
      if (doc && (!now || now === doc.body || holds(panel.current, now) || now === handle.current)) focusScene();
    };
  }, [open]);

  const close = () => setOpen(false);
  const toggle = () => {
    if (!open) markTransition('open scroll');
    setOpen(!open);
  };

  return (
    <>
      <button
        ref={handle}
        type="button"
        class="sv-scroll-handle"
        aria-label={open ? 'Roll up the Scroll' : 'Unroll the Scroll'}
        aria-expanded={open ? 'true' : 'false'}
        aria-controls={panelId}
        onClick={toggle}
      >
        <HandlePicture holding={model.holding} accent={accent} />
      </button>
      <div class={`sv-scroll-dim${open ? ' sv-scroll-dim-open' : ''}`} aria-hidden="true" onClick={open ? close : undefined} />
      <div
        ref={panel}
        id={panelId}
        class={`sv-scroll-panel${open ? ' sv-scroll-open' : ''}`}
        role="region"
        aria-label="The Scroll"
        aria-hidden={open ? undefined : 'true'}
        // Rolled up, nothing inside may take focus either.
        inert={!open}
        data-sv-holds-keys={open ? '' : undefined}
      >
        <Rod place="top" />
        <div class="sv-scroll-body">
          <div class="sv-scroll-head">
            <h2 class="sv-scroll-title">THE SCROLL</h2>
            <button type="button" class="sv-scroll-button" onClick={close}>Roll up</button>
          </div>
          <div class="sv-scroll-middle" ref={middle} tabIndex={0}>
            <Sections model={model} accent={accent} drawings={drawings} onRealm={(slug) => { onJump(slug); close(); }} />
          </div>
          <div class="sv-scroll-foot">
            <button type="button" class="sv-scroll-button" onClick={() => { onMap(); close(); }}>The map</button>
            <button type="button" class="sv-scroll-button" onClick={() => { if (confirm(journalTexts.blankConfirm)) store.actions.reset(); }}>Blank it</button>
          </div>
        </div>
        <Rod place="bottom" />
      </div>
    </>
  );
}

export function HandlePicture({ holding, accent }: { holding: boolean; accent: string }) {
  return (
    <svg class="sv-scroll-handle-picture" width="36" height="104" viewBox="0 0 36 104" aria-hidden="true">
      <defs>
        <filter id="sv-scroll-handle-rough">
          <feTurbulence type="fractalNoise" baseFrequency="0.06" numOctaves="2" seed="5" result="noise" />
          <feDisplacementMap in="SourceGraphic" in2="noise" scale="1.3" xChannelSelector="R" yChannelSelector="G" />
        </filter>
      </defs>
      <g filter="url(#sv-scroll-handle-rough)" stroke={scrollInk} stroke-linecap="round">
        <rect x="8" y="6" width="20" height="92" rx="10" fill={scrollPaper} stroke-width="1.8" />
        <line x1="8" y1="17" x2="28" y2="17" stroke-width="1.3" />
        <line x1="8" y1="87" x2="28" y2="87" stroke-width="1.3" />
        {[34, 42, 50, 58].map((y, i) => (
          <line key={y} x1="13" y1={y} x2={i === 2 ? 21 : 23} y2={y} stroke-width="0.7" stroke-opacity="0.55" />
        ))}
        {holding ? <circle class="sv-scroll-handle-dot" cx="18" cy="70" r="2.8" fill={accent} stroke="none" /> : null}
      </g>
    </svg>
  );
}

function Rod({ place }: { place: 'top' | 'bottom' }) {
  const filter = `sv-scroll-rod-rough-${place}`;
  return (
    <svg class="sv-scroll-rod" width="100%" height="20" viewBox="0 0 400 20" preserveAspectRatio="none" aria-hidden="true">
      <defs>
        <filter id={filter}>
          <feTurbulence type="fractalNoise" baseFrequency="0.05" numOctaves="2" seed="9" result="noise" />
          <feDisplacementMap in="SourceGraphic" in2="noise" scale="1.1" xChannelSelector="R" yChannelSelector="G" />
        </filter>
      </defs>
      <g filter={`url(#${filter})`} stroke={scrollInk} stroke-linecap="round">
        <rect x="6" y="4" width="388" height="12" rx="6" fill={scrollPaper} stroke-width="1.6" />
        <line x1="22" y1="4" x2="22" y2="16" stroke-width="1.1" />
        <line x1="378" y1="4" x2="378" y2="16" stroke-width="1.1" />
        {[80, 150, 220, 300].map((x) => (
          <line key={x} x1={x} y1="7" x2={x + 26} y2="7" stroke-width="0.5" stroke-opacity="0.4" />
        ))}
      </g>
    </svg>
  );
}

function Section({ title, note, children }: { title: string; note: string; children: ComponentChildren }) {
  return (
    <section class="sv-scroll-section" aria-label={title}>
      <div class="sv-scroll-heading">
        <h3 class="sv-scroll-section-title">{title}</h3>
        <span class="sv-scroll-note">{note}</span>
      </div>
      {children}
    </section>
  );
}

const Empty = ({ text }: { text: string }) => <p class="sv-scroll-empty">{text}</p>;

function Links({ links }: { links: readonly ArtistLink[] }) {
  if (links.length === 0) return null;
  return (
    <p class="sv-scroll-links">
      {links.map((l) => (
        <a key={l.url} class="sv-scroll-link" href={l.url} target="_blank" rel="noreferrer">{l.label}</a>
      ))}
    </p>
  );
}

interface SectionsProps {
  model: JournalModel;
  accent: string;
  drawings: JournalDrawings | null;
  onRealm: (slug: string) => void;
}

export function Sections({ model, accent, drawings, onRealm }: SectionsProps) {
  const inAccent = { color: accent };
  return (
    <>
      <Section title="Realms" note={model.realms.note}>
        <ul class="sv-scroll-list">
          {model.realms.rows.map((r) => (
            <li key={r.slug}>
              {r.entered ? (
                <button type="button" class="sv-scroll-realm" onClick={() => onRealm(r.slug)}>
                  <span class="sv-scroll-realm-name">{r.name}</span>
                  <span class="sv-scroll-realm-performer" style={{ color: r.themeAccent }}>{r.performer}</span>
                </button>
              ) : (
                <button type="button" class="sv-scroll-realm sv-scroll-realm-hidden" disabled>
                  <span class="sv-scroll-dots">{hiddenName}</span>
                  <span class="sv-scroll-unfound">unfound</span>
                </button>
              )}
            </li>
          ))}
        </ul>
      </Section>

      <Section title="Carried" note={model.carried.note}>
        {model.carried.rows.length === 0 ? <Empty text={journalTexts.carriedEmpty} /> : (
          <ul class="sv-scroll-list">
            {model.carried.rows.map((row) => (
              <li key={row.piece.id} class="sv-scroll-carried">
                <Picture size={44} half={24} buckets={drawings?.piece(row.piece)} />
                <div class="sv-scroll-text">
                  <p class="sv-scroll-piece-name">{row.piece.name}</p>
                  <p class="sv-scroll-small-caps">
                    {row.artifact.name}
                    {row.word ? <> · cut with “<span style={inAccent}>{row.word}</span>”</> : null}
                  </p>
                  <p class="sv-scroll-hint">{row.piece.hint}</p>
                  {row.against ? <p class="sv-scroll-against">{row.against}</p> : null}
                </div>
              </li>
            ))}
          </ul>
        )}
      </Section>

      <Section title="Artifacts" note={model.artifacts.note}>
        {model.artifacts.rows.length === 0 ? <Empty text={journalTexts.artifactsEmpty} /> : (
          <ul class="sv-scroll-list">
            {model.artifacts.rows.map((row) => <ArtifactEntry key={row.artifact.id} row={row} accent={accent} drawings={drawings} />)}
          </ul>
        )}
      </Section>

      {model.together ? (
        <Section title="Lying together" note={model.together.note}>
          <ul class="sv-scroll-list">
            {model.together.rows.map((row) => <PairEntry key={row.key.id} row={row} accent={accent} drawings={drawings} />)}
          </ul>
        </Section>
      ) : null}

      <Section title="Keys" note={model.keys.note}>
        <p class="sv-scroll-line">{journalTexts.keysLine}</p>
        <ul class="sv-scroll-list">
          {model.keys.rows.map((row) => (
            <li key={row.key.id} class="sv-scroll-pair-row">
              {row.kind === 'made' ? (
                <><span class="sv-scroll-key-made">{row.name}</span><span class="sv-scroll-tag" style={inAccent}>{row.rarity}</span></>
              ) : row.kind === 'foretold' ? (
                <><span class="sv-scroll-key-faint">{row.name}</span><span class="sv-scroll-tag sv-scroll-ink-28">not yet</span></>
              ) : (
                <><span class="sv-scroll-key-faint">{row.clue}</span><span class="sv-scroll-tag sv-scroll-ink-28">not known</span></>
              )}
            </li>
          ))}
        </ul>
      </Section>

      <Section title="Ways through" note={model.ways.note}>
        {model.ways.rows.length === 0 ? <Empty text={journalTexts.waysEmpty} /> : (
          <ul class="sv-scroll-list">
            {model.ways.rows.map((row) => (
              <li key={row.portalId}>
                <div class="sv-scroll-pair-row">
                  <span class="sv-scroll-way">{row.name}</span>
                  {row.crossed
                    ? <span class="sv-scroll-tag" style={inAccent}>{row.crossedAs}</span>
                    : <span class="sv-scroll-tag sv-scroll-ink-30">open</span>}
                </div>
                {row.record ? <p class="sv-scroll-hint">{row.record}</p> : null}
              </li>
            ))}
          </ul>
        )}
      </Section>

      {model.brought ? (
        <Section title="Brought back" note={model.brought.note}>
          {model.brought.blocks.map((block) => <BroughtEntries key={block.world} block={block} accent={accent} />)}
        </Section>
      ) : null}

      {model.celestial ? (
        <Section title="Celestial survey" note={model.celestial.note}>
          <ul class="sv-scroll-list">
            {model.celestial.rows.map((row) => (
              <li key={row.id}>
                {row.sighted ? (
                  <>
                    <div class="sv-scroll-pair-row">
                      <span class="sv-scroll-way">{row.name}</span>
                      <span class="sv-scroll-tag" style={inAccent}>{row.resident?.name ?? 'unclassified'}</span>
                    </div>
                    {row.note ? <p class="sv-scroll-hint">{row.note}</p> : null}
                    {row.resident ? <Resident performer={row.resident} /> : null}
                  </>
                ) : (
                  <div class="sv-scroll-pair-row">
                    <span class="sv-scroll-dots">{hiddenName}</span>
                    <span class="sv-scroll-tag sv-scroll-ink-28">not surveyed</span>
                  </div>
                )}
              </li>
            ))}
          </ul>
        </Section>
      ) : null}

      {model.sea ? (
        <Section title="Sighted at sea" note={model.sea.note}>
          <div class="sv-scroll-pair-row">
            <span class="sv-scroll-way">The Ghost Ship</span>
            <span class="sv-scroll-tag" style={inAccent}>{model.sea.crew?.name ?? 'unclassified'}</span>
          </div>
          <p class="sv-scroll-hint">{model.sea.description}</p>
          {model.sea.crew ? <Resident performer={model.sea.crew} /> : null}
        </Section>
      ) : null}

      <Section title="Overheard" note={model.overheard.note}>
        {model.overheard.rows.length === 0 ? <Empty text={journalTexts.overheardEmpty} /> : (
          <ul class="sv-scroll-list">
            {model.overheard.rows.map((row) => (
              <li key={row.id} class="sv-scroll-overheard">
                <p class="sv-scroll-tag sv-scroll-heard-from" style={inAccent}>{row.heading}</p>
                <p class="sv-scroll-heard-line">{row.line}</p>
              </li>
            ))}
          </ul>
        )}
      </Section>

      <Section title="Met" note={model.met.note}>
        {model.met.rows.length === 0 ? <Empty text={journalTexts.metEmpty} /> : (
          <ul class="sv-scroll-list">
            {model.met.rows.map((row) => (
              <li key={row.slug}>
                <p class="sv-scroll-met-name">{row.displayName}</p>
                {row.archetype ? <p class="sv-scroll-tag sv-scroll-ink-45">{row.archetype}</p> : null}
                <Links links={row.links} />
              </li>
            ))}
          </ul>
        )}
      </Section>
    </>
  );
}

function ArtifactEntry({ row, accent, drawings }: { row: ArtifactRow; accent: string; drawings: JournalDrawings | null }) {
  return (
    <li class="sv-scroll-artifact">
      <Picture size={62} half={30} buckets={drawings?.partial(row.artifact, row.heldIndices)} />
      <div class="sv-scroll-text">
        <div class="sv-scroll-pair-row">
          <span class="sv-scroll-artifact-name">{row.artifact.name}</span>
          {row.whole
            ? <span class="sv-scroll-tag" style={{ color: accent }}>whole</span>
            : <span class="sv-scroll-tag sv-scroll-ink-40">in pieces</span>}
        </div>
        <p class="sv-scroll-hint">{row.artifact.description}</p>
        <p class="sv-scroll-inscription">
          {row.inscription.map((w, i) => (
            <Fragment key={i}>
              {i > 0 ? ' ' : null}
              {w.shown
                ? <span class="sv-scroll-word">{w.word}</span>
                : <span class="sv-scroll-blank" style={{ width: `${(0.62 * w.letters).toFixed(2)}em` }} />}
            </Fragment>
          ))}
        </p>
        {row.whole ? (
          <ul class="sv-scroll-whole" style={{ borderLeftColor: accentAt(accent, 1 / 3) }}>
            <li>{row.power}</li>
            {row.survey ? <li>{journalTexts.surveyLead}{row.survey}</li> : null}
            <li class="sv-scroll-ink-45">{journalTexts.countrySpeaks}</li>
          </ul>
        ) : (
          <ul class="sv-scroll-pieces">
            {row.artifact.pieces.map((p, i) => (
              <li key={p.id} class={row.pieces[i].held ? 'sv-scroll-ink-55' : 'sv-scroll-ink-22'}>
                {row.pieces[i].held ? row.pieces[i].name : missingPiece}
              </li>
            ))}
          </ul>
        )}
      </div>
    </li>
  );
}

function PairEntry({ row, accent, drawings }: { row: PairRow; accent: string; drawings: JournalDrawings | null }) {
  const drawn = drawings?.pair(row.key, row.first, row.second, row.closed);
  const path = (d: string, w: number, o: number, i: number) => (
    <path key={i} d={d} fill="none" stroke={textInk} stroke-width={w} stroke-opacity={o} stroke-linecap="round" stroke-linejoin="round" />
  );
  return (
    <li class="sv-scroll-pair">
      <svg class="sv-scroll-pair-picture" width="96" height="96" viewBox="-92 -92 184 184" aria-hidden="true">
        {drawn ? (
          <>
            <g transform={`translate(${pairShift[0][0]} ${pairShift[0][1]})`}><Buckets buckets={drawn.first} /></g>
            <g transform={`translate(${pairShift[1][0]} ${pairShift[1][1]})`}><Buckets buckets={drawn.second} /></g>
            {drawn.ring.map((d, i) => (row.closed ? path(d, 1.3, 0.85, i) : path(d, 0.6, 0.3, i)))}
            {drawn.spokes.map((d, i) => path(d, 0.9, 0.6, i))}
            {drawn.hub.map((d, i) => path(d, 1, 0.8, i))}
          </>
        ) : null}
      </svg>
      <div class="sv-scroll-text">
        {row.closed ? (
          <>
            <p class="sv-scroll-artifact-name">{row.key.name}</p>
            <p class="sv-scroll-hint">{row.key.description}</p>
            <p class="sv-scroll-tag" style={{ color: accent }}>{row.key.rarity}</p>
          </>
        ) : (
          <>
            <p class="sv-scroll-artifact-name">{row.first.name} · {row.second.name}</p>
            <p class="sv-scroll-hint">{journalTexts.pairOpenLine}</p>
            <p class="sv-scroll-tag sv-scroll-ink-45">{row.missing} more, and it will close</p>
          </>
        )}
      </div>
    </li>
  );
}

function BroughtEntries({ block, accent }: { block: BroughtBlock; accent: string }) {
  return (
    <div class="sv-scroll-block">
      <p class="sv-scroll-block-title">{block.title}</p>
      {block.entries.length === 0 ? <p class="sv-scroll-empty">Nothing yet.</p> : (
        <ul class="sv-scroll-list">
          {block.entries.map((e) => (
            <li key={e.id} class="sv-scroll-pair-row">
              <span class="sv-scroll-way">{e.label}</span>
              {e.kind === 'key'
                ? <span class="sv-scroll-tag" style={{ color: accent }}>key</span>
                : <span class="sv-scroll-tag sv-scroll-ink-35">piece</span>}
            </li>
          ))}
        </ul>
      )}
      <p class="sv-scroll-tag sv-scroll-ink-45">{block.counts}</p>
      {block.whole.map((line) => <p key={line} class="sv-scroll-hint">{line}</p>)}
    </div>
  );
}

function Resident({ performer }: { performer: Performer }) {
  return (
    <>
      {performer.record ? <p class="sv-scroll-hint">{performer.record}</p> : null}
      <Links links={performer.links} />
    </>
  );
}

function holds(el: Element | null, node: Element | null | undefined): boolean {
  return !!el && !!node && typeof el.contains === 'function' && el.contains(node);
}

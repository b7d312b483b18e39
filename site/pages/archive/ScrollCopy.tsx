// The archive's copy of the scroll: save it as a file, load one back after showing what it holds and
// asking, and on the desktop say where the scroll file itself is kept.
import type { VNode } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { HostBridge } from '../../expedition/adapters';
import { currentScroll, scrollActions, type Scroll } from '../../expedition/store';
import { copyFileName, copyLimitBytes, copySummary, copyText, copyTexts, readCopy } from './copy';
import './copy.css';

type CopyState =
  | { phase: 'idle' }
  | { phase: 'asking'; name: string; text: string; scroll: Scroll }
  | { phase: 'refused'; message: string }
  | { phase: 'saved'; message: string }
  | { phase: 'loaded' }
  | { phase: 'kept' };

// Long enough for a save dialog to be answered; the text is a few kilobytes.
const keepSavedUrlMs = 5 * 60_000;

function hostOf(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : (window as { __HOST__?: HostBridge }).__HOST__;
}

/** Where the host keeps the scroll file, once it has said; null in a browser or when it cannot say. */
function useScrollLocation(): string | null {
  const [where, setWhere] = useState<string | null>(null);
  useEffect(() => {
    const invoke = hostOf()?.core?.invoke;
    if (typeof invoke !== 'function') return;
    let live = true;
    invoke('save_location').then(
      (value) => { if (live && typeof value === 'string' && value !== '') setWhere(value); },
      () => {},
    );
    return () => { live = false; };
  }, []);
  return where;
}

function saveCopy(): string {
  const name = copyFileName(new Date());
  const url = URL.createObjectURL(new Blob([copyText(currentScroll())], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), keepSavedUrlMs);
  return name;
}

async function offeredFile(file: File): Promise<CopyState> {
  if (file.size > copyLimitBytes) return { phase: 'refused', message: copyTexts.tooLarge(file.size) };
  if (file.size === 0) return { phase: 'refused', message: copyTexts.empty };
  let text: string;
  try {
    text = await file.text();
  } catch {
    return { phase: 'refused', message: copyTexts.unreadable };
  }
  const reading = readCopy(text);
  return reading.ok ? { phase: 'asking', name: file.name, text, scroll: reading.scroll } : { phase: 'refused', message: reading.message };
}

function summary(scroll: Scroll, realmCount: number, label: string): VNode {
  return (
    <ul class="sv-archive-copy-summary" aria-label={label}>
      {copySummary(scroll, realmCount).map((line) => <li key={line}>{line}</li>)}
    </ul>
  );
}

export function ScrollCopy({ realmCount, current }: { realmCount: number; current: Scroll }): VNode {
  const [state, setState] = useState<CopyState>({ phase: 'idle' });
  const where = useScrollLocation();
  const picker = useRef<HTMLInputElement>(null);
  const offered = useRef(0);

  const onPicked = async (event: Event) => {
    const input = event.currentTarget as HTMLInputElement;
    const file = input.files?.[0];
    // Cleared at once, so that choosing the same file again is a new choice.
    input.value = '';
    if (!file) return;
    const turn = ++offered.current;
    const next = await offeredFile(file);
    if (turn === offered.current) setState(next);
  };

  const replace = () => {
    if (state.phase !== 'asking') return;
    const result = scrollActions().importScroll(state.text);
    setState(result.ok ? { phase: 'loaded' } : { phase: 'refused', message: copyTexts.refused(result.message) });
  };

  return (
    <section class="sv-archive-section sv-archive-copy" aria-label="Copies" data-copy-phase={state.phase}>
      <div class="sv-archive-heading">
        <h2 class="sv-archive-title">Copies</h2>
        <span class="sv-archive-note">{where ? 'kept on this machine' : 'kept in this browser'}</span>
      </div>
      <p class="sv-archive-copy-lede">
        The scroll is yours to keep: save a copy of it as a file, or load a copy back in place of this record.
      </p>
      {where && (
        <p class="sv-archive-copy-where">
          The scroll file is kept at <code class="sv-archive-copy-path">{where}</code>
        </p>
      )}
      <div class="sv-archive-copy-actions">
        <button type="button" class="sv-archive-copy-button"
          onClick={() => setState({ phase: 'saved', message: copyTexts.saved(saveCopy()) })}>
          Save a copy
        </button>
        <button type="button" class="sv-archive-copy-button" onClick={() => picker.current?.click()}>
          Load a copy…
        </button>
        <input ref={picker} type="file" accept=".json,application/json" class="sv-archive-hidden" tabIndex={-1}
          aria-label="Choose a copy of the scroll" onChange={onPicked} />
      </div>
      {state.phase === 'asking' ? (
        <div class="sv-archive-copy-ask" role="group" aria-label="Replace the record with this copy?">
          <p class="sv-archive-copy-question">
            {`Replace your record with the copy in ${state.name}?`}
          </p>
          <div class="sv-archive-copy-compare">
            <div>
              <p class="sv-archive-copy-caption">The copy holds</p>
              {summary(state.scroll, realmCount, 'The copy holds')}
            </div>
            <div>
              <p class="sv-archive-copy-caption">Your record holds</p>
              {summary(current, realmCount, 'Your record holds')}
            </div>
          </div>
          <div class="sv-archive-copy-actions">
            <button type="button" class="sv-archive-copy-button sv-archive-copy-danger" onClick={replace}>
              Replace my record
            </button>
            <button type="button" class="sv-archive-copy-button" onClick={() => setState({ phase: 'kept' })}>
              Keep my record
            </button>
          </div>
        </div>
      ) : (
        <p class="sv-archive-copy-status" role="status">
          {state.phase === 'refused' || state.phase === 'saved'
            ? state.message
            : state.phase === 'loaded' ? copyTexts.loaded : state.phase === 'kept' ? copyTexts.kept : ''}
        </p>
      )}
    </section>
  );
}

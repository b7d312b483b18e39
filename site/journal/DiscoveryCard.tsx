// The discovery card: what the walker has just recorded, filed under its record number, with its mark, its
// note and a wax seal in the accent.
import { useRef } from 'preact/hooks';
import { recordNumber } from '../content/findings';
import type { DiscoveryCardProps } from '../expedition/scene-slots';
import { Buckets, CardFrame, cardInk, cardPaper, useCardDrawings, useCardId } from './card-kit';

export const sealMark = 'M -5 -1 L 0 -5 L 5 -1 L 0 4 Z';

export function discoveryLabel(id: string): string {
  return `Recorded · ${recordNumber(id)}`;
}

export function DiscoveryCard({ finding, accent, onClose }: DiscoveryCardProps) {
  const drawings = useCardDrawings();
  const closeButton = useRef<HTMLButtonElement>(null);
  const headingId = useCardId('sv-discovery');
  const edge = drawings?.edge(finding);
  const seal = drawings?.seal(finding);
  // The record number is kept whole on a narrow card; the words before it may wrap.
  const label = discoveryLabel(finding.id);
  const serialAt = label.lastIndexOf(' ') + 1;
  return (
    <CardFrame kind="discovery" z={60} dimColour="rgba(20,18,16,0.28)" labelledBy={headingId} enterAndSpaceClose={false} onClose={onClose} initialFocus={closeButton}>
      <svg class="sv-card-edge" viewBox="0 0 16 260" preserveAspectRatio="none" aria-hidden="true">
        {edge ? <path d={edge} fill="none" stroke={cardInk} stroke-width="1" stroke-opacity="0.34" vector-effect="non-scaling-stroke" /> : null}
      </svg>
      <div class="sv-discovery-head">
        <div class="sv-discovery-titles">
          <p class="sv-card-kicker" style={{ color: accent }}>{label.slice(0, serialAt)}<span class="sv-card-serial">{label.slice(serialAt)}</span></p>
          <h2 id={headingId} class="sv-card-title">{finding.name}</h2>
        </div>
        <svg class="sv-discovery-picture" width="120" height="130" viewBox="0 0 120 130" aria-hidden="true">
          <rect x="4" y="4" width="112" height="122" fill="none" stroke={cardInk} stroke-width="0.8" stroke-opacity="0.2" />
          <Buckets buckets={drawings?.picture(finding)} />
        </svg>
      </div>
      <p class="sv-discovery-note">{finding.note}</p>
      {finding.unexplained ? <p class="sv-discovery-unexplained">No explanation recorded.</p> : null}
      <div class="sv-card-foot">
        <span class="sv-card-filed">Filed to the Scroll</span>
        <button type="button" ref={closeButton} class="sv-card-button" onClick={onClose}>Close</button>
      </div>
      <svg class="sv-card-seal" width="40" height="40" viewBox="-20 -20 40 40" aria-hidden="true">
        {seal ? <path d={seal} fill={accent} fill-opacity="0.82" /> : <circle r="13" fill={accent} fill-opacity="0.82" />}
        <path d={sealMark} fill={cardPaper} fill-opacity="0.55" />
      </svg>
    </CardFrame>
  );
}

// The piece card: the piece just taken up, drawn alone, and below it the artifact it belongs to with what is
// still missing drawn in faintly. It follows the scroll while open, so it can turn to "the last piece".
import { artifactById, contains, type Artifact, type IdCollection, type Piece } from '../content/artifacts';
import { DEFAULT_ACCENT, realmAccents } from '../content/realms';
import type { PieceCardProps } from '../expedition/scene-slots';
import { CardFrame, Picture, useCardDrawings, useCardId } from './card-kit';

export function realmAccent(slug: string | null | undefined): string {
  return (slug && realmAccents[slug]) || DEFAULT_ACCENT;
}

/** Every piece of the artifact is held. */
export function isWhole(artifact: Artifact, held: IdCollection): boolean {
  return artifact.pieces.every((p) => contains(held, p.id));
}

export function pieceLabel(whole: boolean): string {
  return whole ? 'the last piece' : 'taken up';
}

export function pieceVerdict(artifact: Artifact, whole: boolean): string {
  return whole
    ? `Whole. ${artifact.power.description}`
    : 'It is not finished. What is missing is drawn in, faintly, where it should be.';
}

/** The indices of the artifact's pieces that are held, in index order. */
export function heldIndices(artifact: Artifact, held: IdCollection): number[] {
  return artifact.pieces.filter((p) => contains(held, p.id)).map((p) => p.index);
}

export function PieceCard({ piece, scroll, onClose }: PieceCardProps) {
  const drawings = useCardDrawings();
  const titleId = useCardId('sv-piece');
  const artifact = artifactById(piece.artifactId);
  if (!artifact) return null;
  const held = scroll.heldPieceIds;
  const whole = isWhole(artifact, held);
  return (
    <CardFrame kind="piece" z={62} dimColour="rgba(20,18,16,0.4)" labelledBy={titleId} enterAndSpaceClose onClose={onClose}>
      <p class="sv-card-kicker sv-piece-kicker" style={{ color: realmAccent(piece.realmSlug) }}>{pieceLabel(whole)}</p>
      <div class="sv-card-row">
        <Picture size={140} half={95} buckets={drawings?.piece(piece, artifact)} />
        <div class="sv-card-text">
          <h2 id={titleId} class="sv-card-title sv-piece-title">{piece.name}</h2>
          <p class="sv-card-artifact">{artifact.name}</p>
          <p class="sv-card-description">{artifact.description}</p>
          <p class="sv-card-hint">{piece.hint}</p>
        </div>
      </div>
      <div class="sv-card-row sv-card-lower">
        <Picture size={110} half={140} buckets={drawings?.partial(artifact, heldIndices(artifact, held))} />
        <div class="sv-card-text">
          <p class="sv-card-verdict">{pieceVerdict(artifact, whole)}</p>
          <button type="button" class="sv-card-button" onClick={onClose}>Put it away</button>
        </div>
      </div>
    </CardFrame>
  );
}

export type { Piece };

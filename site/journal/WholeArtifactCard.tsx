// The whole-artifact card: the artifact assembled, its inscription, and what its completion has changed in
// the world.
import type { ComponentChildren } from 'preact';
import { contains, partnersOf, surveyNote, type Artifact, type IdCollection } from '../content/artifacts';
import { innerRealmById } from '../content/inner';
import { isPortal } from '../content/portals';
import type { WholeCardProps } from '../expedition/scene-slots';
import { CardFrame, Picture, useCardDrawings, useCardId } from './card-kit';
import { realmAccent } from './PieceCard';

export type ChangeItem =
  | { kind: 'power'; text: string; portal: boolean }
  | { kind: 'survey'; note: string }
  | { kind: 'inhabitants' }
  | { kind: 'inner'; name: string; note: string }
  | { kind: 'partners'; names: string[] };

/** The "what has changed" list, in its fixed order; only the power and the inhabitants are always there. */
export function changedItems(artifact: Artifact, completed: IdCollection): ChangeItem[] {
  const { grants, description } = artifact.power;
  const items: ChangeItem[] = [{ kind: 'power', text: description, portal: grants.some((id) => isPortal(id)) }];
  const note = surveyNote(artifact.id);
  if (note !== undefined) items.push({ kind: 'survey', note });
  items.push({ kind: 'inhabitants' });
  const inner = grants.filter((id) => id.startsWith('inner-')).map((id) => innerRealmById(id)).find((r) => r !== undefined);
  if (inner) items.push({ kind: 'inner', name: inner.name, note: inner.note });
  const partners = partnersOf(artifact.id).filter((a) => contains(completed, a.id));
  if (partners.length > 0) items.push({ kind: 'partners', names: partners.map((a) => a.name) });
  return items;
}

const Faint = ({ children }: { children: ComponentChildren }) => <span class="sv-changed-faint">{children}</span>;
const Name = ({ children }: { children: ComponentChildren }) => <em class="sv-changed-name">{children}</em>;

function ChangeLine({ item }: { item: ChangeItem }) {
  switch (item.kind) {
    case 'power':
      return item.portal ? (
        <>{item.text} <Faint>It is somewhere out on the plate, and it is nowhere near here.</Faint></>
      ) : <>{item.text}</>;
    case 'survey':
      return <>The survey was wrong about its country. {item.note} <Faint>The plate has been corrected; nothing announced it.</Faint></>;
    case 'inhabitants':
      return <>Its inhabitants have something else to say to you now.</>;
    case 'inner':
      return <>Behind that door: <Name>{item.name}</Name>.<Faint> {item.note}</Faint></>;
    case 'partners':
      return (
        <>
          It does not lie flat beside{' '}
          {item.names.map((name, i) => <>{i > 0 ? ' and ' : null}<Name>{name}</Name></>)}
          {'. '}<Faint>Look at them together in the Scroll.</Faint>
        </>
      );
  }
}

export function WholeArtifactCard({ artifact, scroll, onClose }: WholeCardProps) {
  const drawings = useCardDrawings();
  const titleId = useCardId('sv-whole');
  const accent = realmAccent(artifact.realmSlug);
  const items = changedItems(artifact, scroll.completedArtifactIds);
  return (
    <CardFrame kind="whole" z={63} dimColour="rgba(20,18,16,0.52)" label={`${artifact.name} is whole`} enterAndSpaceClose onClose={onClose}>
      <div class="sv-card-row">
        <Picture size={180} half={110} buckets={drawings?.whole(artifact)} />
        <div class="sv-card-text">
          <p class="sv-card-kicker sv-whole-kicker" style={{ color: accent }}>it is whole</p>
          <h2 id={titleId} class="sv-card-title sv-whole-title">{artifact.name}</h2>
          <p class="sv-whole-inscription">
            {artifact.inscription.map((word) => <span class="sv-whole-word">{word}</span>)}
          </p>
          <p class="sv-card-description sv-whole-description">{artifact.description}</p>
        </div>
      </div>
      <div class="sv-whole-changed">
        <h3 class="sv-whole-changed-heading">what has changed</h3>
        <ul class="sv-whole-changed-list">
          {items.map((item) => (
            <li key={item.kind}>
              <span class="sv-changed-dash" style={{ background: accent }} aria-hidden="true" />
              <span class="sv-changed-text"><ChangeLine item={item} /></span>
            </li>
          ))}
        </ul>
      </div>
      <div class="sv-card-foot sv-whole-foot">
        <button type="button" class="sv-card-button" onClick={onClose}>Close the record</button>
      </div>
    </CardFrame>
  );
}

// Plain stand-ins for the scenes and cards that are not drawn yet. Each names its phase and offers the acts
// its real scene will offer, so every phase stays reachable and every act can be tried from the page.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { realmPieces, worldPieces, type Piece } from '../content/artifacts';
import { findings, recordNumber } from '../content/findings';
import { innerRealmById, innerRealmOpen, innerRealms } from '../content/inner';
import { portals } from '../content/portals';
import type { Phase } from '../expedition/controller';
import type {
  DiscoveryCardProps, PieceCardProps, SceneContext, SceneSlot, SceneSlots, WholeCardProps,
} from '../expedition/scene-slots';
import { placeRegistry } from '../content/places';

function Action({ onClick, children, done }: { onClick: () => void; children: ComponentChildren; done?: boolean }) {
  return (
    <button type="button" class={`sv-action${done ? ' sv-action-done' : ''}`} onClick={onClick}>
      {children}
    </button>
  );
}

function Frame({ phase, title, children, dark }: { phase: Phase; title: string; children?: ComponentChildren; dark?: boolean }) {
  return (
    <section class={`sv-placeholder${dark ? ' sv-placeholder-dark' : ''}`} aria-label={title}>
      <p class="sv-placeholder-phase">{phase} · not drawn yet</p>
      <h1>{title}</h1>
      {children}
    </section>
  );
}

function List<T>({ heading, items, render }: { heading: string; items: readonly T[]; render: (item: T) => ComponentChildren }) {
  if (items.length === 0) return null;
  return (
    <>
      <h2>{heading}</h2>
      <ul>{items.map((item) => <li>{render(item)}</li>)}</ul>
    </>
  );
}

function TomeStandIn({ state, controller }: SceneContext) {
  const opening = state.phase === 'opening';
  return (
    <Frame phase={state.phase} title="Ostmere" dark>
      {opening ? <p>The tome is opening.</p> : <Action onClick={controller.openTome}>Open the tome</Action>}
      {opening ? null : <a class="sv-download sv-link" href="/download">Download for Windows</a>}
    </Frame>
  );
}

function PieceActions({ items, ctx }: { items: readonly Piece[]; ctx: SceneContext }) {
  return (
    <List
      heading="Pieces"
      items={items}
      render={(piece) => (
        <Action onClick={() => ctx.controller.takePiece(piece)} done={ctx.holdings.held.includes(piece.id)}>
          Take {piece.name}
        </Action>
      )}
    />
  );
}

/** The plate's stand-in: findings to stand near and record, realms to enter, and the other ways off it. */
function PlateStandIn(ctx: SceneContext) {
  const { controller, state, scroll, holdings, realms } = ctx;
  const openPortals = portals.filter((p) => holdings.granted.has(p.id));
  return (
    <Frame phase={state.phase} title="The plate">
      <List
        heading="Findings"
        items={findings}
        render={(finding) => (
          <span
            onMouseEnter={() => controller.setNearFinding(finding)}
            onMouseLeave={() => controller.setNearFinding(null)}
            onFocusIn={() => controller.setNearFinding(finding)}
            onFocusOut={() => controller.setNearFinding(null)}
          >
            <Action onClick={() => controller.recordFinding(finding)} done={scroll.discoveryIds.includes(finding.id)}>
              {finding.name}
            </Action>
          </span>
        )}
      />
      <List
        heading="Realms"
        items={realms}
        render={(realm) => (
          <span
            onMouseEnter={() => controller.setNearRealm(realm.slug)}
            onMouseLeave={() => controller.setNearRealm(null)}
          >
            <Action onClick={() => controller.enterRealm(realm.slug)}>Enter {realm.name}</Action>
          </span>
        )}
      />
      <PieceActions items={worldPieces} ctx={ctx} />
      <List
        heading="Open portals"
        items={openPortals}
        render={(portal) => <Action onClick={() => controller.enterPortal(portal)}>{portal.name}</Action>}
      />
      <h2>Elsewhere</h2>
      <ul>
        <li><Action onClick={controller.enterWormhole}>Enter the wormhole</Action></li>
        <li><Action onClick={controller.boardGhostShip}>Board the ghost ship</Action></li>
        <li><Action onClick={controller.climbLadder}>Climb the ladder</Action></li>
        <li><a class="sv-link" href="/archive">The Archive</a></li>
      </ul>
    </Frame>
  );
}

function RealmStandIn(ctx: SceneContext) {
  const realm = ctx.realms.find((r) => r.slug === ctx.state.currentRealm);
  return (
    <Frame phase="realm" title={realm?.name ?? 'A realm'}>
      {realm ? <p>{realm.summary}</p> : null}
      <PieceActions items={realm ? realmPieces(realm.slug) : []} ctx={ctx} />
      <h2>Leave</h2>
      <Action onClick={ctx.controller.leaveRealm}>Back to the plate</Action>
    </Frame>
  );
}

function InnerStandIn({ controller, state, derived, holdings }: SceneContext) {
  const here = innerRealmById(state.innerArrival ?? '');
  const open = innerRealms.filter((r) => innerRealmOpen(r, derived.innerGranted, holdings.innerVisited));
  return (
    <Frame phase="inner" title={here ? `The Inner Lands: ${here.name}` : 'The Inner Lands'}>
      <List
        heading="Open locations"
        items={open}
        render={(r) => <Action onClick={() => controller.arriveInner(r.id)}>{r.name}</Action>}
      />
      <h2>Elsewhere</h2>
      <ul>
        <li><Action onClick={controller.climbInnerLadder}>Climb the inner ladder</Action></li>
        <li><Action onClick={controller.leaveInner}>Back to the plate</Action></li>
      </ul>
    </Frame>
  );
}

function PlaceStandIn({ controller, state, place, holdings }: SceneContext) {
  const back = state.currentPlace?.returnPhase ?? 'world';
  return (
    <Frame phase="place" title={place?.name ?? 'A place'}>
      {place?.note ? <p>{place.note}</p> : null}
      <List
        heading="To take"
        items={place?.collectibles ?? []}
        render={(c) => (
          <Action onClick={() => controller.take(c.id)} done={holdings.held.includes(c.id)}>Take {c.id}</Action>
        )}
      />
      <h2>Leave</h2>
      <Action onClick={controller.leavePlace}>{back === 'world' ? 'Back to the plate' : `Back to ${back}`}</Action>
    </Frame>
  );
}

function AscentStandIn({ controller, state }: SceneContext) {
  const inner = state.phase === 'inner-ascent';
  return (
    <Frame phase={state.phase} title={inner ? 'The inner ladder' : 'The ladder'}>
      <Action onClick={inner ? controller.arriveInnerSky : controller.arriveSky}>Reach the top</Action>
    </Frame>
  );
}

function SkyStandIn({ controller, state }: SceneContext) {
  const inner = state.phase === 'inner-space';
  const places = placeRegistry.filter((p) => p.world === (inner ? 'inner-space' : 'space'));
  return (
    <Frame phase={state.phase} title={inner ? 'The inner sky' : 'The sky'}>
      <List
        heading="Land on"
        items={places}
        render={(p) => (
          <Action onClick={() => (inner ? controller.enterInnerBody(p.id) : controller.enterBody(p.id))}>{p.name}</Action>
        )}
      />
      <h2>Leave</h2>
      <ul>
        <li><Action onClick={inner ? controller.boardInnerRocket : controller.boardRocket}>Board the rocket</Action></li>
        <li>
          <Action onClick={inner ? controller.leaveInnerSky : controller.leaveSky}>
            {inner ? 'Back to the Inner Lands' : 'Back to the plate'}
          </Action>
        </li>
      </ul>
    </Frame>
  );
}

/** For a phase whose scene lacks what it needs: the way back that phase's own scene would offer. */
export function MissingStandIn({ controller, state }: SceneContext) {
  const back: Partial<Record<Phase, () => void>> = {
    realm: controller.leaveRealm,
    inner: controller.leaveInner,
    place: controller.leavePlace,
  };
  return (
    <Frame phase={state.phase} title="Nothing to show here">
      <Action onClick={back[state.phase] ?? controller.leaveRealm}>Back to the plate</Action>
    </Frame>
  );
}

export const placeholderScenes: SceneSlots = {
  tome: TomeStandIn,
  opening: TomeStandIn,
  world: PlateStandIn,
  entering: PlateStandIn,
  threshold: PlateStandIn,
  realm: RealmStandIn,
  inner: InnerStandIn,
  place: PlaceStandIn,
  ascent: AscentStandIn,
  space: SkyStandIn,
  'inner-ascent': AscentStandIn,
  'inner-space': SkyStandIn,
} satisfies Record<Phase, SceneSlot>;

/** A plain modal card: focus on its close button, Escape and the dim layer close it. */
function StandInCard({ label, title, z, onClose, children, accent }: {
  label: string; title: string; z: number; onClose: () => void; children?: ComponentChildren; accent?: string;
}) {
  const close = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    close.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <>
      <div class="sv-card-dim" style={{ zIndex: z - 1 }} onClick={onClose} />
      <div class="sv-card" style={{ zIndex: z }} role="dialog" aria-modal="true" aria-label={title}>
        <p class="sv-card-label" style={{ color: accent ?? 'inherit' }}>{label}</p>
        <h2>{title}</h2>
        {children}
        <button type="button" ref={close} class="sv-action sv-card-close" onClick={onClose}>Close</button>
      </div>
    </>
  );
}

export function StandInDiscoveryCard({ finding, accent, onClose }: DiscoveryCardProps) {
  return (
    <StandInCard label={`Recorded · ${recordNumber(finding.id)}`} title={finding.name} z={60} onClose={onClose} accent={accent}>
      <p>{finding.note}</p>
    </StandInCard>
  );
}

export function StandInPieceCard({ piece, onClose }: PieceCardProps) {
  return (
    <StandInCard label="taken up" title={piece.name} z={62} onClose={onClose}>
      <p>{piece.hint}</p>
    </StandInCard>
  );
}

export function StandInWholeCard({ artifact, onClose }: WholeCardProps) {
  return (
    <StandInCard label="it is whole" title={`${artifact.name} is whole`} z={63} onClose={onClose}>
      <p>{artifact.power.description}</p>
    </StandInCard>
  );
}

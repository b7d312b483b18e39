// The register of performers by domain (realm, sky body or vessel) and the residents of places:
// three fixed figures and the reflections, performers met again in the Inner Lands.
import residentData from '../../world/data/residents.json';
import type { ArtistLink, Point } from './content';
import { listArtists, sortLinks } from './realms';
import { hashString, seededRandom } from './seeded';

export type PerformerDomain =
  | { kind: 'terrestrial'; realmSlug: string }
  | { kind: 'celestial'; bodyId: string }
  | { kind: 'maritime'; vesselId: string };

export interface RegisterEntry {
  slug: string;
  name: string;
  /** The title line under the name (a realm performer's archetype). */
  title: string | null;
  domain: PerformerDomain;
  /** One paragraph; null for realm performers. */
  record: string | null;
  links: readonly ArtistLink[];
}

export interface Resident {
  id: string;
  placeId: string;
  name: string;
  /** Scene point in its place. */
  at: Point;
  height: number;
  facing: 1 | -1;
  cape: boolean;
  says: string;
}

/** The key a domain is looked up by: a realm slug, a body id or a vessel id. */
export function domainKey(domain: PerformerDomain): string {
  switch (domain.kind) {
    case 'terrestrial':
      return domain.realmSlug;
    case 'celestial':
      return domain.bodyId;
    case 'maritime':
      return domain.vesselId;
  }
}

interface PerformerRow {
  slug: string;
  name: string;
  title: string;
  domain: PerformerDomain;
  record: string;
  links: ArtistLink[];
}

// The primary link leads; the rest keep the order they were written in.
function primaryFirst(links: readonly ArtistLink[]): ArtistLink[] {
  return [...links.filter((l) => l.primary === true), ...links.filter((l) => l.primary !== true)];
}

const freezeLinks = (links: ArtistLink[]): readonly ArtistLink[] =>
  Object.freeze(links.map((l) => Object.freeze({ ...l })));

export const performerRegister: readonly RegisterEntry[] = Object.freeze([
  ...listArtists().map((artist) =>
    Object.freeze({
      slug: artist.slug,
      name: artist.name,
      title: artist.archetype,
      domain: Object.freeze({ kind: 'terrestrial', realmSlug: artist.realmSlug }) as PerformerDomain,
      record: null,
      links: freezeLinks(sortLinks(artist)),
    }),
  ),
  ...(residentData.performers as PerformerRow[]).map((p) =>
    Object.freeze({
      slug: p.slug,
      name: p.name,
      title: p.title,
      domain: Object.freeze({ ...p.domain }) as PerformerDomain,
      record: p.record,
      links: freezeLinks(primaryFirst(p.links)),
    }),
  ),
]);

/** The first register entry whose domain is the given realm slug, body id or vessel id. */
export function performerFor(key: string): RegisterEntry | undefined {
  return performerRegister.find((entry) => domainKey(entry.domain) === key);
}

interface FixedResidentRow {
  id: string;
  placeId: string;
  name?: string;
  /** A performer's slug; the resident then goes by that performer's name. */
  performer?: string;
  at: Point;
  height: number;
  facing: 1 | -1;
  cape: boolean;
  says: string;
}

const fixedResidents: Resident[] = (residentData.residents as FixedResidentRow[]).map((row) => ({
  id: row.id,
  placeId: row.placeId,
  name: row.performer !== undefined ? (performerRegister.find((p) => p.slug === row.performer)?.name ?? '') : (row.name ?? ''),
  at: { ...row.at },
  height: row.height,
  facing: row.facing,
  cape: row.cape,
  says: row.says,
}));

const reflectionLines: Readonly<Record<string, string>> = residentData.reflections;

// These domains have no inner place of their own name.
const REFLECTION_PLACE: Readonly<Record<string, string>> = {
  'ghost-ship': 'inner-the-still-water',
  'lunar-lands': 'inner-lunar-lands',
  'whimsical-castle': 'inner-whimsical-castle',
};

function reflectionOf(entry: RegisterEntry): Resident | undefined {
  const key = domainKey(entry.domain);
  if (!Object.hasOwn(reflectionLines, key)) return undefined;
  const draw = seededRandom(hashString(`reflection-${entry.slug}`));
  const side = draw() < 0.5 ? -1 : 1;
  const x = side * (110 + Math.round(90 * draw()));
  const y = Math.round(60 * draw()) - 10;
  return {
    id: `reflection-${entry.slug}`,
    placeId: Object.hasOwn(REFLECTION_PLACE, key) ? REFLECTION_PLACE[key] : `inner-${key}`,
    name: entry.name,
    at: { x, y },
    height: 34,
    facing: side === -1 ? 1 : -1,
    cape: false,
    says: reflectionLines[key],
  };
}

/** Every resident: the three fixed ones, then the reflections in register order. */
export const residents: readonly Resident[] = Object.freeze(
  [...fixedResidents, ...performerRegister.map(reflectionOf).filter((r): r is Resident => r !== undefined)].map(
    (r) => Object.freeze({ ...r, at: Object.freeze(r.at) }),
  ),
);

/** The residents of a place, fixed ones first; empty for a place nobody lives in. */
export function residentsOf(placeId: string): Resident[] {
  return residents.filter((r) => r.placeId === placeId);
}

// The world's named colours, read once from world/data/palette.json: every script that paints takes its
// paper and inks from here, and site/styles/site.css holds the same values as `--sv-` custom properties.
import rawPalette from '../../world/data/palette.json';
import { ContentError } from './content';

const hex = /^#[0-9A-F]{6}$/;

function colour(raw: Record<string, unknown>, key: string, label: string): string {
  const value = raw[key];
  if (typeof value !== 'string' || !hex.test(value)) {
    throw new ContentError(`${label}.${key}`, `expected a colour written #RRGGBB, got ${JSON.stringify(value)}`);
  }
  return value;
}

function record(value: unknown, label: string): Record<string, unknown> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new ContentError(label, 'expected an object');
  }
  return value as Record<string, unknown>;
}

/** Checks a parsed palette file and returns its colours, or throws the first `ContentError`. */
export function loadPalette(raw: unknown) {
  const file = record(raw, 'data/palette.json');
  const accents = record(file.accents, 'palette.accents');
  const read = (key: string) => colour(file, key, 'palette');
  const accent = (key: string) => colour(accents, key, 'palette.accents');
  return Object.freeze({
    /** The page's paper: the plate, the realm interiors, the record cards' ground, the eye's white. */
    paper: read('paper'),
    /** The record cards and the scroll's highlights. */
    card: read('card'),
    /** The window behind every page; the light sky's and the light places' paper. */
    window: read('window'),
    /** Text, the scroll's rule and the light sky's ink. */
    text: read('text'),
    /** The drawing ink of the plate, the interiors and the cards. */
    ink: read('ink'),
    /** The dark the tome floats on. */
    tomeGround: read('tomeGround'),
    /** The tome's gilt cover drawing, and focus rings on the dark ground. */
    coverInk: read('coverInk'),
    /** The Inner Lands', the inner sky's and the dark places' paper and ink. */
    innerPaper: read('innerPaper'),
    innerInk: read('innerInk'),
    /** The accent wherever no realm is current: the deep red. */
    accent: accent('deepRed'),
    /** The accents the realms' themes are drawn from. */
    accents: Object.freeze({ deepRed: accent('deepRed'), coldBlue: accent('coldBlue'), sickGreen: accent('sickGreen') }),
  });
}

export type Palette = ReturnType<typeof loadPalette>;
export type PaletteColour = Exclude<keyof Palette, 'accents'>;

// Checked once at import, like the other world tables.
export const palette: Palette = loadPalette(rawPalette);

/** The stylesheet's name for a colour: `tomeGround` is `--sv-tome-ground`. */
export function cssProperty(name: PaletteColour): string {
  return `--sv-${name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;
}

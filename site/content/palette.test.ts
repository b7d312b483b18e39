import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import rawPalette from '../../world/data/palette.json';
import { ContentError } from './content';
import { cssProperty, loadPalette, palette, type PaletteColour } from './palette';
import { realms } from './realms';

const site = fileURLToPath(new URL('..', import.meta.url));
const colourNames = Object.keys(palette).filter((k) => k !== 'accents') as PaletteColour[];
const paletteValues = new Set(colourNames.map((name) => palette[name].toLowerCase()));

/** Every file under site/ (its packages and export aside) whose name ends in one of the extensions. */
function sources(extensions: readonly string[], dir = site): string[] {
  const out: string[] = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!['node_modules', 'out', 'public'].includes(entry.name)) out.push(...sources(extensions, path));
    } else if (extensions.some((ext) => entry.name.endsWith(ext))) {
      out.push(path);
    }
  }
  return out;
}

/** The palette colours typed in a text as `#RRGGBB`, any case. */
function paletteLiterals(text: string): string[] {
  return [...text.matchAll(/#[0-9a-f]{6}\b/gi)].map((m) => m[0].toLowerCase()).filter((hex) => paletteValues.has(hex));
}

/** The colour custom properties of site.css's `:root`, by name. */
function rootColours(): Map<string, string> {
  const css = readFileSync(join(site, 'styles/site.css'), 'utf8');
  const root = /:root\s*\{([^}]*)\}/.exec(css);
  expect(root, 'site.css has a :root block').not.toBeNull();
  return new Map([...root![1].matchAll(/(--sv-[a-z-]+)\s*:\s*(#[0-9a-f]{6})\s*;/gi)].map((m) => [m[1], m[2].toLowerCase()]));
}

describe('the palette', () => {
  it('is the table in world/data, with the deep red as the accent wherever no realm is current', () => {
    expect(palette).toMatchObject({
      paper: '#F1EBDD',
      text: '#111111',
      ink: '#141210',
      accent: '#8C1717',
      accents: { deepRed: '#8C1717', coldBlue: '#526A78', sickGreen: '#64704A' },
    });
    for (const name of colourNames.filter((n) => n !== 'accent')) expect(palette[name]).toBe((rawPalette as Record<string, unknown>)[name]);
    expect(Object.isFrozen(palette) && Object.isFrozen(palette.accents)).toBe(true);
  });

  it('names each colour in site.css under the same name, with the same value', () => {
    const declared = rootColours();
    const expected = new Map(colourNames.map((name) => [cssProperty(name), palette[name].toLowerCase()]));
    expect(Object.fromEntries(declared)).toEqual(Object.fromEntries(expected));
    expect(cssProperty('tomeGround')).toBe('--sv-tome-ground');
  });

  it('is typed nowhere else in the stylesheets: they read the custom properties', () => {
    const typed: string[] = [];
    for (const file of sources(['.css'])) {
      let text = readFileSync(file, 'utf8');
      if (file.endsWith('styles/site.css')) text = text.replace(/:root\s*\{[^}]*\}/, '');
      for (const hex of paletteLiterals(text)) typed.push(`${relative(site, file)}: ${hex}`);
    }
    expect(typed).toEqual([]);
  });

  it('is typed nowhere else in the scripts: they import it (tests may write the values they expect)', () => {
    const typed: string[] = [];
    for (const file of sources(['.ts', '.tsx', '.mjs'])) {
      const name = relative(site, file);
      if (/\.test\.[a-z]+$/.test(name) || name.startsWith('tests/')) continue;
      for (const hex of paletteLiterals(readFileSync(file, 'utf8'))) typed.push(`${name}: ${hex}`);
    }
    expect(typed).toEqual([]);
  });

  it("lays every realm's theme on the palette's paper", () => {
    expect(realms.filter((r) => r.theme.paper !== palette.paper).map((r) => r.slug)).toEqual([]);
  });

  const valid = () => structuredClone(rawPalette) as Record<string, any>;
  it.each([
    ['the file not an object', () => [], '[content] data/palette.json: expected an object'],
    ['a colour missing', () => ({ ...valid(), paper: undefined }), '[content] palette.paper: expected a colour written #RRGGBB, got undefined'],
    ['a colour in three digits', () => ({ ...valid(), ink: '#111' }), '[content] palette.ink: expected a colour written #RRGGBB, got "#111"'],
    ['a colour in small letters', () => ({ ...valid(), card: '#f4efe2' }), '[content] palette.card: expected a colour written #RRGGBB, got "#f4efe2"'],
    ['no accents', () => ({ ...valid(), accents: null }), '[content] palette.accents: expected an object'],
    ['an accent missing', () => ({ ...valid(), accents: { deepRed: '#8C1717', coldBlue: '#526A78' } }), '[content] palette.accents.sickGreen: expected a colour written #RRGGBB, got undefined'],
  ])('refuses %s', (_label, make, message) => {
    expect(() => loadPalette(make())).toThrow(ContentError);
    expect(() => loadPalette(make())).toThrow(message);
  });
});

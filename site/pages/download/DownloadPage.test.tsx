import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { isValidElement, type VNode } from 'preact';
import { describe, expect, test } from 'vitest';
import { DownloadPage } from './DownloadPage';

// The page is a still sheet, so its markup is read straight from the element tree, components called out.
interface El { tag: string; props: Record<string, unknown>; children: Tree[] }
type Tree = El | string;

function expand(node: unknown): Tree[] {
  if (node === null || node === undefined || typeof node === 'boolean') return [];
  if (Array.isArray(node)) return node.flatMap(expand);
  if (typeof node === 'string' || typeof node === 'number') return [String(node)];
  if (!isValidElement(node)) throw new Error(`not markup: ${String(node)}`);
  const { type, props } = node as VNode<Record<string, unknown>>;
  if (typeof type === 'function') return expand((type as (p: object) => unknown)(props));
  const { children, ...rest } = props;
  return [{ tag: type as string, props: rest, children: expand(children) }];
}

const [page] = expand(<DownloadPage />) as El[];

const all = (root: El, match: (el: El) => boolean): El[] =>
  root.children.flatMap((c) => (typeof c === 'string' ? [] : [...(match(c) ? [c] : []), ...all(c, match)]));
const one = (root: El, match: (el: El) => boolean): El => {
  const hits = all(root, match);
  expect(hits).toHaveLength(1);
  return hits[0];
};
const text = (t: Tree): string => (typeof t === 'string' ? t : t.children.map(text).join(''));
/** What assistive technology reads: everything but the parts hidden from it. */
const spoken = (t: Tree): string =>
  typeof t === 'string' ? t : t.props['aria-hidden'] === 'true' ? '' : t.children.map(spoken).join('');
const hasClass = (cls: string) => (el: El) => String(el.props.class ?? '').split(/\s+/).includes(cls);
const byId = (id: string) => (el: El) => el.props.id === id;

test('the sheet lies on the shared paper face under the grain', () => {
  expect(page.tag).toBe('main');
  expect(String(page.props.class).split(' ')).toEqual(expect.arrayContaining(['sv-paper', 'sv-grain-over']));
});

test('the header reads as written and leads back to the plate in the same window', () => {
  const header = one(page, (el) => el.tag === 'header');
  expect(header.children.map(text)).toEqual([
    'Ostmere · desktop edition',
    'QUILLON',
    'The whole of Ostmere, kept on your own machine. The same world, the same ink; the expedition is written to a file instead of a browser, and it stays there.',
    'Version 0.1.0 · Windows 10 and 11, 64-bit',
    '← Return to the plate',
  ]);
  expect(one(header, (el) => el.tag === 'h1').children).toEqual(['QUILLON']);
  const back = one(header, (el) => el.tag === 'a');
  expect(back.props).toEqual({ class: 'sv-link', href: '/' });
});

describe('the two downloads', () => {
  const list = one(page, (el) => el.tag === 'section' && el.props['aria-labelledby'] === 'sv-dl-downloads-heading');

  test('come under a heading for assistive technology only, portable first', () => {
    const heading = one(list, byId('sv-dl-downloads-heading'));
    expect(heading.tag).toBe('h2');
    expect(text(heading)).toBe('Downloads for Windows');
    expect(hasClass('sv-visually-hidden')(heading)).toBe(true);
    expect(all(list, (el) => el.tag === 'section').map((s) => s.props.id)).toEqual(['portable', 'installer']);
  });

  test.each([
    {
      id: 'portable', number: '01', title: 'Portable for Windows',
      short: 'No installation. Unpack the folder and run it.',
      description: 'A single archive containing the application and nothing else. Unzip it anywhere you like (a documents folder, an external drive) and run Ostmere.exe from inside. Nothing is written outside that folder: the expedition is saved beside the executable, so the whole thing travels if you move it.',
      file: 'Ostmere-Portable.zip', size: '2.2 MB', href: '/downloads/Ostmere-Portable.zip',
      shaft: 'M 11.9 2.0 C 12.0 4.3, 12.2 11.1, 12.2 15.8 C 12.3 20.4, 12.2 27.5, 12.2 29.9',
      head: 'M 3.9 21.9 C 5.2 23.4, 9.2 30.7, 11.9 30.7 C 14.7 30.7, 18.8 23.4, 20.2 22.0',
    },
    {
      id: 'installer', number: '02', title: 'Installer for Windows',
      short: 'Installs normally, with a Start menu entry.',
      description: 'The ordinary Windows setup program. It installs the application, adds it to the Start menu, and registers an uninstaller. The expedition is kept in your user profile under Ostmere, so it survives reinstalling and updating.',
      file: 'Ostmere-Setup-0.1.0.exe', size: '2.0 MB', href: '/downloads/Ostmere-Setup-0.1.0.exe',
      shaft: 'M 12.1 2.1 C 12.0 4.4, 11.7 11.1, 11.7 15.8 C 11.8 20.4, 12.1 27.5, 12.1 29.9',
      head: 'M 4.0 21.9 C 5.4 23.3, 9.3 30.4, 11.9 30.5 C 14.6 30.5, 18.6 23.5, 19.9 22.1',
    },
  ])('$id', (want) => {
    const section = one(list, byId(want.id));
    expect(section.tag).toBe('section');
    // Named by its title.
    const title = one(section, byId(String(section.props['aria-labelledby'])));
    expect([title.tag, text(title)]).toEqual(['h3', want.title]);

    expect(text(section)).toBe(
      `${want.number}${want.title}${want.short}${want.description}${want.file} · ${want.size}Download${`Download ${want.title}, ${want.size}`}`,
    );
    // The number, the separator and the drawn button face are for the eye only.
    expect(spoken(section)).toBe(
      `${want.title}${want.short}${want.description}${want.file}${want.size}Download ${want.title}, ${want.size}`,
    );
    expect(one(section, hasClass('sv-dl-number')).props['aria-hidden']).toBe('true');

    const link = one(section, (el) => el.tag === 'a');
    expect(link.props.href).toBe(want.href);
    expect(link.props.download).toBe(want.file);
    expect(link.props.target).toBeUndefined();
    expect(spoken(link)).toBe(`Download ${want.title}, ${want.size}`);
    expect(text(one(link, hasClass('sv-visually-hidden')))).toBe(`Download ${want.title}, ${want.size}`);

    const arrow = one(link, (el) => el.tag === 'svg');
    expect(arrow.props).toMatchObject({
      width: '16', height: '20', viewBox: '0 0 24 34', fill: 'none', stroke: 'currentColor',
      'stroke-width': '1.6', 'stroke-linecap': 'round', 'stroke-linejoin': 'round', 'aria-hidden': 'true',
    });
    expect(all(arrow, (el) => el.tag === 'path').map((p) => p.props.d)).toEqual([want.shaft, want.head]);
  });
});

test('the marginalia: a section named by its heading, four notes, two words of the second in italics', () => {
  const margin = one(page, (el) => el.tag === 'section' && el.props['aria-labelledby'] === 'sv-dl-marginalia-heading');
  expect(text(one(margin, byId('sv-dl-marginalia-heading')))).toBe('Marginalia');
  const notes = all(margin, (el) => el.tag === 'dt' || el.tag === 'dd').map((el) => [el.tag, text(el)]);
  expect(notes).toEqual([
    ['dt', 'Windows only'],
    ['dd', 'There is no macOS or Linux build. Everywhere else, the world runs in the browser: the same world, from the plate.'],
    ['dt', 'Unsigned'],
    ['dd', 'These builds carry no code-signing certificate, so Windows SmartScreen will warn you the first time you run one. Choose More info, then Run anyway. If Smart App Control is switched on, Windows will refuse to run them at all, and says so: an application control policy has blocked this file. Nothing here can fix that from the outside; the setting is in Windows Security, under App & browser control.'],
    ['dt', 'WebView2'],
    ['dd', 'The application draws through Microsoft Edge WebView2, which ships with Windows 11 and with up-to-date Windows 10. If it is missing, Windows offers to fetch it.'],
    ['dt', 'Your expedition'],
    ['dd', 'Saved as a plain file you can copy or delete. The portable build keeps it inside its own folder; the installed build keeps it in your user profile. Nothing is uploaded anywhere, and nothing is ever sold.'],
  ]);
  expect(all(margin, (el) => el.tag === 'em').map(text)).toEqual(['More info', 'Run anyway']);
});

test('the sheet ends with its closing line, after everything else', () => {
  const sheet = page.children[0] as El;
  const last = sheet.children.at(-1)!;
  expect(text(last)).toBe('End of sheet');
  expect(all(page, (el) => el.tag === 'a').map((a) => a.props.href)).toEqual([
    '/', '/downloads/Ostmere-Portable.zip', '/downloads/Ostmere-Setup-0.1.0.exe',
  ]);
});

describe('the page head', () => {
  const read = (path: string) => readFileSync(resolve(import.meta.dirname, '../..', path), 'utf8');
  const head = read('download/index.html');
  const world = read('index.html');
  // Every meta and link tag of a head, as written, keyed by what it names.
  const tags = (html: string) =>
    new Map([...html.matchAll(/<(?:meta|link)\b[^>]*>/g)].map(([tag]) => [
      /(?:name|property|rel|charset)="?([^"\s]*)/.exec(tag)![1], tag,
    ]));

  test('title and description are its own', () => {
    expect(head).toContain('<title>QUILLON, Ostmere for Windows</title>');
    expect(tags(head).get('description')).toBe(
      '<meta name="description" content="The desktop edition of Ostmere: a portable build and an installer, for Windows." />',
    );
  });

  test('language, theme colour, colour scheme, icons and social tags are the world page\'s', () => {
    expect(head).toContain('<html lang="en">');
    const mine = tags(head);
    const theirs = tags(world);
    theirs.delete('description');
    expect(theirs.size).toBeGreaterThanOrEqual(13);
    for (const [key, tag] of theirs) expect(mine.get(key), key).toBe(tag);
    expect(mine.size).toBe(theirs.size + 1);
  });
});

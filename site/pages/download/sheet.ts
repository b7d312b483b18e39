// What the download page says: the two builds of the desktop edition and the notes beside them.

/** A run of text, or a run set in italics. */
export type Run = string | { em: string };

export interface DownloadEntry {
  /** Shown beside the entry, for the eye only. */
  number: string;
  /** The section's id, so "/download/#installer" lands on it. */
  id: 'portable' | 'installer';
  title: string;
  shortLine: string;
  description: string;
  file: string;
  size: string;
  href: string;
  /** The hand-drawn down arrow, in a 24 × 34 box: shaft and head, each build with its own hand. */
  arrow: { shaft: string; head: string };
}

export const downloads: readonly DownloadEntry[] = [
  {
    number: '01',
    id: 'portable',
    title: 'Portable for Windows',
    shortLine: 'No installation. Unpack the folder and run it.',
    description:
      'A single archive containing the application and nothing else. Unzip it anywhere you like (a documents folder, an external drive) and run Ostmere.exe from inside. Nothing is written outside that folder: the expedition is saved beside the executable, so the whole thing travels if you move it.',
    file: 'Ostmere-Portable.zip',
    size: '2.2 MB',
    href: '/downloads/Ostmere-Portable.zip',
    arrow: {
      shaft: 'M 11.9 2.0 C 12.0 4.3, 12.2 11.1, 12.2 15.8 C 12.3 20.4, 12.2 27.5, 12.2 29.9',
      head: 'M 3.9 21.9 C 5.2 23.4, 9.2 30.7, 11.9 30.7 C 14.7 30.7, 18.8 23.4, 20.2 22.0',
    },
  },
  {
    number: '02',
    id: 'installer',
    title: 'Installer for Windows',
    shortLine: 'Installs normally, with a Start menu entry.',
    description:
      'The ordinary Windows setup program. It installs the application, adds it to the Start menu, and registers an uninstaller. The expedition is kept in your user profile under Ostmere, so it survives reinstalling and updating.',
    file: 'Ostmere-Setup-0.1.0.exe',
    size: '2.0 MB',
    href: '/downloads/Ostmere-Setup-0.1.0.exe',
    arrow: {
      shaft: 'M 12.1 2.1 C 12.0 4.4, 11.7 11.1, 11.7 15.8 C 11.8 20.4, 12.1 27.5, 12.1 29.9',
      head: 'M 4.0 21.9 C 5.4 23.3, 9.3 30.4, 11.9 30.5 C 14.6 30.5, 18.6 23.5, 19.9 22.1',
    },
  },
];

export interface Note {
  term: string;
  text: readonly Run[];
}

export const marginalia: readonly Note[] = [
  {
    term: 'Windows only',
    text: ['There is no macOS or Linux build. Everywhere else, the world runs in the browser: the same world, from the plate.'],
  },
  {
    term: 'Unsigned',
    text: [
      'These builds carry no code-signing certificate, so Windows SmartScreen will warn you the first time you run one. Choose ',
      { em: 'More info' },
      ', then ',
      { em: 'Run anyway' },
      '. If Smart App Control is switched on, Windows will refuse to run them at all, and says so: an application control policy has blocked this file. Nothing here can fix that from the outside; the setting is in Windows Security, under App & browser control.',
    ],
  },
  {
    term: 'WebView2',
    text: ['The application draws through Microsoft Edge WebView2, which ships with Windows 11 and with up-to-date Windows 10. If it is missing, Windows offers to fetch it.'],
  },
  {
    term: 'Your expedition',
    text: ['Saved as a plain file you can copy or delete. The portable build keeps it inside its own folder; the installed build keeps it in your user profile. Nothing is uploaded anywhere, and nothing is ever sold.'],
  },
];

export const sheet = {
  kicker: 'Ostmere · desktop edition',
  title: 'QUILLON',
  lede: 'The whole of Ostmere, kept on your own machine. The same world, the same ink; the expedition is written to a file instead of a browser, and it stays there.',
  version: 'Version 0.1.0 · Windows 10 and 11, 64-bit',
  back: '← Return to the plate',
  downloadsHeading: 'Downloads for Windows',
  marginaliaHeading: 'Marginalia',
  end: 'End of sheet',
} as const;

/** What a screen reader hears for a download button, in place of the drawn arrow and the word. */
export const downloadLabel = (entry: DownloadEntry): string => `Download ${entry.title}, ${entry.size}`;

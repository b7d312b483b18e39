// The site's lint: the direction of imports (README: content → engine wrapper → expedition → views, no
// circles, the engine reached through its one door) and the faults the recommended rules catch.
import js from '@eslint/js';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Lowest first: a folder may import from the folders before it, never from one after it. `lib/` imports
// nothing of the site; the views run plate → scenes (which take the plate's place) → journal → pages.
const layers = ['lib', 'content', 'engine', 'expedition', 'walkable', 'raster', 'plate', 'scenes', 'journal', 'pages'];

const upward = layers.slice(0, -1).map((layer, i) => ({
  target: `./${layer}`,
  from: layers.slice(i + 1).map((above) => `./${above}`),
  message: `${layer}/ sits below ${layers.slice(i + 1).join(', ')}: imports run the other way.`,
}));

// Outside engine/, the WebAssembly engine is reached through engine/index.ts alone.
const engineDoor = {
  target: `./!(engine)/**`,
  from: './engine',
  except: ['./index.ts'],
  message: 'Import the engine through its door, engine/index.ts.',
};

export default tseslint.config(
  { ignores: ['node_modules/**', 'out/**', 'public/**'] },
  { linterOptions: { reportUnusedDisableDirectives: 'error' } },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx,mjs,js}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { 'import-x': importX },
    settings: {
      'import-x/extensions': ['.ts', '.tsx', '.mjs', '.js'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.mjs', '.js', '.json', '.d.mts'] })],
    },
    rules: {
      // Types are tsc's (strict): an `any` in a listener's signature is deliberate, for any event target.
      '@typescript-eslint/no-explicit-any': 'off',
      // A leading underscore or a rest sibling names what is left out on purpose.
      '@typescript-eslint/no-unused-vars': ['error', {
        argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none', ignoreRestSiblings: true,
      }],
      // The engine module lives in build/wasm: a suite that looks for it anywhere else finds nothing and
      // would skip; tests/support/engine.ts loads it and fails loudly without a build.
      'no-restricted-syntax': ['error', {
        selector: 'Literal[value=/engine\\/build/]',
        message: 'The engine module is built into build/wasm: load it through tests/support/engine.ts.',
      }],
      'import-x/no-cycle': ['error', { ignoreExternal: true, includeTypes: true }],
      'import-x/no-restricted-paths': ['error', { basePath: import.meta.dirname, zones: [...upward, engineDoor] }],
    },
  },
  {
    // Tests and their support reach into any folder to set up what they check.
    files: ['**/*.test.{ts,tsx}', 'tests/**'],
    // A fake class hands its instance to the test that made it.
    rules: { 'import-x/no-restricted-paths': 'off', '@typescript-eslint/no-this-alias': 'off' },
  },
);

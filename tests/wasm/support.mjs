// What the node tests of the WebAssembly module share: where the module and the sources are
// (ZELK_MODULE_DIR and ZELK_SOURCE_DIR, set by ctest), the loaded module, and the golden cases.

import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const sourceDir =
    process.env.ZELK_SOURCE_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const moduleDir = process.env.ZELK_MODULE_DIR ?? join(sourceDir, 'build/wasm/zelk');
export const zelkNode = join(moduleDir, 'zelk-node.mjs');

// The module reads today's date when it loads and when a project is made.
await import('./fixed_today.mjs');
export const fixedToday = new URL('./fixed_today.mjs', import.meta.url).href;

export const zelkModule = await import(pathToFileURL(join(moduleDir, 'zelk.mjs')).href);
export const zelk = await zelkModule.load();

// Each folder under tests/golden holds a project file and what zelk-cli prints for it
// (design.json, and range.json where present); a file named "metric" opens it metric.
export function goldenCases() {
  const root = join(sourceDir, 'tests/golden');
  return readdirSync(root, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && existsSync(join(root, entry.name, 'project.zlk')))
    .map((entry) => {
      const folder = join(root, entry.name);
      return {
        name: entry.name,
        project: join(folder, 'project.zlk'),
        metric: existsSync(join(folder, 'metric')),
        expected: Object.fromEntries(['design', 'range']
          .filter((verb) => existsSync(join(folder, `${verb}.json`)))
          .map((verb) => [verb, readFileSync(join(folder, `${verb}.json`), 'utf8')])),
      };
    })
    .sort((a, b) => a.name.localeCompare(b.name));
}

export function projectBytes(path) {
  return new Uint8Array(readFileSync(path));
}

// Asserts that two long texts are equal, telling only where they first differ.
export function assertSameText(actual, expected, what = 'text') {
  if (actual === expected) return;
  let at = 0;
  while (at < actual.length && actual[at] === expected[at]) ++at;
  const around = (text) => JSON.stringify(text.slice(Math.max(0, at - 60), at + 60));
  throw new Error(`${what} differs at character ${at} of ${expected.length}:\n` +
                  `  actual:   ${around(actual)}\n  expected: ${around(expected)}`);
}

// What the browser tests share: Debian's Chromium driven by playwright-core, the built site
// served on a free port of localhost, the sample projects, and zelk-cli's output to compare.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { serve } from '../scripts/serve.mjs';

export const webDir = fileURLToPath(new URL('..', import.meta.url));
export const sourceDir = resolve(webDir, '..');
export const distDir = join(webDir, 'dist');
export const moduleDir = resolve(process.env.ZELK_MODULE_DIR ?? join(sourceDir, 'build/wasm/zelk'));
export const nativeCli = resolve(process.env.ZELK_NATIVE_CLI ?? join(sourceDir, 'build/ci/src/cli/zelk-cli'));
export const sample1 = join(sourceDir, 'samples/sample1.zlk');
export const sample2 = join(sourceDir, 'samples/sample2.zlk');

/**
 * Chromium without a window and without a network of its own; playwright-core gives each
 * launch a fresh profile folder of its own and removes it afterwards.
 */
export const chromiumPath = process.env.ZELK_CHROMIUM ?? '/usr/bin/chromium';
// The sandbox cannot start as root (CI runs as root).
export const chromiumArgs = ['--headless', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
  '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function launch() {
  return chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
}

/** The built site on localhost: {url, close()}. */
export async function site() {
  const { server, url } = await serve(distDir, 0);
  return { url, close: () => new Promise((done) => server.close(done)) };
}

/** What zelk-cli prints for a command, as an object. */
export function cli(...args) {
  try {
    return JSON.parse(execFileSync(nativeCli, args, { encoding: 'utf8' }));
  } catch (error) {
    if (error.stdout) return JSON.parse(error.stdout);
    throw error;
  }
}

/**
 * A page on the site, with window.print recorded rather than shown and no save dialog;
 * `requests` collects the URL of every request the page makes.
 */
export async function openPage(browser, url, { width = 1280, height = 800, requests = null, context: shared = null,
  colorScheme = 'light' } = {}) {
  const context = shared ?? await newContext(browser, { width, height, colorScheme });
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error));
  if (requests) page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).waitFor();
  return { page, context, failures };
}

/**
 * A browser context (a profile of its own: storage, tabs; the system's colours light or dark;
 * a locale where one is given)
 * whose pages record window.print
 * (with the page's title then) rather than show it, and have no File System Access: files
 * come from the file picker and go as downloads.
 */
export async function newContext(browser, { width = 1280, height = 800, colorScheme = 'light', locale = undefined } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true, colorScheme,
    ...(locale ? { locale } : {}) });
  await context.addInitScript(() => {
    window.printed = 0;
    window.printTitles = [];
    window.print = () => {
      window.printed += 1;
      window.printTitles.push(document.title);
    };
    delete window.showSaveFilePicker;
    delete window.showOpenFilePicker;
  });
  return context;
}

/** Chooses a file through File > Open... and the browser's file picker. */
export async function chooseFile(page, path) {
  await page.getByRole('button', { name: 'File' }).click();
  const chooser = await fileChooserAfter(page, () => page.getByRole('button', { name: 'Open...' }).click());
  await chooser.setFiles(path);
}

/**
 * The file picker that an action opens. Playwright takes over the page's file pickers only
 * once the page has heard that it waits for one: a key press sent beside the wait can reach
 * the page first, and its picker then never comes. A round trip to the page after the wait
 * is set up lets it hear first.
 */
export async function fileChooserAfter(page, action) {
  const chooser = page.waitForEvent('filechooser');
  await page.evaluate(() => null);
  await action();
  return chooser;
}

/** Opens a project through File > Open... and the browser's file picker. */
export async function openProject(page, path) {
  await chooseFile(page, path);
  await page.waitForFunction((name) => document.title.endsWith(name), path.split('/').pop());
}

/** What a call of the module throws, or null. */
export function refusalOf(call) {
  try {
    call();
  } catch (error) {
    return error;
  }
  return null;
}

/** Chooses an item of a menu of the window shown. */
export async function menu(page, title, item) {
  await page.getByRole('navigation', { name: /^Menu of / }).getByRole('button', { name: title, exact: true }).click();
  await page.getByRole('button', { name: item, exact: true }).click();
}

/**
 * A browser and the built site for the tests of a file, started before them and stopped
 * after them: {browser, server} once the tests run.
 */
export function browserAndSite() {
  const shared = { browser: null, server: null };
  before(async () => {
    shared.browser = await launch();
    shared.server = await site();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

let loaded = null;
/** The module itself in node, to compare the page with what it makes of the same steps. */
export function nodeModule() {
  loaded ??= import(join(moduleDir, 'zelk.mjs')).then((module) => module.load());
  return loaded;
}

/**
 * A project of the module in node opened from a sample file, as the page opens it; a new
 * project with the defaults when the path is null.
 */
export async function nodeProject(path) {
  const zelk = await nodeModule();
  if (path === null) return new zelk.Project();
  return zelk.open(readFileSync(path), { name: path.split('/').pop() });
}

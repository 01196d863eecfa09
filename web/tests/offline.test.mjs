// The app without a network: the single HTML file opened from the disk, and the static site,
// each run through a design analysis and a sizing search while every request the page makes
// is recorded.
import assert from 'node:assert/strict';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { cli, distDir, launch, menu, openPage, openProject, sample1, site } from './support.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

async function designRecordingRequests(url) {
  const requests = [];
  const { page, context, failures } = await openPage(browser, url, { requests });
  await openProject(page, sample1);
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
  const shown = await page.getByLabel('Head Water Depth').inputValue();
  // The sizing search's worker comes from the page itself.
  await page.getByRole('button', { name: 'Input', exact: true }).click();
  await menu(page, 'Size', 'Size the Culvert...');
  await page.getByRole('button', { name: 'Size', exact: true }).click();
  await page.waitForFunction(() => document.querySelector('.sizing .summary')?.textContent?.startsWith('Chosen'));
  await context.close();
  // A blob: address names bytes the page made itself (the worker's script): no request of a host.
  return { requests: requests.filter((request) => !request.startsWith('blob:')), shown, failures };
}

test('the single HTML file works from file:// and makes no request at all', async () => {
  const file = join(distDir, 'zelk.html');
  assert.ok(existsSync(file), 'npm run build makes dist/zelk.html');
  const url = pathToFileURL(file).href;
  const { requests, shown, failures } = await designRecordingRequests(url);
  assert.equal(shown, cli('design', sample1).display.lblHWdepth);
  assert.deepEqual(requests.filter((request) => request !== url), []);
  assert.deepEqual(failures, []);
  // Everything is in the one file: no folder of assets beside it is needed.
  assert.ok(statSync(file).size > 500_000);
});

test('the static site asks nothing of any host but its own', async () => {
  const server = await site();
  try {
    const { requests, shown } = await designRecordingRequests(server.url);
    assert.equal(shown, cli('design', sample1).display.lblHWdepth);
    assert.ok(requests.length > 0);
    assert.deepEqual(requests.filter((request) => !request.startsWith(server.url)), []);
  } finally {
    await server.close();
  }
});

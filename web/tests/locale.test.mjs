// Under a German locale (Chromium started with --lang=de-DE, the page's locale de-DE), where the
// number pad's decimal key types a comma: "400,5" typed into Design Discharge enters 400.5,
// which the design run analyses.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { chromiumArgs, chromiumPath, newContext, openPage, openProject, sample1, site } from './support.mjs';

let browser;
let server;
before(async () => {
  browser = await chromium.launch({ executablePath: chromiumPath, args: [...chromiumArgs, '--lang=de-DE'] });
  server = await site();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('"400,5" typed into Design Discharge under de-DE is analysed as 400.5', async () => {
  const context = await newContext(browser, { locale: 'de-DE' });
  const { page } = await openPage(browser, server.url, { context });
  assert.equal(await page.evaluate(() => navigator.language), 'de-DE');
  assert.equal(await page.evaluate(() => (400.5).toLocaleString()), '400,5');
  await openProject(page, sample1);
  const discharge = page.getByLabel('Design Discharge');
  await discharge.click();
  await page.keyboard.type('400,5');
  assert.equal(await discharge.inputValue(), '400.5');
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
  assert.equal(await page.locator('#lblDischarge').inputValue(), '400.5');
  await context.close();
});

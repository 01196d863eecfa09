// The paper of the reports: A4 where the browser's language names a country of A4, letter in
// the United States and Canada, until it is chosen in the preview, which shows the page on it;
// printing takes it (the page size the print dialog is given), and it is kept for the next visit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserAndSite, menu, newContext, openPage, openProject, sample1 } from './support.mjs';

const shared = browserAndSite();
// The sheet the preview shows, in CSS pixels, and the page size printing asks for.
const sheet = (page) => page.locator('.report .page svg').evaluate((svg) => `${svg.getAttribute('width')} x ${svg.getAttribute('height')}`);
const printedOn = (page) => page.evaluate(() => document.getElementById('page-size')?.textContent ?? '');

test('the paper follows the browser\'s country until chosen, and the choice is kept', async () => {
  for (const [locale, paper] of [['en-US', 'letter'], ['fr-CA', 'letter'], ['de-DE', 'a4'], ['en-GB', 'a4']]) {
    const context = await newContext(shared.browser, { locale });
    const { page } = await openPage(shared.browser, shared.server.url, { context });
    await openProject(page, sample1);
    await menu(page, 'File', 'Print Preview');
    assert.equal(await page.getByLabel('Paper:').inputValue(), paper, locale);
    await context.close();
  }

  const context = await newContext(shared.browser, { locale: 'en-US' });
  const { page } = await openPage(shared.browser, shared.server.url, { context });
  await openProject(page, sample1);
  await page.getByRole('button', { name: 'Press Button to Analyze Range of Discharges' }).click();
  await menu(page, 'File', 'Print Preview');
  assert.equal(await sheet(page), '1056 x 816');
  await page.getByRole('button', { name: 'Print', exact: true }).click();
  assert.match(await printedOn(page), /size: letter landscape/);
  // A4 chosen: the table's page is an A4 sheet turned, and so is what is printed.
  await page.getByLabel('Paper:').selectOption('A4');
  await page.waitForFunction(() => document.querySelector('.report .page svg')?.getAttribute('width') === '1122.52');
  assert.equal(await sheet(page), '1122.52 x 793.7');
  await page.getByRole('button', { name: 'Print', exact: true }).click();
  assert.match(await printedOn(page), /size: A4 landscape/);
  // Kept: after a reload the input report goes on A4 as well.
  await page.reload();
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).waitFor();
  await menu(page, 'File', 'Print Preview');
  assert.equal(await sheet(page), '793.7 x 1122.52');
  await context.close();
});

// The sizing window as the desktop's: reached from the input form's Size menu by mouse and by
// keyboard, the search in a Web Worker with its progress and Cancel (the page live meanwhile),
// the table zelk-cli size finds (feasible rows first, the chosen one marked, failing values with
// their margins), sorting, copying, the sizing report, and "Use This Size" typing the candidate
// into the form as edits that are kept like the user's own.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { browserAndSite, cli, fileChooserAfter, menu, nativeCli, openPage, openProject, sample1 } from './support.mjs';

const shared = browserAndSite();
const summary = (page) => page.locator('.sizing .summary');
const rows = (page) => page.locator('.candidate-rows > [role="row"]');
const searchEnded = (page) => page.waitForFunction(() => {
  const text = document.querySelector('.sizing .summary')?.textContent ?? '';
  return text.startsWith('Chosen') || text === 'The search was cancelled.';
}, null, { timeout: 60000 });

async function openSizing(page) {
  await openProject(page, sample1);
  await menu(page, 'Size', 'Size the Culvert...');
  await page.getByRole('heading', { name: 'Size the Culvert' }).waitFor();
}

test('the search runs in a worker and shows what zelk-cli size finds; sorting, copying and the report', async () => {
  const { page, context, failures } = await openPage(shared.browser, shared.server.url, { width: 1366, height: 768 });
  await openSizing(page);
  await page.getByLabel('Allowable Headwater Elevation (ft)').fill('507');
  await page.getByLabel('Maximum Outlet Velocity (ft/s)').fill('12');
  await page.getByLabel('A hydraulic jump forms and ends inside the barrel').check();
  await page.getByLabel('Inlets:').selectOption('Every inlet offered');
  await page.getByRole('button', { name: 'Size', exact: true }).click();
  // While it runs the page goes on: the input form is shown and comes back, Cancel is offered.
  await page.getByRole('button', { name: 'Cancel' }).waitFor();
  await page.getByRole('navigation', { name: 'Open windows' }).getByRole('button', { name: 'Input' }).click();
  assert.equal(await page.getByLabel('Design Discharge').inputValue(), '400');
  await page.getByRole('navigation', { name: 'Open windows' }).getByRole('button', { name: 'Sizing' }).click();
  await searchEnded(page);

  const args = ['size', sample1, '--hw-max', '507', '--vout-max', '12', '--jump-in-barrel', '--inlets', 'all'];
  const native = cli(...args);
  let text = '';
  try {
    text = execFileSync(nativeCli, [...args, '--text'], { encoding: 'utf8' });
  } catch (error) {
    text = error.stdout;
  }
  assert.equal(await summary(page).textContent(), text.split('\n').find((line) => line.startsWith('Chosen: ')));
  assert.equal(await rows(page).count(), native.candidates.length);
  // The chosen row is selected and marked, and stands among the feasible rows that come first.
  const first = rows(page).first();
  assert.equal(await first.getByRole('radio').isChecked(), true);
  assert.equal(await first.getByRole('cell').nth(1).textContent(), `box ${native.chosen.span} x ${native.chosen.rise}`);
  const chosen = await first.getByRole('radio').getAttribute('aria-label');
  assert.match(chosen, /, chosen$/);
  const feasible = native.candidates.filter((candidate) => candidate.feasible).length;
  const fails = await rows(page).evaluateAll((list) => list.map((row) => row.children[10].textContent));
  assert.ok(feasible > 0 && fails.slice(0, feasible).every((text) => text === '') && fails[feasible] !== '');
  // A single box of 3 by 2 ft with the entered inlet: far beyond the limits, by its margins.
  const smallest = await rows(page).evaluateAll((list) => list.map((row) => [...row.children].map((cell) => cell.textContent))
    .find((cells) => cells[1] === 'box 3 x 2' && cells[2] === '1' && cells[9] === 'Wingwall, 1.5:1 Bevel (18-34 deg. Flare)'));
  assert.deepEqual([smallest[4], smallest[6]], ['691.55 (-184.55), fails', '66.67 (-54.67), fails']);

  // A heading sorts; the feasible rows stay first and the chosen one selected.
  await page.getByRole('columnheader', { name: 'Vout (ft/s)' }).getByRole('button').click();
  assert.equal(await page.getByRole('columnheader', { name: 'Vout (ft/s)' }).getAttribute('aria-sort'), 'ascending');
  const velocities = (await rows(page).evaluateAll((list) => list.slice(0, 40).map((row) => Number(row.children[6].textContent))));
  assert.deepEqual(velocities, [...velocities].sort((a, b) => a - b));
  assert.equal(await page.locator('.candidate-rows input:checked').getAttribute('aria-label'), chosen);

  // Ctrl+C in the table gives the whole table under its headings.
  const copied = page.evaluate(() => new Promise((done) => window.addEventListener('copy',
    (event) => done(event.clipboardData.getData('text/plain')), { once: true })));
  await page.locator('.candidate-rows input:checked').focus();
  await page.keyboard.press('Control+C');
  const table = await copied;
  assert.match(table, /^Chosen\tSize \(ft\)\tBarrels\tArea \(ft2\)\tHW elev \(ft\)\tHW\/D\tVout \(ft\/s\)\tFroude\tJump\tInlet\tFails\n/);
  assert.equal(table.split('\n').length, native.candidates.length + 2);

  // The sizing report, previewed and printed under the desktop's job name.
  await page.getByRole('button', { name: 'Print Preview' }).click();
  await page.getByRole('heading', { name: 'Preview Sizing' }).waitFor();
  assert.match(await page.getByRole('document', { name: 'Report page' }).textContent(), /CULVERT SIZING.*Governed by:/s);
  await page.getByRole('navigation', { name: 'Menu of Preview' }).getByRole('button', { name: 'Close' }).click();
  await page.getByRole('button', { name: 'Print...' }).click();
  assert.deepEqual(await page.evaluate(() => window.printTitles), ['ZELK - Sizing - sample1.zlk']);
  assert.deepEqual(failures, []);
  await context.close();
});

test('Use This Size types the candidate into the form, kept through a reload; sizes of the other units are refused', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openSizing(page);
  await page.getByLabel('Allowable Headwater Elevation (ft)').fill('507');
  await page.getByLabel('Maximum Outlet Velocity (ft/s)').fill('12');
  await page.getByRole('button', { name: 'Size', exact: true }).click();
  await searchEnded(page);
  // A pipe candidate of another row, double-clicked as on the desktop; here a single box.
  await page.getByRole('button', { name: 'Use This Size' }).click();
  await page.getByRole('heading', { name: 'sample1.zlk' }).waitFor();
  assert.equal(await page.getByLabel('Span').inputValue(), '12');
  assert.equal(await page.getByLabel('Rise').inputValue(), '3');
  assert.equal(await page.getByLabel('Number of Barrels').inputValue(), '1');
  assert.equal(await page.evaluate(() => window.zelkApp.workspace.project.changed), true);
  // The edits are the tab's own: a reload brings the form back exactly.
  await page.evaluate(() => window.zelkApp.workspace.settled());
  page.on('dialog', (dialog) => void dialog.accept());
  await page.reload();
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).waitFor();
  assert.equal(await page.getByLabel('Span').inputValue(), '12');
  assert.equal(await page.getByRole('status').textContent(), 'Unsaved changes to sample1.zlk restored.');

  // Sizes found in feet are not typed into a form switched to metric since.
  await menu(page, 'Size', 'Size the Culvert...');
  await page.getByRole('button', { name: 'Size', exact: true }).click();
  await searchEnded(page);
  await page.getByRole('navigation', { name: 'Open windows' }).getByRole('button', { name: 'Input' }).click();
  await menu(page, 'Unit', 'Metric');
  await page.getByRole('navigation', { name: 'Open windows' }).getByRole('button', { name: 'Sizing' }).click();
  await page.getByRole('button', { name: 'Use This Size' }).click();
  await page.getByRole('alertdialog').getByText('The sizes were found in English units (ft); switch the input form back to English units to use one.').waitFor();
  await context.close();
});

test('by keyboard: Alt+S and C open the window, its underlined letters reach its controls; Cancel ends a long search', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await page.locator('#window-title').focus();
  await page.keyboard.press('Alt+S');
  await page.keyboard.press('c');
  await page.getByRole('heading', { name: 'Size the Culvert' }).waitFor();
  await page.keyboard.press('Alt+J');
  assert.equal(await page.getByLabel('A hydraulic jump forms and ends inside the barrel').isChecked(), true);
  await page.keyboard.press('Alt+H');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'cboShapes');
  await page.keyboard.press('End');
  await page.getByLabel('Barrels, at most').fill('20');
  // Sizes of its own: 2,000 boxes, each of 1 to 20 barrels, a search of seconds.
  const chooser = await fileChooserAfter(page, () => page.keyboard.press('Alt+O'));
  await chooser.setFiles({ name: 'many-sizes.csv', mimeType: 'text/csv',
    buffer: Buffer.from(Array.from({ length: 2000 }, (_, i) => `box,${3 + (i % 10)}.${Math.floor(i / 10)},2\n`).join('')) });
  await page.locator('.size-list', { hasText: 'many-sizes.csv' }).waitFor();
  await page.keyboard.press('Alt+S');
  await page.waitForFunction(() => document.querySelector('.sizing progress')?.value > 0);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Cancel');
  await page.keyboard.press('Enter');
  await searchEnded(page);
  assert.equal(await summary(page).textContent(), 'The search was cancelled.');
  assert.equal(await page.getByRole('button', { name: 'Cancel' }).isVisible(), false);
  assert.equal(await rows(page).count(), 0);

  // The next search takes a worker of its own; the table is reached with Tab, its rows with the arrows.
  await page.keyboard.press('Alt+D');
  assert.equal(await page.locator('.size-list').textContent(), 'the standard sizes');
  await page.getByLabel('Barrels, at most').fill('1');
  await page.keyboard.press('Alt+S');
  await searchEnded(page);
  assert.match(await summary(page).textContent(), /^Chosen: 1 x /);
  const selected = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  const chosen = await selected();
  await page.keyboard.press('ArrowDown');
  assert.notEqual(await selected(), chosen);
  await page.keyboard.press('Alt+U');
  await page.getByRole('heading', { name: 'sample1.zlk' }).waitFor();
  await context.close();
});

test('a criterion that is no number is refused naming its field, and nothing is searched', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openSizing(page);
  await page.getByLabel('Minimum Outlet Velocity (ft/s)').fill('fast');
  await page.getByRole('button', { name: 'Size', exact: true }).click();
  await page.getByRole('alertdialog').getByText('Minimum Outlet Velocity is not a number: "fast"').waitFor();
  await page.getByRole('alertdialog').getByRole('button', { name: 'OK' }).click();
  assert.equal(await page.getByRole('button', { name: 'Cancel' }).isVisible(), false);
  assert.equal(await summary(page).textContent(), '');
  await context.close();
});

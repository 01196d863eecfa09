// The browser app as an engineer uses it, in headless Chromium: a sample opened through the
// file picker, both runs read value by value against zelk-cli, a row analysis, the plots,
// a report printed to PDF, the unit switches, the keystroke rules and work that survives a
// reload.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { browserAndSite, chooseFile, cli, menu, nodeProject, openPage, openProject, refusalOf, sample1, sample2 } from './support.mjs';

// The unit labels of a result window stand beside its values; the values are compared here.
const unitLabels = new Set(['lblLLLPT', 'lblL', 'lblLPT']);

const shared = browserAndSite();

async function valuesShown(page, names) {
  return page.evaluate((ids) => Object.fromEntries(ids.map((id) => [id, document.getElementById(id)?.value ?? null])), names);
}

async function designOf(page) {
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
}

describe('sample 1 opened through the file picker', () => {
  test('the design run shows every value of zelk-cli design, with caption and unit', async () => {
    const { page, context, failures } = await openPage(shared.browser, shared.server.url);
    await openProject(page, sample1);
    await designOf(page);
    const expected = cli('design', sample1).display;
    const names = Object.keys(expected).filter((name) => !unitLabels.has(name));
    assert.deepEqual(await valuesShown(page, names), Object.fromEntries(names.map((name) => [name, expected[name]])));
    // Read as assistive technology reads them: the caption and the unit with the value.
    const headWater = page.getByLabel('Head Water Depth');
    assert.equal(await headWater.inputValue(), expected.lblHWdepth);
    assert.equal(await headWater.getAttribute('aria-label'), `Head Water Depth (${expected.lblL})`);
    assert.equal(await page.getByLabel('Outlet Velocity').inputValue(), expected.lblOutvelocity);
    assert.equal(await page.getByLabel('Discharge', { exact: false }).first().inputValue(), expected.lblDischarge);
    assert.deepEqual(failures, []);
    await context.close();
  });

  test('the range run shows zelk-cli range; a row button shows that row\'s analysis', async () => {
    const { page, context } = await openPage(shared.browser, shared.server.url);
    await openProject(page, sample1);
    await page.getByRole('button', { name: 'Press Button to Analyze Range of Discharges' }).click();
    await page.getByRole('heading', { name: 'Data Output Table' }).waitFor();
    const expected = cli('range', sample1).display;
    for (const [column, cells] of Object.entries(expected)) {
      if (unitLabels.has(column)) continue;
      const shown = await page.evaluate((name) => [...Array(11).keys()].map((row) =>
        document.getElementById(`${name}-${row}`)?.textContent), column);
      assert.deepEqual(shown, cells, column);
    }
    // The row's analysis, as the module in node makes it.
    const project = await nodeProject(sample1);
    project.range();
    const row = project.analyseRow(4).display;
    project.close();
    await page.getByRole('button', { name: new RegExp(`^Analyse row 4, ${expected.lblDischarge[4]}`) }).click();
    await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
    const names = Object.keys(row).filter((name) => !unitLabels.has(name));
    assert.deepEqual(await valuesShown(page, names), Object.fromEntries(names.map((name) => [name, row[name]])));
    // The return button of a row's analysis goes back to the table.
    await page.getByRole('button', { name: 'Press to Return to Data Table' }).click();
    await page.getByRole('heading', { name: 'Data Output Table' }).waitFor();
    await context.close();
  });

  test('the profile plot with its points and a rating curve are drawn and described', async () => {
    const { page, context } = await openPage(shared.browser, shared.server.url);
    await openProject(page, sample1);
    await designOf(page);
    await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
    const profile = page.getByRole('img', { name: 'Water surface profile' });
    await profile.waitFor();
    assert.match(await profile.getAttribute('aria-describedby'), /description/);
    assert.ok(await profile.locator('svg path, svg polyline, svg line').count() > 20);
    const points = page.locator('table.points tbody tr:not(.section):not(.gap)');
    assert.equal(await points.count(), cli('design', sample1).results.NYW - 1);
    await page.getByRole('button', { name: 'Press to Return to Output Form' }).click();
    await page.getByRole('button', { name: 'Press to Return to Data Table' }).click();
    await page.getByRole('button', { name: 'Press Button to Analyze Range of Discharges' }).click();
    await page.getByRole('heading', { name: 'Data Output Table' }).waitFor();
    await page.getByRole('button', { name: 'Press Button for Headwater Rating Curve' }).click();
    const curve = page.getByRole('img', { name: 'DISCHARGE vs. HEADWATER DEPTH', exact: false });
    await curve.waitFor();
    assert.ok(await curve.locator('svg *').count() > 20);
    await context.close();
  });

  test('a report printed to PDF holds the report\'s text on one letter page', async () => {
    const { page, context } = await openPage(shared.browser, shared.server.url);
    await openProject(page, sample1);
    await designOf(page);
    const shown = cli('design', sample1).display;
    await menu(page, 'File', 'Print');
    await page.waitForFunction(() => window.printed === 1);
    const folder = mkdtempSync(join(tmpdir(), 'zelk-pdf-'));
    const pdf = join(folder, 'output.pdf');
    writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    assert.equal(text.split('\f').filter((pageText) => pageText.trim()).length, 1);
    for (const value of [shown.lblProject, shown.lblHWdepth, shown.lblInletcontrol, shown.lblOutvelocity]) {
      assert.ok(text.includes(value.trim()), `${value} in the printed report`);
    }
    const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
    assert.match(info, /Page size:\s+612 x 792 pts \(letter\)/);
    await context.close();
  });
});

test('the unit switches: the input form in metric, and the analysis window as zelk-cli --metric', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await menu(page, 'Unit', 'Metric');
  const project = await nodeProject(sample1);
  project.units = 'metric';
  assert.equal(await page.getByLabel('Design Discharge').inputValue(), project.fields.get('txtDesDischarge'));
  assert.equal(await page.getByLabel('Design Discharge').getAttribute('aria-label'), 'Design Discharge (cms)');
  assert.equal(await page.getByLabel('Inlet Elevation').inputValue(), project.fields.get('txtInletelev'));
  project.close();
  await menu(page, 'Unit', 'English');
  await designOf(page);
  await menu(page, 'Unit', 'Metric');
  const metric = cli('design', sample1, '--metric').display;
  const names = Object.keys(metric).filter((name) => !unitLabels.has(name) && name !== 'lblDate');
  assert.deepEqual(await valuesShown(page, names), Object.fromEntries(names.map((name) => [name, metric[name]])));
  await context.close();
});

// A run that fails, or a file that cannot be read, tells what in the input caused it as a
// paragraph of its own under the program's message, as the desktop and zelk-cli tell it.
test('a failure\'s cause stands as a second paragraph under the program\'s message', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zelk-causes-'));
  const lines = readFileSync(sample1, 'latin1').split('\r\n');
  const withItem = (line, item, text) => lines.map((each, index) => (index === line ? each.split(',')
    .map((value, at) => (at === item ? text : value)).join(',') : each)).join('\r\n');
  const noBarrels = join(folder, 'no-barrels.zlk');
  writeFileSync(noBarrels, withItem(1, 3, '0'), 'latin1');
  const unreadable = join(folder, 'unreadable.zlk');
  writeFileSync(unreadable, withItem(2, 6, 'abc'), 'latin1');
  const { page, context } = await openPage(shared.browser, shared.server.url);
  const told = page.getByRole('alertdialog');
  const paragraphs = () => told.locator('.message-text p').allInnerTexts();

  await openProject(page, noBarrels);
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await told.waitFor();
  const failed = cli('design', noBarrels);
  assert.equal(failed.cause, 'Number of Barrels is 0');
  assert.deepEqual(await paragraphs(), [failed.message, failed.cause]);
  assert.equal(await told.getByRole('heading').textContent(), 'ZELK Monitor');
  await told.getByRole('button', { name: 'OK' }).click();

  await chooseFile(page, unreadable);
  await told.waitFor();
  const refused = cli('design', unreadable);
  assert.match(refused.cause, /^line 3, item 7 \(.*\): "abc" is not a number$/);
  assert.deepEqual(await paragraphs(), [refused.message.trim(), refused.cause]);
  await told.getByRole('button', { name: 'OK' }).click();
  await context.close();
  rmSync(folder, { recursive: true, force: true });
});

test('a number field takes digits and one point; Enter moves on; a refused option is told', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  const discharge = page.getByLabel('Design Discharge');
  await discharge.click();
  await page.keyboard.type('12a.5.3');
  assert.equal(await discharge.inputValue(), '12.53');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'txtMaxDischarge');
  // The options' rules: a single broken-back culvert has no upper break.
  await page.getByRole('radio', { name: 'Single Broken-back' }).check();
  assert.equal(await page.getByLabel('Upper Break Station').isDisabled(), true);
  // A run the module refuses (here the analysis fails on the defaults) says so with the
  // module's own message; a refusal at a field puts the focus there.
  const project = await nodeProject(null);
  project.fields.set('txtDesDischarge', '12.53');
  project.choose('single');
  const refusal = refusalOf(() => project.design());
  project.close();
  assert.ok(refusal, 'the module refuses the run');
  await designOf(page).catch(() => {});
  const dialog = page.getByRole('alertdialog');
  await dialog.waitFor();
  assert.ok((await dialog.innerText()).includes(refusal.message.trim()), await dialog.innerText());
  await dialog.getByRole('button').first().click();
  if (refusal.field) {
    await page.waitForFunction((field) => document.activeElement?.id === field, refusal.field);
  }
  await context.close();
});

test('work survives a reload; leaving with unsaved changes asks first', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample2);
  await page.getByLabel('Project', { exact: true }).fill('Elk Creek crossing');
  await page.getByLabel('Design Discharge').fill('131.5');
  await page.getByLabel('Maximum Discharge').focus();
  let asked = false;
  page.on('dialog', (dialog) => {
    asked ||= dialog.type() === 'beforeunload';
    void dialog.accept();
  });
  await page.reload();
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).waitFor();
  assert.equal(asked, true);
  assert.equal(await page.getByLabel('Project', { exact: true }).inputValue(), 'Elk Creek crossing');
  assert.equal(await page.getByLabel('Design Discharge').inputValue(), '131.5');
  assert.equal(await page.title(), 'sample2.zlk');
  // The restored project analyses as the same edits made in the module.
  const project = await nodeProject(sample2);
  project.fields.set('txtProject', 'Elk Creek crossing');
  project.fields.set('txtDesDischarge', '131.5');
  const expected = project.design().display;
  project.close();
  await designOf(page);
  assert.equal(await page.getByLabel('Head Water Depth').inputValue(), expected.lblHWdepth);
  // The recent projects list holds the file opened.
  await page.getByRole('button', { name: 'Input', exact: true }).click();
  await page.getByRole('button', { name: 'File', exact: true }).click();
  await page.getByRole('button', { name: '1 sample2.zlk' }).waitFor();
  await context.close();
});

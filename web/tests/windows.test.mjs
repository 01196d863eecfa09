// The windows as the desktop's: closing returns to the window that opened it, plots of an
// earlier run are closed by a newer one, access keys inside open menus, print job titles,
// number fields that select their text when clicked into and take a paste under their rule,
// and the HY-8 button saying where its files went.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserAndSite, fileChooserAfter, menu, openPage, openProject, sample1 } from './support.mjs';

const shared = browserAndSite();
const design = (page) => page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
const range = (page) => page.getByRole('button', { name: 'Press Button to Analyze Range of Discharges' }).click();
const heading = (page) => page.locator('#window-title').textContent();
const listed = (page) => page.getByRole('navigation', { name: 'Open windows' }).getByRole('button').allInnerTexts();

test('closing a preview or a plot returns to the window that opened it; a new run closes the old plots', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await design(page);
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
  await menu(page, 'File', 'Print Preview');
  await page.getByRole('navigation', { name: 'Menu of Preview' }).getByRole('button', { name: 'Close' }).click();
  assert.equal(await heading(page), 'Zelkara');
  // The profile plot's return button closes it.
  await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
  await page.getByRole('img', { name: 'Water surface profile' }).waitFor();
  await page.getByRole('button', { name: 'Press to Return to Output Form' }).click();
  assert.equal(await heading(page), 'Zelkara');
  assert.deepEqual(await listed(page), ['Input', 'Analysis']);
  // A plot left open is closed by the next run, whose results it does not show.
  await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
  await page.getByRole('button', { name: 'Input', exact: true }).click();
  await design(page);
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
  assert.deepEqual(await listed(page), ['Input', 'Analysis']);
  // A rating curve's return closes it, back to the table.
  await page.getByRole('button', { name: 'Input', exact: true }).click();
  await range(page);
  await page.getByRole('button', { name: 'Press Button for Headwater Rating Curve' }).click();
  await page.getByRole('button', { name: 'Return to Output Table' }).click();
  assert.equal(await heading(page), 'Data Output Table');
  assert.ok(!(await listed(page)).includes('Rating curve'));
  // The preview of the table opened from the table returns to the table.
  await menu(page, 'File', 'Print Preview');
  await page.getByRole('navigation', { name: 'Menu of Preview' }).getByRole('button', { name: 'Close' }).click();
  assert.equal(await heading(page), 'Data Output Table');
  await context.close();
});

test('Alt+F then O opens the file picker, as the underlined letters say; print jobs carry the desktop\'s titles', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await page.locator('#window-title').focus();
  await page.keyboard.press('Alt+F');
  const chooser = await fileChooserAfter(page, () => page.keyboard.press('o'));
  await chooser.setFiles(sample1);
  await page.waitForFunction(() => document.title === 'sample1.zlk');
  await design(page);
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
  await menu(page, 'File', 'Print');
  await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
  await menu(page, 'File', 'Print');
  assert.deepEqual(await page.evaluate(() => window.printTitles),
    ['ZELK - Analysis output - sample1.zlk', 'ZELK - Profile plot - sample1.zlk']);
  assert.equal(await page.title(), 'Zelkara');
  await context.close();
});

test('a click into a filled number field selects its text; a comma enters the point; a paste goes in under the field\'s rules', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  const discharge = page.getByLabel('Design Discharge');
  assert.equal(await discharge.inputValue(), '400');
  await discharge.click();
  await page.keyboard.type('333');
  assert.equal(await discharge.inputValue(), '333');
  await page.keyboard.type(',5,');
  assert.equal(await discharge.inputValue(), '333.5');
  const stored = () => page.evaluate(() => window.zelkApp.workspace.project.fields.get('txtDesDischarge'));
  assert.equal(await stored(), '333.5');
  const paste = (text) => discharge.evaluate((input, pasted) => {
    input.select();
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await paste(' 1250,5\t');
  assert.equal(await discharge.inputValue(), '1250.5');
  assert.equal(await stored(), '1250.5');
  await paste('4O0');
  const told = page.getByRole('alertdialog');
  await told.waitFor();
  assert.match(await told.innerText(), /Design Discharge takes digits and one decimal point: "4O0" holds "O"\. Nothing was pasted\./);
  await told.getByRole('button', { name: 'OK' }).click();
  assert.equal(await discharge.inputValue(), '1250.5');
  await context.close();
});

test('a text field refuses, typed, pasted or come by an input method, a character a project file cannot hold', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  const projectName = page.getByLabel('Project', { exact: true });
  const stored = () => page.evaluate(() => window.zelkApp.workspace.project.fields.get('txtProject'));
  const told = page.getByRole('alertdialog');
  const refusedAs = async (character) => {
    await told.waitFor();
    assert.equal(await told.locator('.message-text').innerText(),
      `Project cannot hold "${character}": a project file holds the characters of Windows-1252 (Western European) only.`);
    await told.getByRole('button', { name: 'OK' }).click();
  };
  // Typed (the click selects the name there): the euro sign and the dash are the code page's,
  // the omega is not and stays out.
  await projectName.click();
  await page.keyboard.type('Elk – 5 €');
  await page.keyboard.type('Ω');
  await refusedAs('Ω');
  assert.equal(await projectName.inputValue(), 'Elk – 5 €');
  assert.equal(await stored(), 'Elk – 5 €');
  // Pasted: nothing of the text goes in.
  await projectName.evaluate((input) => {
    const data = new DataTransfer();
    data.setData('text/plain', 'Łódź');
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await refusedAs('Ł');
  assert.equal(await stored(), 'Elk – 5 €');
  // Put in by an input method, past the keys: the field goes back to what it held.
  await projectName.evaluate((input) => {
    input.value += ' 橋';
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await refusedAs('橋');
  assert.equal(await projectName.inputValue(), 'Elk – 5 €');
  // The saved file holds the code page's bytes: the dash 0x96, the euro sign 0x80.
  const bytes = await page.evaluate(() => [...window.zelkApp.workspace.project.fileBytes('x.zlk').slice(0, 12)]);
  assert.deepEqual(bytes.slice(0, 12), [...Buffer.from('"Elk \x96 5 \x80"', 'latin1')].concat([0x2c]).slice(0, 12));
  await context.close();
});

test('the HY-8 button says where its two files went', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await design(page);
  await page.getByRole('button', { name: 'Press Button to Enter HY-8 Energy Dissipation' }).click();
  const box = page.getByRole('dialog');
  await box.getByRole('textbox').fill('culv');
  await box.getByRole('button', { name: 'OK' }).click();
  const told = page.getByRole('alertdialog');
  await told.waitFor();
  assert.match(await told.innerText(), /The two files culv\.INP and culv\.PC were downloaded: they are where this browser puts downloads/);
  await context.close();
});

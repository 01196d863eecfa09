// Files in and out of the browser app: a project dropped on the page, saved as a download,
// the HY-8 files and the pictures as downloads, and the irregular channel window's data.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { browserAndSite, chooseFile, menu, nodeModule, nodeProject, openPage, openProject, refusalOf, sample1, sample2 } from './support.mjs';

const shared = browserAndSite();

async function downloaded(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks);
}

/** The answer typed into the input box the app shows, then OK. */
async function answerInputBox(page, text) {
  const box = page.getByRole('dialog');
  await box.getByRole('textbox').fill(text);
  await box.getByRole('button', { name: 'OK' }).click();
}

test('a project dropped on the page opens as by the file picker', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  const bytes = [...readFileSync(sample2)];
  await page.evaluate((content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(content)], 'sample2.zlk'));
    document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, bytes);
  await page.waitForFunction(() => document.title === 'sample2.zlk');
  const project = await nodeProject(sample2);
  assert.equal(await page.getByLabel('Pipe Diameter').inputValue(), project.fields.get('txtDiameter'));
  assert.equal(await page.getByLabel('Culvert Material').inputValue(), project.lists.get('cboPipematerial'));
  project.close();
  await context.close();
});

test('a file that is not a project is refused with the reader\'s message; the open project stays', async () => {
  const broken = join(mkdtempSync(join(tmpdir(), 'zelk-web-')), 'broken.zlk');
  writeFileSync(broken, 'not a culvert project\n');
  const zelk = await nodeModule();
  const refusal = refusalOf(() => zelk.open(readFileSync(broken), { name: 'broken.zlk' }).close());
  assert.equal(refusal?.name ?? refusal?.constructor.name, 'ReadError');

  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await chooseFile(page, broken);
  const dialog = page.getByRole('alertdialog');
  await dialog.waitFor();
  assert.ok((await dialog.innerText()).includes(refusal.message.trim()), await dialog.innerText());
  await dialog.getByRole('button').first().click();
  assert.equal(await page.title(), 'sample1.zlk');
  assert.equal(await page.getByLabel('Design Discharge').inputValue(), '400');
  await context.close();
});

test('Save As downloads the bytes the program writes, and the project counts as saved', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await page.getByLabel('Project', { exact: true }).fill('Elk Creek, culvert 2');
  await menu(page, 'File', 'Save As...');
  const [download] = await Promise.all([page.waitForEvent('download'), answerInputBox(page, 'elk-creek-2')]);
  assert.equal(download.suggestedFilename(), 'elk-creek-2.zlk');
  const project = await nodeProject(sample1);
  project.fields.set('txtProject', 'Elk Creek, culvert 2');
  assert.deepEqual([...await downloaded(download)], [...project.save('elk-creek-2.zlk')]);
  project.close();
  assert.equal(await page.title(), 'elk-creek-2.zlk');
  // The browser cannot write the file itself (no File System Access here): that is told once.
  const note = page.getByRole('alertdialog');
  assert.match(await note.innerText(), /Save and Save As give the project as a download/);
  await note.getByRole('button', { name: 'OK' }).click();
  // Saved: opening another project asks nothing.
  await openProject(page, sample2);
  await context.close();
});

test('the HY-8 files and the pictures come as downloads', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample1);
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await page.getByRole('button', { name: 'Press Button to Enter HY-8 Energy Dissipation' }).click();
  const names = [];
  page.on('download', (item) => names.push(item.suggestedFilename()));
  await answerInputBox(page, 'culv');
  const instructions = page.getByRole('alertdialog');
  await instructions.waitFor();
  assert.match(await instructions.innerText(), /Press "D" then type "culv"/);
  await instructions.getByRole('button', { name: 'OK' }).click();
  assert.deepEqual(names.sort(), ['culv.INP', 'culv.PC']);

  await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
  const [png] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save Picture as PNG' }).click()]);
  assert.deepEqual([...(await downloaded(png)).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
  const [svg] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save Picture as SVG' }).click()]);
  assert.match((await downloaded(svg)).toString('utf8'), /<svg[^>]*viewBox="0 0 10890 8385"/);
  await context.close();
});

// A project title may hold characters an XML picture cannot (a bell, an escape, from a file
// made elsewhere): the plot leaves them out, so its PNG is made; a picture that cannot be made
// is told in a message, never thrown past the page.
test('Save Picture as PNG of a plot whose title holds control characters', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zelk-picture-'));
  const path = join(folder, 'bell.zlk');
  const lines = readFileSync(sample1, 'latin1').split('\r\n');
  lines[0] = lines[0].replace('Sample 1: Elk Creek crossing', 'Elk\x07Creek\x1b crossing');
  writeFileSync(path, lines.join('\r\n'), 'latin1');
  const { page, context, failures } = await openPage(shared.browser, shared.server.url);
  await openProject(page, path);
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
  await page.getByRole('img', { name: 'Water surface profile' }).waitFor();
  const [png] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save Picture as PNG' }).click()]);
  assert.deepEqual([...(await downloaded(png)).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
  // A picture the browser cannot read (here, its SVG cut short) is told, and nothing saved.
  await page.evaluate(() => {
    const original = window.zelkApp.savePicture.bind(window.zelkApp);
    window.zelkApp.savePicture = (svg, name) => original(svg.slice(0, svg.length / 2), name);
  });
  let saved = false;
  page.on('download', () => { saved = true; });
  await page.getByRole('button', { name: 'Save Picture as PNG' }).click();
  const told = page.getByRole('alertdialog');
  await told.waitFor();
  assert.match(await told.innerText(), /^ZELK\s+The picture could not be saved: /);
  assert.equal(saved, false);
  assert.deepEqual(failures, []);
  await context.close();
});

test('the irregular channel window shows the project\'s section and stores what is typed', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  await openProject(page, sample2);
  await page.getByRole('button', { name: 'Create/Edit Irregular Channel Data' }).click();
  await page.getByRole('heading', { name: 'Irregular TW Rating Curve' }).waitFor();
  const project = await nodeProject(sample2);
  const channel = project.irregularChannel();
  assert.equal(await page.getByRole('columnheader', { name: 'Station (ft)' }).count(), 1);
  assert.equal(await page.getByLabel('Station of coordinate 2 (ft)').inputValue(), channel.fields.get('txtSTA2'));
  // Fewer coordinates hide the rows beyond them once the number is left.
  const count = page.getByLabel('Number of Cross-section Coordinates');
  const points = await count.inputValue();
  await count.fill('4');
  await count.press('Tab');
  assert.equal(await page.getByLabel('Station of coordinate 5 (ft)').isVisible(), false);
  await count.fill(points);
  await count.press('Tab');
  assert.equal(await page.getByLabel('Station of coordinate 5 (ft)').isVisible(), true);
  // A text that is no number is not stored; a number is.
  const elevation = page.getByLabel('Elevation of coordinate 4 (ft)');
  await elevation.fill('ground');
  await page.getByRole('button', { name: 'Save and Exit' }).click();
  await page.getByRole('alertdialog').waitFor();
  assert.match(await page.getByRole('alertdialog').innerText(), /Elevation of coordinate 4/);
  await page.getByRole('alertdialog').getByRole('button', { name: 'OK' }).click();
  const lower = String(Number(channel.fields.get('txtELEV4')) - 0.5);
  await elevation.fill(lower);
  await page.getByRole('button', { name: 'Save and Exit' }).click();
  await page.getByRole('heading', { name: 'sample2.zlk' }).waitFor();
  channel.fields.set('txtELEV4', lower);
  channel.save();
  await page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
  await page.getByRole('heading', { name: 'Zelkara' }).waitFor();
  assert.equal(await page.getByLabel('Tailwater Depth (ft)', { exact: true }).inputValue(), project.design().display.lblTWdepth);
  project.close();
  await context.close();
});

// Work that is never lost: a save that counts only once its file is written (cancelled,
// failing, to the file opened), two tabs that each keep their own work, a browser killed
// 0.5 s after an edit, stored work of an older build and damaged stored work, and a 5 MB
// project.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { browserAndSite, chromiumArgs, chromiumPath, menu, newContext, nodeProject, openPage, openProject, sample1,
  sample2 } from './support.mjs';

const shared = browserAndSite();
const formReady = (page) => page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).waitFor();
const changed = (page) => page.evaluate(() => window.zelkApp.workspace.project.changed);
// The tab's record reaches the disk (each edit is written at once, one write after another).
const settled = (page) => page.evaluate(() => window.zelkApp.workspace.settled());

/**
 * A page with File System Access as the test plays it: the pickers hand out files whose
 * writes are recorded in window.files; window.files.next says what the next write or
 * dialog does ('ok', 'cancel', 'fail', 'hang').
 */
async function pageWithFiles(bytes) {
  const context = await shared.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript((content) => {
    const files = { next: 'ok', written: [], saveDialogs: 0, openDialogs: 0, asked: 0 };
    window.files = files;
    const fileHandle = (name, data) => {
      let permission = 'prompt';
      return {
        kind: 'file', name,
        getFile: async () => new File([new Uint8Array(data)], name),
        queryPermission: async () => permission,
        requestPermission: async () => {
          files.asked += 1;
          permission = 'granted';
          return permission;
        },
        createWritable: async () => {
          if (files.next === 'fail') throw new DOMException('The disk is full', 'QuotaExceededError');
          const parts = [];
          return {
            write: async (blob) => { parts.push(new Uint8Array(await blob.arrayBuffer())); },
            close: async () => { files.written.push({ name, bytes: [...parts.flatMap((part) => [...part])] }); },
          };
        },
      };
    };
    const dialog = (make) => {
      if (files.next === 'cancel') return Promise.reject(new DOMException('The user aborted a request.', 'AbortError'));
      if (files.next === 'hang') return new Promise(() => {});
      return Promise.resolve(make());
    };
    window.showOpenFilePicker = () => {
      files.openDialogs += 1;
      return dialog(() => [fileHandle('sample1.zlk', content)]);
    };
    window.showSaveFilePicker = ({ suggestedName }) => {
      files.saveDialogs += 1;
      return dialog(() => fileHandle(suggestedName, []));
    };
  }, [...bytes]);
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error));
  await page.goto(shared.server.url);
  await formReady(page);
  return { page, context, failures, files: () => page.evaluate(() => window.files) };
}

describe('saving', () => {
  test('Save writes to the file opened without asking again; leave to write is asked once', async () => {
    const { page, context, failures, files } = await pageWithFiles(readFileSync(sample1));
    await menu(page, 'File', 'Open...');
    await page.waitForFunction(() => document.title === 'sample1.zlk');
    await page.getByLabel('Project', { exact: true }).fill('Elk Creek, culvert 3');
    await menu(page, 'File', 'Save');
    await page.waitForFunction(() => window.files.written.length === 1);
    assert.equal(await changed(page), false);
    await page.getByLabel('Design Discharge').fill('410');
    await menu(page, 'File', 'Save');
    await page.waitForFunction(() => window.files.written.length === 2);
    const state = await files();
    assert.equal(state.saveDialogs, 0);
    assert.equal(state.asked, 1);
    assert.deepEqual(state.written.map((file) => file.name), ['sample1.zlk', 'sample1.zlk']);
    const project = await nodeProject(sample1);
    project.fields.set('txtProject', 'Elk Creek, culvert 3');
    project.fields.set('txtDesDischarge', '410');
    assert.deepEqual(state.written[1].bytes, [...project.save()]);
    project.close();
    assert.deepEqual(failures, []);
    await context.close();
  });

  test('an untitled project shows one save dialog; cancelled or failing, the project stays unsaved', async () => {
    const { page, context, failures, files } = await pageWithFiles(readFileSync(sample1));
    // An untitled project with data enough to be saved: sample 1's typed into the new one.
    const project = await nodeProject(sample1);
    const texts = Object.fromEntries([...project.fields].filter(([name]) => project.fields.enabled(name)));
    project.close();
    await page.evaluate((typed) => {
      for (const [name, text] of Object.entries(typed)) window.zelkApp.workspace.editField(name, text);
    }, texts);
    await page.getByLabel('Design Discharge').fill('250');
    // Cancelled: nothing written, nothing saved, no other dialog.
    await page.evaluate(() => { window.files.next = 'cancel'; });
    await menu(page, 'File', 'Save');
    await page.waitForFunction(() => window.files.saveDialogs === 1);
    assert.equal(await page.getByRole('dialog').count() + await page.getByRole('alertdialog').count(), 0);
    assert.equal(await changed(page), true);
    // A write that fails says so, and the project stays unsaved.
    await page.evaluate(() => { window.files.next = 'fail'; });
    await menu(page, 'File', 'Save As...');
    const told = page.getByRole('alertdialog');
    await told.waitFor();
    assert.match(await told.innerText(), /untitled\.zlk could not be written: The disk is full\. The project is not saved\./);
    await told.getByRole('button', { name: 'OK' }).click();
    assert.equal(await changed(page), true);
    assert.equal((await files()).written.length, 0);
    // Open now asks before the edits are dropped.
    await page.getByRole('button', { name: 'File', exact: true }).click();
    await page.getByRole('button', { name: 'Open...', exact: true }).click();
    await page.getByRole('alertdialog').waitFor();
    assert.match(await page.getByRole('alertdialog').innerText(), /SAVE/i);
    await page.getByRole('alertdialog').getByRole('button', { name: 'Cancel' }).click();
    // Saved at last: one dialog, its file written, the project saved under its name.
    await page.evaluate(() => { window.files.next = 'ok'; });
    await menu(page, 'File', 'Save');
    await page.waitForFunction(() => window.files.written.length === 1);
    assert.equal((await files()).saveDialogs, 3);
    assert.equal(await changed(page), false);
    assert.equal(await page.title(), 'untitled.zlk');
    assert.deepEqual(failures, []);
    await context.close();
  });

  test('a reload while the save dialog is open leaves the project unsaved', async () => {
    const { page, context } = await pageWithFiles(readFileSync(sample1));
    await menu(page, 'File', 'Open...');
    await page.waitForFunction(() => document.title === 'sample1.zlk');
    await page.getByLabel('Design Discharge').fill('420');
    await page.evaluate(() => { window.files.next = 'hang'; });
    await menu(page, 'File', 'Save As...');
    await page.waitForFunction(() => window.files.saveDialogs === 1);
    await settled(page);
    page.on('dialog', (dialog) => void dialog.accept());
    await page.reload();
    await formReady(page);
    await page.waitForFunction(() => document.querySelector('[role=status]')?.textContent?.includes('restored'));
    assert.equal(await page.getByLabel('Design Discharge').inputValue(), '420');
    assert.equal(await changed(page), true);
    assert.match(await page.locator('[role=status]').textContent(), /Unsaved changes to sample1\.zlk restored/);
    await context.close();
  });
});

test('a tab reloaded before any edit starts as it was, with nothing to tell', async () => {
  const { page, context, failures } = await openPage(shared.browser, shared.server.url);
  await page.reload();
  await formReady(page);
  await settled(page);
  assert.equal(await page.getByRole('alertdialog').count(), 0);
  assert.equal(await page.title(), 'ZELK : UNTITLED');
  assert.deepEqual(failures, []);
  await context.close();
});

test('two tabs, on the same project and on different ones, each keep their own work across reloads', async () => {
  const context = await newContext(shared.browser);
  const one = await openPage(shared.browser, shared.server.url, { context });
  const two = await openPage(shared.browser, shared.server.url, { context });
  const three = await openPage(shared.browser, shared.server.url, { context });
  await openProject(one.page, sample1);
  await one.page.getByLabel('Design Discharge').fill('111');
  // The second tab opens the same project: it is told, and works on its own copy.
  await openProject(two.page, sample1);
  const told = two.page.getByRole('alertdialog');
  await told.waitFor();
  assert.match(await told.innerText(), /sample1\.zlk is open in another tab of this browser as well/);
  await told.getByRole('button', { name: 'OK' }).click();
  await two.page.getByLabel('Design Discharge').fill('222');
  await openProject(three.page, sample2);
  await three.page.getByLabel('Project', { exact: true }).fill('Pine Hollow, tab three');
  for (const { page } of [one, two, three]) {
    await settled(page);
    page.on('dialog', (dialog) => void dialog.accept());
  }
  for (const { page } of [two, one, three]) {
    await page.reload();
    await formReady(page);
    await page.waitForFunction(() => document.querySelector('[role=status]')?.textContent?.includes('restored'));
  }
  assert.equal(await one.page.getByLabel('Design Discharge').inputValue(), '111');
  assert.equal(await two.page.getByLabel('Design Discharge').inputValue(), '222');
  assert.equal(await three.page.getByLabel('Project', { exact: true }).inputValue(), 'Pine Hollow, tab three');
  assert.equal(await three.page.title(), 'sample2.zlk');
  await context.close();
});

// Debian's Chromium on a profile folder of its own, driven over the DevTools protocol, so that
// its processes can be killed: the browser leads a process group of its own.
async function chromiumOnProfile(profile) {
  const child = spawn(chromiumPath, [...chromiumArgs, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const endpoint = await new Promise((found, failed) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const match = /DevTools listening on (ws:\S+)/.exec(text);
      if (match) found(match[1]);
    });
    child.once('exit', (code) => failed(new Error(`chromium ended (${code}): ${text}`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  // Files come from the file picker, as in the other tests.
  await context.addInitScript(() => {
    delete window.showSaveFilePicker;
    delete window.showOpenFilePicker;
  });
  // The browser and every process it started, at once, as a crash or a power cut ends them.
  const kill = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const ended = new Promise((done) => child.once('exit', done));
    process.kill(-child.pid, 'SIGKILL');
    await ended;
  };
  return { child, browser, context, kill };
}

test('an edit survives the browser killed 0.5 s later, and the page says what came back', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'zelk-profile-'));
  try {
    const first = await chromiumOnProfile(profile);
    const page = await first.context.newPage();
    await page.goto(shared.server.url);
    await formReady(page);
    await openProject(page, sample1);
    await page.getByLabel('Design Discharge').click();
    await page.keyboard.type('512');
    await new Promise((done) => setTimeout(done, 500));
    await first.kill();

    const second = await chromiumOnProfile(profile);
    try {
      const again = await second.context.newPage();
      await again.goto(shared.server.url);
      await formReady(again);
      await again.waitForFunction(() => document.querySelector('[role=status]')?.textContent?.includes('restored'));
      assert.equal(await again.getByLabel('Design Discharge').inputValue(), '512');
      assert.equal(await again.title(), 'sample1.zlk');
      assert.match(await again.locator('[role=status]').textContent(), /Unsaved changes to sample1\.zlk restored/);
    } finally {
      await second.kill();
    }
  } finally {
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
});

describe('stored work that cannot simply be taken up', () => {
  // Puts records into the app's database; {$bytes: [...]} stands for a Uint8Array.
  const putRecords = async (records) => {
    const revive = (value) => {
      if (Array.isArray(value)) return value.map(revive);
      if (value && typeof value === 'object') {
        if (Array.isArray(value.$bytes)) return new Uint8Array(value.$bytes);
        return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, revive(item)]));
      }
      return value;
    };
    const db = await new Promise((done) => { indexedDB.open('zelk', 1).onsuccess = (event) => done(event.target.result); });
    for (const { store, key, value } of records) {
      const transaction = db.transaction(store, 'readwrite');
      transaction.objectStore(store).put(revive(value), key);
      await new Promise((done) => { transaction.oncomplete = done; });
    }
    db.close();
  };
  const bytesOf = (path) => ({ $bytes: [...readFileSync(path)] });

  // A new tab in a context whose storage a first tab filled with `fill(argument)`.
  async function newTabAfter(fill, argument) {
    const context = await newContext(shared.browser);
    const first = await openPage(shared.browser, shared.server.url, { context });
    await first.page.evaluate(fill, argument);
    await first.page.close();
    const { page, failures } = await openPage(shared.browser, shared.server.url, { context });
    return { page, context, failures };
  }

  test('the journal an earlier build kept in localStorage is replayed and said to be so', async () => {
    const bytes = btoa(String.fromCharCode(...readFileSync(sample2)));
    const journal = { origin: { kind: 'open', name: 'sample2.zlk', bytes, metric: false },
      steps: [['enter', 'txtDesDischarge'], ['edit', 'txtDesDischarge', '140'], ['leave', 'txtDesDischarge']] };
    const { page, context, failures } = await newTabAfter((value) => {
      localStorage.setItem('zelk.journal', JSON.stringify(value));
      localStorage.setItem('zelk.recent', '{"not": "a list"');
    }, journal);
    const told = page.getByRole('alertdialog');
    await told.waitFor();
    assert.match(await told.innerText(), /kept by an earlier version of ZELK.*its edits were replayed/s);
    assert.match(await told.innerText(), /kept aside until you discard it/);
    await told.getByRole('button', { name: 'Discard it' }).click();
    assert.equal(await page.getByLabel('Design Discharge').inputValue(), '140');
    assert.equal(await page.title(), 'sample2.zlk');
    // The damaged recent-projects list breaks no menu.
    await page.getByRole('button', { name: 'File', exact: true }).click();
    await page.getByRole('button', { name: 'Save As...', exact: true }).waitFor();
    assert.deepEqual(failures, []);
    await context.close();
  });

  test('a record of another build whose edits do not replay comes back as it was shown, and says so', async () => {
    const project = await nodeProject(sample1);
    project.fields.set('txtDesDischarge', '333');
    const window = project.inputWindow();
    project.close();
    const form = { name: 'sample1.zlk', changed: true, units: 'english', choices: window.choices,
      fields: Object.fromEntries(Object.entries(window.fields).map(([name, field]) => [name, field.text])),
      lists: Object.fromEntries(Object.entries(window.lists).map(([name, list]) => [name, list.entries[list.selected] ?? ''])),
      irregular: null };
    const record = { format: 2, build: '0.9.0', savedAt: Date.UTC(2026, 0, 5, 12), handle: null,
      origin: { kind: 'open', name: 'sample1.zlk', bytes: null, metric: false },
      steps: [['edit', 'txtNoSuchField', '1']], form };
    const { page, context } = await newTabAfter(putRecords, [{ store: 'tabs', key: 'left-by-0.9', value: record },
      { store: 'origins', key: 'left-by-0.9', value: bytesOf(sample1) }]);
    const told = page.getByRole('alertdialog');
    await told.waitFor();
    assert.match(await told.innerText(), /could not be replayed \(kept by ZELK 0\.9\.0; this is [^)]+\), so the form was filled in as it was shown/);
    await told.getByRole('button', { name: 'Keep it stored' }).click();
    assert.equal(await page.getByLabel('Design Discharge').inputValue(), '333');
    assert.equal(await changed(page), true);
    // Kept aside until the user decides: asked again after a reload.
    page.on('dialog', (dialog) => void dialog.accept());
    await page.reload();
    await page.getByRole('alertdialog').waitFor();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Discard it' }).click();
    await context.close();
  });

  test('a damaged record is told, kept aside and breaks nothing; a damaged recent list keeps its sound entries', async () => {
    const { page, context, failures } = await newTabAfter(putRecords, [
      { store: 'tabs', key: 'damaged', value: { format: 2, savedAt: 5, steps: 'not a list' } },
      { store: 'recent', key: 'list', value: [{ name: 7 }, 'junk', { name: 'sound.zlk', bytes: bytesOf(sample2) }] }]);
    const told = page.getByRole('alertdialog');
    await told.waitFor();
    assert.match(await told.innerText(), /cannot be brought back: it is damaged\./);
    await told.getByRole('button', { name: 'Keep it stored' }).click();
    assert.equal(await page.title(), 'ZELK : UNTITLED');
    await page.getByRole('button', { name: 'File', exact: true }).click();
    const items = await page.locator('.menu-items:not([hidden]) .menu-item').allInnerTexts();
    assert.ok(items.includes('1 sound.zlk'), items.join(' | '));
    assert.equal(items.filter((item) => /^\d /.test(item)).length, 1);
    await page.getByRole('button', { name: '1 sound.zlk' }).click();
    await page.waitForFunction(() => document.title === 'sound.zlk');
    assert.deepEqual(failures, []);
    await context.close();
  });
});

describe('a project of 5 MB, and storage that refuses', () => {
  test('a 5 MB project opens and is kept across a reload, with no message of a full storage', async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'zelk-big-'));
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    const big = join(folder, 'big.zlk');
    const bytes = readFileSync(sample1);
    writeFileSync(big, Buffer.concat([bytes, Buffer.alloc(5 * 1024 * 1024 - bytes.length, 0x20)]));
    const { page, context, failures } = await openPage(shared.browser, shared.server.url);
    await openProject(page, big);
    await page.getByLabel('Design Discharge').fill('405');
    await settled(page);
    assert.equal(await page.getByRole('alertdialog').count(), 0);
    page.on('dialog', (dialog) => void dialog.accept());
    await page.reload();
    await formReady(page);
    await page.waitForFunction(() => document.querySelector('[role=status]')?.textContent?.includes('restored'));
    assert.equal(await page.getByLabel('Design Discharge').inputValue(), '405');
    assert.equal(await page.title(), 'big.zlk');
    await page.getByRole('button', { name: 'File', exact: true }).click();
    await page.getByRole('button', { name: '1 big.zlk' }).waitFor();
    assert.deepEqual(failures, []);
    await context.close();
  });

  test('a storage that refuses says why it refused: full only when it is full', async () => {
    for (const [name, expected] of [['QuotaExceededError', /the browser's storage for this page is full \([\d.]+ MB used of [\d.]+ MB\)/],
      ['UnknownError', /the browser refused to store it \(UnknownError: refused\)/]]) {
      const { page, context } = await openPage(shared.browser, shared.server.url);
      await page.evaluate((errorName) => {
        IDBObjectStore.prototype.put = () => { throw new DOMException('refused', errorName); };
      }, name);
      await page.getByLabel('Design Discharge').fill('12');
      const told = page.getByRole('alertdialog');
      await told.waitFor();
      assert.match(await told.innerText(), expected);
      assert.match(await told.innerText(), /Save the project to keep it/);
      if (name !== 'QuotaExceededError') assert.doesNotMatch(await told.innerText(), /full/);
      await told.getByRole('button', { name: 'OK' }).click();
      // After a reload (the storage takes writes again) the page does not claim the edit restored.
      page.on('dialog', (dialog) => void dialog.accept());
      await page.reload();
      await page.getByRole('alertdialog').waitFor();
      assert.match(await page.getByRole('alertdialog').innerText(),
        /The browser's storage refused this tab's edits from .* on: none of them could be kept\./);
      assert.doesNotMatch(await page.locator('[role=status]').textContent(), /restored/);
      await context.close();
    }
  });
});

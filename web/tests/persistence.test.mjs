// The persistence module (src/persistence.ts) on its own, in a page of headless Chromium with
// the module loaded: the journal's rules, records brought back (exactly, as shown, from an
// earlier build, or refused), damaged values read back, and the store's tabs, records,
// origins and recent projects in a database of the test's own.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { readFileSync } from 'node:fs';
import { before, describe, test } from 'node:test';
import { build } from 'vite';
import { browserAndSite, openPage, sample1, sample2, webDir } from './support.mjs';

const shared = browserAndSite();
let bundle;
before(async () => {
  const output = await build({
    configFile: false, logLevel: 'silent', root: webDir,
    build: { write: false, minify: false, lib: { entry: join(webDir, 'src/persistence.ts'), formats: ['iife'], name: 'persistence' } },
  });
  bundle = (Array.isArray(output) ? output[0] : output).output[0].code;
});

// A page of the app with the module and `persistence` loaded; `zelk` is the page's module.
async function persistencePage() {
  const { page, context, failures } = await openPage(shared.browser, shared.server.url);
  await page.addScriptTag({ content: `${bundle}\nwindow.persistence = persistence;` });
  await page.evaluate(() => { window.zelk = window.zelkApp.workspace.zelk; });
  return { page, context, failures };
}

describe('records brought back', () => {
  test('exact, as shown, from an earlier build, or refused with why', async () => {
    const { page, context } = await persistencePage();
    const outcomes = await page.evaluate(({ first, second }) => {
      const { restore, formOf, keptFormat, applyStep, startFrom } = window.persistence;
      const zelk = window.zelk;
      const origin = { kind: 'open', name: 'sample1.zlk', bytes: new Uint8Array(first), metric: false };
      const steps = [['enter', 'txtDesDischarge'], ['edit', 'txtDesDischarge', '4'], ['edit', 'txtDesDischarge', '45'],
        ['leave', 'txtDesDischarge'], ['units', 'metric'], ['edit', 'txtMaxDischarge', '30.5']];
      const project = startFrom(zelk, origin);
      for (const step of steps) applyStep(project, step);
      const form = formOf(project);
      project.close();
      const work = (changes) => ({ format: keptFormat, build: zelk.version, savedAt: 1, origin, steps, form, handle: null, ...changes });
      const old = { origin: { kind: 'open', name: 'sample2.zlk', bytes: btoa(String.fromCharCode(...second)), metric: false },
        steps: [['edit', 'txtDesDischarge', '150'], ['saved', 'sample2.zlk']] };
      const cases = {
        exact: work({}),
        'as-shown': work({ build: '0.1', steps: [['edit', 'txtNoSuchField', '1']] }),
        'not-puttable': work({ steps: [], form: { ...form, lists: { ...form.lists, cboBoxinlet: 'No such inlet' } } }),
        'earlier build': old,
        'earlier build, refused': { ...old, steps: [['list', 'cboBoxinlet', 'No such inlet']] },
        'newer build': { format: 3, form },
        null: null, text: 'zelk', 'no steps': { format: 2, build: 'x', savedAt: 1, origin, form },
        'bad step': work({ steps: [['erase', 'all']] }), 'bad origin': work({ origin: { kind: 'open', name: 'x.zlk', bytes: 'AAAA', metric: false } }),
      };
      return Object.fromEntries(Object.entries(cases).map(([name, stored]) => {
        const restored = restore(zelk, stored);
        const outcome = { kind: restored.kind, why: restored.why ?? '' };
        if (restored.project) {
          outcome.discharge = restored.project.fields.get('txtDesDischarge');
          outcome.changed = restored.project.changed;
          outcome.units = restored.project.units;
          restored.project.close();
        }
        return [name, outcome];
      }));
    }, { first: [...readFileSync(sample1)], second: [...readFileSync(sample2)] });
    assert.deepEqual(outcomes.exact.kind, 'exact');
    assert.equal(outcomes.exact.units, 'metric');
    assert.equal(outcomes.exact.changed, true);
    assert.equal(outcomes['as-shown'].kind, 'as-shown', outcomes['as-shown'].why);
    assert.match(outcomes['as-shown'].why, /could not be replayed \(kept by ZELK 0\.1; this is /);
    assert.equal(outcomes['as-shown'].discharge, outcomes.exact.discharge);
    assert.equal(outcomes['not-puttable'].kind, 'refused');
    assert.match(outcomes['not-puttable'].why, /cannot be put back into the form: cboBoxinlet\./);
    assert.equal(outcomes['earlier build'].kind, 'replayed');
    assert.equal(outcomes['earlier build'].discharge, '150');
    assert.equal(outcomes['earlier build'].changed, false);
    assert.match(outcomes['earlier build, refused'].why, /earlier version of ZELK and one of its edits is refused now/);
    assert.match(outcomes['newer build'].why, /newer version of ZELK/);
    for (const name of ['null', 'text', 'no steps', 'bad step', 'bad origin']) {
      assert.deepEqual(outcomes[name], { kind: 'refused', why: 'it is damaged.' }, name);
    }
    await context.close();
  });
});

test('the journal: a field entered and left untouched leaves no trace, typing again replaces the text', async () => {
  const { page, context } = await persistencePage();
  const journals = await page.evaluate(() => {
    const { record } = window.persistence;
    const of = (steps) => {
      const journal = [];
      for (const step of steps) record(journal, step);
      return journal;
    };
    return [
      of([['enter', 'txtRise'], ['leave', 'txtRise']]),
      of([['enter', 'txtBoxrough'], ['leave', 'txtBoxrough']]),
      of([['enter', 'txtRise'], ['edit', 'txtRise', '5'], ['edit', 'txtRise', '55'], ['leave', 'txtRise']]),
      of([['edit', 'txtRise', '5'], ['edit', 'txtSpan', '6'], ['edit', 'txtRise', '7']]),
    ];
  });
  assert.deepEqual(journals, [
    [],
    [['enter', 'txtBoxrough'], ['leave', 'txtBoxrough']],
    [['enter', 'txtRise'], ['edit', 'txtRise', '55'], ['leave', 'txtRise']],
    [['edit', 'txtRise', '5'], ['edit', 'txtSpan', '6'], ['edit', 'txtRise', '7']],
  ]);
  await context.close();
});

test('the store: tabs claim their own record or one left behind; origins are written once; asides and recent lists', async () => {
  const { page, context, failures } = await persistencePage();
  const seen = await page.evaluate(async (first) => {
    const { Store, keptFormat, formOf, recentOf } = window.persistence;
    const zelk = window.zelk;
    const memory = () => {
      const items = new Map();
      return { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, String(value)) };
    };
    const origin = { kind: 'open', name: 'sample1.zlk', bytes: new Uint8Array(first), metric: false };
    const project = zelk.open(origin.bytes, { name: 'sample1.zlk' });
    const form = formOf(project);
    project.close();
    const work = (savedAt) => ({ format: keptFormat, build: zelk.version, savedAt, origin, steps: [], form, handle: null });
    const raw = async (store) => {
      const db = await new Promise((done) => { indexedDB.open('zelk-test', 1).onsuccess = (event) => done(event.target.result); });
      const objects = db.transaction(store).objectStore(store);
      const values = await new Promise((done) => { objects.getAll().onsuccess = (event) => done(event.target.result); });
      db.close();
      return values;
    };
    // A first tab keeps its work twice: the origin's bytes are written once, apart.
    const one = await Store.open('zelk-test', memory());
    const claimed = await one.claim();
    await one.keep(work(10));
    await one.keep(work(20));
    const records = await raw('tabs');
    const origins = await raw('origins');
    // A tab reloaded (the same session storage) claims its own record again.
    const again = await Store.open('zelk-test', { getItem: () => one.tab, setItem: () => {} });
    const reclaimed = await again.claim();
    // Records kept aside stay, each on its own, until each is discarded.
    const firstAside = await again.putAside({ first: true }, 'first');
    await again.putAside({ second: true }, 'second');
    await again.discardAside(firstAside);
    const asides = (await (await Store.open('zelk-test', { getItem: () => one.tab, setItem: () => {} })).claim()).asides
      .map((aside) => [aside.why, aside.stored]);
    // A new tab finds no record left behind while the first tab's lock is held…
    const other = await Store.open('zelk-test', memory());
    const fresh = await other.claim();
    const names = await other.namesInOtherTabs();
    // …and recent projects: newest first, four at most, one entry a name.
    for (const name of ['a.zlk', 'b.zlk', 'c.zlk', 'd.zlk', 'b.zlk', 'e.zlk']) await other.remember(name, new Uint8Array([1]));
    const recent = (await other.recent()).map((item) => item.name);
    return {
      firstTab: claimed.tab, firstStored: claimed.stored, recordBytes: records[0].origin.bytes, origins: origins.length,
      originBytes: origins[0]?.length, reclaimedTab: reclaimed.tab, reclaimedAt: reclaimed.stored?.savedAt,
      reclaimedBytes: reclaimed.stored?.origin?.bytes?.length, asides, freshStored: fresh.stored, freshTab: fresh.tab, names, recent,
      damaged: recentOf([{ name: 'x.zlk', bytes: 'AAAA' }, null, { name: ' ', bytes: new Uint8Array(1) }, { name: 'y.zlk', bytes: new Uint8Array(2) }])
        .map((item) => item.name),
    };
  }, [...readFileSync(sample1)]);
  assert.equal(seen.firstStored, null);
  assert.equal(seen.recordBytes, null, 'the record holds no bytes of its origin');
  assert.equal(seen.origins, 1);
  assert.equal(seen.originBytes, readFileSync(sample1).length);
  assert.equal(seen.reclaimedTab, seen.firstTab);
  assert.equal(seen.reclaimedAt, 20);
  assert.equal(seen.reclaimedBytes, readFileSync(sample1).length);
  assert.deepEqual(seen.asides, [['second', { second: true }]]);
  assert.equal(seen.freshStored, null);
  assert.notEqual(seen.freshTab, seen.firstTab);
  assert.deepEqual(seen.names, ['sample1.zlk']);
  assert.deepEqual(seen.recent, ['e.zlk', 'b.zlk', 'd.zlk', 'c.zlk']);
  assert.deepEqual(seen.damaged, ['y.zlk']);
  assert.deepEqual(failures, []);
  await context.close();
});

test('a record left by a tab that is gone is taken up by the next new tab', async () => {
  const { page, context } = await persistencePage();
  const taken = await page.evaluate(async () => {
    const { Store } = window.persistence;
    const db = await new Promise((done) => {
      const opening = indexedDB.open('zelk-left', 1);
      opening.onupgradeneeded = () => {
        for (const store of ['tabs', 'origins', 'aside', 'recent']) opening.result.createObjectStore(store);
      };
      opening.onsuccess = () => done(opening.result);
    });
    const transaction = db.transaction('tabs', 'readwrite');
    transaction.objectStore('tabs').put({ savedAt: 1, older: true }, 'gone-1');
    transaction.objectStore('tabs').put({ savedAt: 2, newer: true }, 'gone-2');
    await new Promise((done) => { transaction.oncomplete = done; });
    db.close();
    const items = new Map();
    const store = await Store.open('zelk-left', { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, value) });
    const claim = await store.claim();
    return { tab: claim.tab, stored: claim.stored, kept: items.get('zelk.tab') };
  });
  assert.deepEqual(taken, { tab: 'gone-2', stored: { savedAt: 2, newer: true }, kept: 'gone-2' });
  await context.close();
});

// The sizing search through the module: the objects zelk-cli size prints, number for number
// (the native zelk-cli of ZELK_NATIVE_CLI beside the module); progress and a stop; the edits
// that type a candidate into a project, as a host writes them down; and the sizing window's
// model, which takes a search made by another instance of the module (a Web Worker's).

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

import { projectBytes, sourceDir, zelk, zelkModule } from './support.mjs';

const { CheckError, ReadError } = zelkModule;
const sample1Path = join(sourceDir, 'samples/sample1.zlk');
const sample2Path = join(sourceDir, 'samples/sample2.zlk');
const sample1 = projectBytes(sample1Path);
const sample2 = projectBytes(sample2Path);
const nativeCli = process.env.ZELK_NATIVE_CLI ?? join(sourceDir, 'build/ci/src/cli/zelk-cli');
const folder = mkdtempSync(join(tmpdir(), 'zelk-sizing-'));
after(() => rmSync(folder, { recursive: true, force: true }));

// A size list of our own: sizes of both shapes, one of them too small for any run to complete.
const sizeList = '\uFEFFshape,span,rise\r\nbox,8,6\r\npipe,0.001\r\npipe,4.5\r\nbox, 12.5 ,3\r\n';
const sizeListPath = join(folder, 'sizes.csv');
writeFileSync(sizeListPath, sizeList);

function runNative(args) {
  return new Promise((resolve) => {
    execFile(nativeCli, ['size', ...args], { encoding: 'utf8', maxBuffer: 1 << 28 }, (error, stdout) => {
      resolve({ status: error ? error.code : 0, object: JSON.parse(stdout) });
    });
  });
}

function withProject(bytes, body, options) {
  const project = zelk.open(bytes, options);
  try {
    return body(project);
  } finally {
    project.close();
  }
}

// Each search as zelk-cli size's options and as the module's criteria.
const searches = [
  { name: 'sample 1, no criteria', path: sample1Path, args: [], criteria: {} },
  {
    name: 'sample 1, the full search with every inlet',
    path: sample1Path,
    args: ['--hw-max', '507', '--vout-max', '12', '--jump-in-barrel', '--inlets', 'all'],
    criteria: { hw_max: 507, vout_max: 12, jump_in_barrel: true, inlets: 'all' },
  },
  {
    name: 'sample 1 in metric, both shapes',
    path: sample1Path,
    args: ['--metric', '--hw-max', '154.6', '--shape', 'both', '--barrels-max', '2'],
    criteria: { hw_max: 154.6, shape: 'both', barrels_max: 2 },
    metric: true,
  },
  {
    name: 'sample 2, the other criteria',
    path: sample2Path,
    args: ['--hwd-max', '1.5', '--froude-max', '2.5', '--vout-min', '4', '--shape', 'both', '--inlets', 'all'],
    criteria: { hwd_max: 1.5, froude_max: 2.5, vout_min: 4, shape: 'both', inlets: 'all' },
  },
  {
    name: 'sample 1, a size list with a size no run completes for',
    path: sample1Path,
    args: ['--sizes', sizeListPath, '--shape', 'both', '--barrels-max', '1', '--hw-max', '505'],
    criteria: { sizes: sizeList, shape: 'both', barrels_max: 1, hw_max: 505 },
  },
];

describe('the module beside the native zelk-cli size', { skip: existsSync(nativeCli) ? false : `no native zelk-cli at ${nativeCli}` }, () => {
  for (const search of searches) {
    test(search.name, async () => {
      const native = await runNative([search.path, ...search.args]);
      const bytes = projectBytes(search.path);
      const metric = search.metric ?? false;
      assert.deepStrictEqual(zelk.size(bytes, search.criteria, { metric, name: search.path }), native.object);
      // The project as its form holds it sizes as its file does.
      withProject(bytes, (project) => {
        assert.deepStrictEqual(project.size(search.criteria), native.object);
      }, { metric });
      assert.equal(native.status, native.object.chosen ? 0 : 1);
    });
  }

  test('bytes that are no project: the read-failure message and its cause', async () => {
    const bad = join(folder, 'bad.zlk');
    writeFileSync(bad, '"Elk Creek","Sta 1","3/14/2005"\r\n100,abc,800,1\r\n');
    const native = await runNative([bad]);
    assert.equal(native.status, 2);
    assert.throws(() => zelk.size(projectBytes(bad)), (error) => error instanceof ReadError &&
      error.message === native.object.message && error.cause === native.object.cause);
  });
});

describe('a search\'s progress, and its stop', () => {
  test('the progress counts every candidate; false or an abort stops the search', () => {
    const seen = [];
    const object = zelk.size(sample1, { hw_max: 507 }, { onProgress: (done, total) => { seen.push([done, total]); } });
    assert.equal(seen.length, object.candidates.length);
    assert.deepEqual(seen.at(-1), [object.candidates.length, object.candidates.length]);
    assert.ok(seen.every(([done], i) => done === i + 1));

    let asked = 0;
    assert.throws(() => zelk.size(sample1, {}, { onProgress: (done) => { asked += 1; return done < 10; } }),
      (error) => error.name === 'AbortError');
    assert.equal(asked, 10);

    const controller = new AbortController();
    const reason = new Error('closed');
    assert.throws(() => zelk.size(sample1, {}, { signal: controller.signal, onProgress: (done) => {
      if (done === 3) controller.abort(reason);
    } }), (error) => error === reason);
    assert.throws(() => zelk.size(sample1, {}, { signal: controller.signal }), (error) => error === reason);

    // An error of the callback stops the search and is thrown; the module goes on.
    const own = new TypeError('the callback failed');
    assert.throws(() => zelk.size(sample1, {}, { onProgress: () => { throw own; } }), (error) => error === own);
    assert.equal(zelk.size(sample1, { hw_max: 507 }).candidates.length, object.candidates.length);
  });

  test('criteria that are none of size()\'s are refused before anything runs', () => {
    const cases = [
      [{ hwMax: 507 }, RangeError, /no criterion 'hwMax'/],
      [{ hw_max: '507' }, TypeError, /hw_max is a finite number/],
      [{ vout_max: Infinity }, TypeError, /vout_max is a finite number/],
      [{ barrels_max: 21 }, RangeError, /barrels_max is a whole number from 1 to 20/],
      [{ shape: 'arch' }, RangeError, /shape is/],
      [{ jump_in_barrel: 'yes' }, TypeError, /jump_in_barrel is true or false/],
      [{ sizes: 'box,8\n' }, RangeError, /^sizes: line 1: a box takes its span and rise: box,SPAN,RISE$/],
    ];
    for (const [criteria, kind, message] of cases) {
      assert.throws(() => zelk.size(sample1, criteria), (error) => error instanceof kind && message.test(error.message),
        JSON.stringify(criteria));
    }
  });
});

// Replays typed edits on a project as a host that journals them does: each through the
// project's own calls for a round button, a list and a field.
function replay(project, edits) {
  for (const edit of edits) {
    if (edit.kind === 'option') project.choose(edit.name);
    else if (edit.kind === 'list') project.lists.set(edit.name, edit.text);
    else {
      project.fields.enter(edit.name);
      project.fields.edit(edit.name, edit.text);
      project.fields.leave(edit.name);
    }
  }
}

describe('a candidate typed into the project', () => {
  test('its edits, made again on a second project, give the same form and the candidate\'s run', () => {
    const object = zelk.size(sample1, { hw_max: 507, vout_max: 12, shape: 'both' });
    const pipe = object.candidates.find((candidate) => candidate.shape === 'pipe' && candidate.message === null);
    for (const candidate of [object.chosen, pipe]) {
      withProject(sample1, (typed) => withProject(sample1, (replayed) => {
        const edits = typed.applyCandidate(candidate);
        assert.equal(typed.changed, true);
        replay(replayed, edits);
        assert.deepEqual(replayed.inputWindow(), typed.inputWindow());
        const { results } = replayed.design();
        assert.deepEqual([results.HWElev, results.VOUT, results.JUMP], [candidate.HWElev, candidate.VOUT, candidate.JUMP]);
      }));
    }
    assert.deepEqual(pipe.material, 'Concrete');
  });

  test('a candidate the form does not take is refused, with the edits made before it', () => {
    withProject(sample1, (project) => {
      const candidate = { ...zelk.size(sample1, { hw_max: 507 }).chosen, inlet: 'A Drop Inlet' };
      assert.throws(() => project.applyCandidate(candidate), (error) => error instanceof RangeError &&
        /'A Drop Inlet' is not an entry of cboBoxinlet/.test(error.message) &&
        error.edits.map((edit) => edit.name).join() === 'box,txtSpan,txtRise,txtBarrels');
      assert.throws(() => project.applyCandidate({ shape: 'box', barrels: 1.5, span: 8, rise: 6, inlet: '' }),
        /barrels is not a whole number/);
    });
  });
});

describe('the sizing window', () => {
  test('its fields name their units and make the criteria, or name the field at fault', () => {
    withProject(sample1, (project) => {
      const window = project.sizingWindow();
      const field = (name) => window.view().fields.find((item) => item.name === name);
      assert.equal(field('txtHwMax').accessibleName, 'Allowable Headwater Elevation (ft)');
      assert.equal(field('txtBarrelsMax').text, '4');
      window.setText('txtVoutMin', 'fast');
      assert.throws(() => window.criteria(), (error) => error instanceof CheckError &&
        error.message === 'Minimum Outlet Velocity is not a number: "fast"');
      window.setText('txtVoutMin', '');
      window.setText('txtHwMax', '507');
      window.setJumpInBarrel(true);
      window.chooseInlets(1);
      window.setSizeList(new TextEncoder().encode(sizeList), 'sizes.csv');
      assert.deepEqual({ ...window.criteria(), sizes: new TextDecoder('utf-8', { ignoreBOM: true }).decode(window.criteria().sizes) }, {
        hw_max: 507, hwd_max: null, vout_max: null, vout_min: null, jump_in_barrel: true, froude_max: null,
        barrels_max: 4, shape: 'entered', inlets: 'all', sizes: sizeList,
      });
      window.standardSizes();
      assert.equal(window.criteria().sizes, null);
      project.units = 'metric';
      assert.equal(project.sizingWindow().view().fields[0].accessibleName, 'Allowable Headwater Elevation (m)');
    });
  });

  test('it shows a search made by another instance of the module, nothing lost', async () => {
    const other = await zelkModule.load();
    for (const metric of [false, true]) {
      withProject(sample1, (project) => {
        const window = project.sizingWindow();
        window.setText('txtHwMax', metric ? '154.6' : '507');
        window.setText('txtVoutMax', metric ? '3.7' : '12');
        const criteria = window.criteria();
        // As a Web Worker gets the project and the criteria, and posts the record back.
        const record = structuredClone(other.sizingRecord(structuredClone(project.formBytes()), structuredClone(criteria), { metric }));
        window.show(record);
        assert.deepStrictEqual(window.object(), zelk.size(sample1, criteria, { metric }));
        const view = window.view();
        assert.equal(view.columns[1].heading, metric ? 'Size (m)' : 'Size (ft)');
        assert.ok(view.rows[view.selectedRow].chosen);
        const { governing, ...chosen } = window.object().chosen;
        assert.ok(governing);
        assert.deepStrictEqual(window.selectedCandidate(), chosen);
        const firstInfeasible = view.rows.findIndex((row) => !row.feasible);
        assert.ok(firstInfeasible > 0 && view.rows.slice(firstInfeasible).every((row) => !row.feasible));
        assert.match(view.summary, /^Chosen: /);
      }, { metric });
    }
  });

  test('sorting, copying, the report and Use This Size', () => {
    withProject(sample1, (project) => {
      const window = project.sizingWindow();
      window.setText('txtHwMax', '507');
      window.setText('txtVoutMax', '12');
      window.show(zelk.sizingRecord(project.formBytes(), window.criteria()));
      const chosen = window.selectedCandidate();
      window.sortBy(6);
      const velocities = window.view().rows.filter((row) => row.feasible).map((row) => Number(row.cells[6]));
      assert.deepEqual(velocities, [...velocities].sort((a, b) => a - b));
      assert.deepEqual(window.selectedCandidate(), chosen);
      const smallest = window.view().rows.find((row) => row.cells[1] === 'box 3 x 2' && row.cells[2] === '1');
      assert.deepEqual(smallest.failing, [4, 6]);
      assert.equal(smallest.cells[4], '691.55 (-184.55)');
      assert.match(window.tableText(), /^Chosen\tSize \(ft\)\tBarrels\tArea \(ft2\)\t/);
      assert.match(window.report(), /width="816" height="1056"[^]*CULVERT SIZING/);
      assert.match(window.report({ paper: 'a4' }), /width="793.7" height="1122.52"[^]*CULVERT SIZING/);

      const edits = window.use();
      assert.deepEqual(edits.filter((edit) => edit.kind === 'field').map((edit) => [edit.name, edit.text]),
        [['txtSpan', '12'], ['txtRise', '3'], ['txtBarrels', '1']]);
      assert.equal(project.fields.get('txtSpan'), '12');
      project.units = 'metric';
      assert.throws(() => window.use(), /The sizes were found in English units \(ft\)/);
    });
  });
});

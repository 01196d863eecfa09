// Native and WebAssembly side by side: every project file of the repository and a few hundred
// generated projects, design and range, English and metric, through the native zelk-cli
// (ZELK_NATIVE_CLI) and through the module: the same bytes on standard output (every number,
// every text, every failure's message) and the same exit status; and the same HY-8 files.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

import { realNow } from './fixed_today.mjs';
import { generatedProjects } from './generated_projects.mjs';
import { assertSameText, projectBytes, sourceDir, zelk } from './support.mjs';

// The native runs date their texts today, and so does the module here.
Date.now = realNow;

const nativeCli = process.env.ZELK_NATIVE_CLI ?? join(sourceDir, 'build/ci/src/cli/zelk-cli');
const skip = existsSync(nativeCli) ? false : `no native zelk-cli at ${nativeCli}`;
const folder = mkdtempSync(join(tmpdir(), 'zelk-side-by-side-'));
after(() => rmSync(folder, { recursive: true, force: true }));

// The project files of the repository: samples, golden projects and the fuzzers' seeds.
function repositoryProjects() {
  const files = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.name.endsWith('.zlk')) files.push(path);
    }
  };
  for (const dir of ['samples', 'tests/golden', 'fuzz/corpus']) walk(join(sourceDir, dir));
  return files.sort().flatMap((path) => [false, true].map((metric) => ({
    name: path.slice(sourceDir.length + 1), path, bytes: projectBytes(path), metric,
  })));
}

function runNative(args) {
  return new Promise((resolve) => {
    execFile(nativeCli, args, { encoding: 'latin1', maxBuffer: 1 << 28 }, (error, stdout) => {
      resolve({ status: error ? error.code : 0, output: Buffer.from(stdout, 'latin1') });
    });
  });
}

// Runs the jobs `width` at a time.
async function inTurns(jobs, width) {
  const results = new Array(jobs.length);
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const index = next++;
      results[index] = await jobs[index]();
    }
  };
  await Promise.all(Array.from({ length: width }, worker));
  return results;
}

async function compareRuns(projects) {
  const jobs = projects.flatMap((project) => ['design', 'range'].map((verb) => async () => {
    const path = project.path ?? join(folder, project.name);
    const native = await runNative([verb, path, ...(project.metric ? ['--metric'] : [])]);
    const module = zelk.commandOutput(verb, project.bytes, { name: path, metric: project.metric });
    return { what: `${project.name} ${verb}${project.metric ? ' --metric' : ''}`, native, module };
  }));
  const runs = await inTurns(jobs, availableParallelism());
  for (const { what, native, module } of runs) {
    assertSameText(new TextDecoder().decode(new TextEncoder().encode(module.output)),
                   native.output.toString('utf8'), what);
    assert.equal(module.status, native.status, what);
  }
  return runs;
}

describe('native and WebAssembly side by side', { skip }, () => {
  test('every project file of the repository', async () => {
    await compareRuns(repositoryProjects());
  });

  test('generated projects', async () => {
    const projects = generatedProjects(zelk, 300);
    for (const { name, bytes } of projects) writeFileSync(join(folder, name), bytes);
    const runs = await compareRuns(projects);
    // The generated projects reach the analyses, and some of them its failures.
    const failed = runs.filter(({ native }) => native.status !== 0).length;
    assert.ok(failed > 0 && failed < runs.length / 4, `${failed} of ${runs.length} failed`);
  });

  test('the plots as SVG', async () => {
    for (const sample of ['sample1', 'sample2']) {
      const path = join(sourceDir, `samples/${sample}.zlk`);
      for (const metric of [false, true]) {
        const project = zelk.open(projectBytes(path), { name: path, metric });
        try {
          for (const kind of zelk.PLOT_KINDS) {
            const file = join(folder, `${sample}-${kind}${metric ? '-metric' : ''}.svg`);
            const args = ['plot', kind, path, '--svg', file, ...(metric ? ['--metric'] : [])];
            assert.equal((await runNative(args)).status, 0, file);
            assertSameText(project.plot(kind), readFileSync(file, 'utf8'), file);
          }
        } finally {
          project.close();
        }
      }
    }
  });

  test('the HY-8 files', async () => {
    for (const path of [join(sourceDir, 'samples/sample1.zlk'), join(sourceDir, 'samples/sample2.zlk')]) {
      const out = mkdtempSync(join(folder, 'hy8-'));
      const native = await runNative(['hy8', path, '--out', out, '--name', 'CREEK']);
      assert.equal(native.status, 0);
      const project = zelk.open(projectBytes(path), { name: path });
      try {
        const files = project.hy8('CREEK');
        assert.deepEqual(files.input, new Uint8Array(readFileSync(join(out, 'CREEK.INP'))));
        assert.deepEqual(files.performance, new Uint8Array(readFileSync(join(out, 'CREEK.PC'))));
      } finally {
        project.close();
      }
    }
  });
});

// The module's memory: what a project holds, projects left open without close(), the memory
// running out, and projects that share the module's one room for profile points while each
// keeps its own results.

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';

import { projectBytes, sourceDir, zelk, zelkModule } from './support.mjs';

const { MemoryError, ZelkError } = zelkModule;
const sample1 = projectBytes(join(sourceDir, 'samples/sample1.zlk'));
const sample2 = projectBytes(join(sourceDir, 'samples/sample2.zlk'));
const MiB = 1024 * 1024;

setFlagsFromString('--expose-gc');
const collectGarbage = runInNewContext('gc');

test('5,000 projects opened and left without close(): no exception, a few MiB in all', () => {
  const before = zelk.memory();
  const projects = [];
  for (let i = 0; i < 5000; ++i) {
    const project = zelk.open(i % 2 ? sample1 : sample2, { name: `culvert-${i}.zlk` });
    if (i % 50 === 0) project.design();
    projects.push(project);
  }
  const after = zelk.memory();
  assert.equal(after.projects - before.projects, 5000);
  // A project holds its form, its record and the points of its last profile: some 5 KiB.
  assert.ok(after.bytes - before.bytes < 64 * MiB, `${(after.bytes - before.bytes) / MiB} MiB for 5,000 projects`);
  for (const project of projects) project.close();
  assert.equal(zelk.memory().projects, before.projects);
});

test('projects dropped without close() are freed once they are collected', async () => {
  const before = zelk.memory().projects;
  (() => {
    for (let i = 0; i < 1000; ++i) zelk.open(sample1);
  })();
  assert.equal(zelk.memory().projects, before + 1000);
  for (let round = 0; round < 50 && zelk.memory().projects > before; ++round) {
    collectGarbage();
    await new Promise((done) => setTimeout(done, 10));
  }
  assert.equal(zelk.memory().projects, before);
});

test('close() twice and Symbol.dispose free a project once', () => {
  const before = zelk.memory().projects;
  const project = zelk.open(sample1);
  project[Symbol.dispose]();
  project.close();
  assert.equal(zelk.memory().projects, before);
});

test('memory that runs out throws MemoryError, and the module goes on once projects are closed', () => {
  const projects = [];
  let refusal = null;
  // 2 GiB of projects at most: some 400,000.
  for (let i = 0; i < 1_000_000 && !refusal; ++i) {
    try {
      projects.push(zelk.open(sample1, { name: 'full.zlk' }));
    } catch (error) {
      refusal = error;
    }
  }
  assert.ok(refusal instanceof MemoryError && refusal instanceof ZelkError, String(refusal));
  assert.match(refusal.message, /memory is full: close the projects/);
  // Still full: a run is refused the same way, not with a bare exception.
  assert.throws(() => {
    for (const project of projects.slice(0, 2000)) project.range();
  }, MemoryError);
  for (const project of projects) project.close();
  const project = zelk.open(sample1);
  try {
    assert.equal(project.design().display.lblHWdepth, '6.77');
  } finally {
    project.close();
  }
});

test('projects analysed in turn each keep their own results', () => {
  const alone = (bytes, steps) => {
    const project = zelk.open(bytes);
    try {
      return steps(project);
    } finally {
      project.close();
    }
  };
  const row4 = (p) => [p.analyseRow(4), p.profileView(), p.hy8OfAnalysis('culv')];
  const expectedRow = alone(sample1, (p) => {
    p.range();
    return row4(p);
  });
  const expectedDesign = alone(sample2, (p) => [p.design(), p.profileView(), p.windowReport('output').svg]);

  const first = zelk.open(sample1);
  const second = zelk.open(sample2);
  try {
    first.range();
    second.range();
    const design = second.design();
    assert.deepEqual(row4(first), expectedRow);
    assert.deepEqual([design, second.profileView(), second.windowReport('output').svg], expectedDesign);
  } finally {
    first.close();
    second.close();
  }
});

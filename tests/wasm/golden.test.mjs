// The golden projects through the WebAssembly module: the objects it returns are those that
// the JSON native zelk-cli printed for them parses to, and zelk-node prints those bytes.

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { describe, test } from 'node:test';

import {
  assertSameText, fixedToday, goldenCases, projectBytes, zelk, zelkModule, zelkNode,
} from './support.mjs';

function moduleObject(golden, verb) {
  let project;
  try {
    project = zelk.open(projectBytes(golden.project), { metric: golden.metric });
    return verb === 'design' ? project.design() : project.range();
  } catch (error) {
    if (!(error instanceof zelkModule.ZelkError)) throw error;
    return { kind: 'error', message: error.message,
             ...(error.cause === undefined ? {} : { cause: error.cause }) };
  } finally {
    project?.close();
  }
}

describe('golden projects', () => {
  for (const golden of goldenCases()) {
    for (const [verb, expected] of Object.entries(golden.expected)) {
      test(`${golden.name} ${verb}: the module returns the object zelk-cli printed`, () => {
        assertSameText(JSON.stringify(moduleObject(golden, verb)),
                       JSON.stringify(JSON.parse(expected)), 'the object');
      });
      test(`${golden.name} ${verb}: zelk-node prints zelk-cli's bytes and status`, () => {
        const args = ['--import', fixedToday, zelkNode, verb, golden.project,
                      ...(golden.metric ? ['--metric'] : [])];
        const run = spawnSync(process.execPath, args, { encoding: 'utf8' });
        assert.equal(run.stderr, '');
        assertSameText(run.stdout, expected, 'the output');
        assert.equal(run.status, expected.startsWith('{"kind": "error"') ? 2 : 0);
      });
    }
  }
});

describe('zelk-node command line', () => {
  const cases = [
    { name: 'no command', args: [], status: 64 },
    { name: 'unknown command', args: ['plot', 'a.zlk'], status: 64 },
    { name: 'no file', args: ['design'], status: 64 },
    { name: 'two files', args: ['design', 'a.zlk', 'b.zlk'], status: 64 },
    { name: 'unknown option', args: ['range', 'a.zlk', '--jobs'], status: 64 },
    {
      name: 'missing file',
      args: ['design', '/nonexistent/x.zlk'],
      status: 2,
      stdout: '{"kind": "error", "message": " Program Error: File not found RadingTheFile "}\n',
    },
    {
      name: 'a folder',
      args: ['range', '/tmp'],
      status: 2,
      stdout: '{"kind": "error", "message": " Program Error: Path/File access error RadingTheFile "}\n',
    },
  ];
  for (const { name, args, status, stdout } of cases) {
    test(`${name}: status ${status}`, () => {
      const run = spawnSync(process.execPath, [zelkNode, ...args], { encoding: 'utf8' });
      assert.equal(run.status, status);
      if (stdout !== undefined) assert.equal(run.stdout, stdout);
      if (status === 64) assert.match(run.stderr, /usage: zelk-node design\|range FILE.zlk/);
    });
  }
  test('--help prints the usage', () => {
    assert.match(execFileSync(process.execPath, [zelkNode, '--help'], { encoding: 'utf8' }),
                 /^usage: zelk-node/);
  });
});

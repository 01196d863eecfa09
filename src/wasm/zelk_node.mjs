#!/usr/bin/env node
// zelk-node design|range FILE.zlk [--metric]: through the WebAssembly module, what
// `zelk-cli design|range` prints for the file, byte for byte, with the same exit status (0;
// 2 for a failed check, analysis or read; 64 for a usage error).

import { closeSync, constants, fstatSync, openSync, readSync } from 'node:fs';

import { load } from './zelk.mjs';

const usage = 'usage: zelk-node design|range FILE.zlk [--metric]\n';
const kExitUsage = 64;
// What the reader takes, as zelk-cli does: a larger file is refused.
const kMaxProjectFileBytes = 16 * 1024 * 1024;

function refuse(why) {
  process.stderr.write(`zelk-node: ${why}\n${usage}`);
  process.exitCode = kExitUsage;
}

// The bytes of a regular file, or the description zelk-cli gives when it cannot read it.
function readProjectFile(path) {
  if (path === '' || path.includes('\0')) return { unreadable: 'Bad file name or number' };
  let fd;
  try {
    // Opening without blocking lets a named pipe be refused instead of waited on.
    fd = openSync(path, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (error) {
    const missing = error.code === 'ENOENT' || error.code === 'ENOTDIR';
    return { unreadable: missing ? 'File not found' : 'Path/File access error' };
  }
  try {
    const status = fstatSync(fd);
    if (!status.isFile() || status.size > kMaxProjectFileBytes) {
      return { unreadable: 'Path/File access error' };
    }
    const pieces = [];
    let total = 0;
    const piece = Buffer.alloc(65536);
    for (let count; (count = readSync(fd, piece)) > 0;) {
      pieces.push(Buffer.from(piece.subarray(0, count)));
      total += count;
      if (total > kMaxProjectFileBytes) return { unreadable: 'Path/File access error' };
    }
    return { bytes: new Uint8Array(Buffer.concat(pieces)) };
  } catch (error) {
    return { unreadable: 'Path/File access error' };
  } finally {
    closeSync(fd);
  }
}

async function main(args) {
  const [verb, ...rest] = args;
  if (verb === '--help' || verb === '-h') {
    process.stdout.write(usage);
    return;
  }
  if (verb === undefined) return refuse('no command given');
  if (verb !== 'design' && verb !== 'range') return refuse(`unknown command '${verb}'`);
  let metric = false;
  const files = [];
  for (const argument of rest) {
    if (argument === '--metric') {
      metric = true;
    } else if (argument.length > 1 && argument.startsWith('-')) {
      return refuse(`unknown option '${argument}'`);
    } else {
      files.push(argument);
    }
  }
  if (files.length === 0) return refuse('no project file given');
  if (files.length > 1) return refuse('one project file only');

  const zelk = await load();
  const read = readProjectFile(files[0]);
  const { status, output } = zelk.commandOutput(verb, read.bytes ?? new Uint8Array(), {
    name: files[0],
    unreadable: read.unreadable ?? '',
    metric,
  });
  process.stdout.write(output);
  process.exitCode = status;
}

await main(process.argv.slice(2));

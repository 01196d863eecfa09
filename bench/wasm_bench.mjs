#!/usr/bin/env node
// The WebAssembly module against native code, in one run: design() and range() of both
// samples through the module in node (the run, its result object's JSON text and the object
// parsed from it), next to the native sample_bench's runs alone (designRun, rangeRun) and with
// the same JSON text (designObject, rangeObject); then the module's size, gzip-compressed.
//
//   node bench/wasm_bench.mjs build/wasm/zelk build/release/bench/sample_bench
//
// Each figure is the median of several rounds, each round the mean of as many runs as fit
// in about 0.2 s. A benchmark, not a test: nothing here passes or fails.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [moduleDir = 'build/wasm/zelk', nativeBench = 'build/release/bench/sample_bench'] =
    process.argv.slice(2);
const samples = ['sample1', 'sample2'];
const rounds = 7;

const { load } = await import(pathToFileURL(resolve(moduleDir, 'zelk.mjs')).href);
const zelk = await load();

// Microseconds per call: the median of the rounds' means.
function timed(call) {
  for (let i = 0; i < 20; ++i) call();
  const means = [];
  for (let round = 0; round < rounds; ++round) {
    let runs = 0;
    const start = performance.now();
    let now = start;
    while (now - start < 200) {
      call();
      ++runs;
      now = performance.now();
    }
    means.push(((now - start) * 1000) / runs);
  }
  return means.sort((a, b) => a - b)[Math.floor(rounds / 2)];
}

const moduleTimes = {};
for (const sample of samples) {
  const project = zelk.open(readFileSync(join('samples', `${sample}.zlk`)));
  moduleTimes[`design/${sample}`] = timed(() => project.design());
  moduleTimes[`range/${sample}`] = timed(() => project.range());
  project.close();
}

const native = JSON.parse(execFileSync(nativeBench, [
  '--benchmark_filter=^(design|range)(Run|Object)/sample[12]/fast$',
  `--benchmark_repetitions=${rounds}`, '--benchmark_report_aggregates_only=true',
  '--benchmark_format=json',
], { encoding: 'utf8' }));
const nativeTime = (name) => {
  const entry = native.benchmarks.find((b) => b.run_name === name && b.aggregate_name === 'median');
  return entry.real_time;
};

const format = (us) => (us >= 1000 ? `${(us / 1000).toFixed(2)} ms` : `${us.toFixed(1)} us`);
console.log('| run | module (node) | native run | native run + JSON | module / native run + JSON |');
console.log('|---|---|---|---|---|');
for (const verb of ['design', 'range']) {
  for (const sample of samples) {
    const wasm = moduleTimes[`${verb}/${sample}`];
    const run = nativeTime(`${verb}Run/${sample}/fast`);
    const object = nativeTime(`${verb}Object/${sample}/fast`);
    console.log(`| ${verb} ${sample} | ${format(wasm)} | ${format(run)} | ${format(object)} | ` +
                `${(wasm / object).toFixed(2)} |`);
  }
}

console.log();
for (const file of ['zelk.wasm', 'zelk.mjs']) {
  const bytes = readFileSync(join(moduleDir, file));
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip-compressed`);
}

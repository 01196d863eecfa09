// How fast the browser app sizes a culvert, in headless Chromium on this machine: the full
// default search of sample 1 with every inlet type (the criteria of the README's example:
// headwater at most 507 ft, outlet velocity at most 12 ft/s, the jump inside the barrel), as
// the sizing window runs it. For each of ROUNDS searches in one page: the search in the worker's
// module (the record posted back included) and the whole from the Size press to the table
// shown (the frame after it; the first search starts the worker). Medians and extremes printed,
// beside the native figure to compare with (build/release/bench/sizing_bench, sizeSample1/jobs:1).
import { launch, menu, openPage, openProject, sample1, site } from '../tests/support.mjs';

const rounds = Number(process.env.ROUNDS ?? 9);

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms (min ${sorted[0].toFixed(1)}, max ${sorted.at(-1).toFixed(1)})`;
}

const browser = await launch();
const server = await site();
try {
  const { page, context } = await openPage(browser, server.url, { width: 1366, height: 768 });
  await openProject(page, sample1);
  await menu(page, 'Size', 'Size the Culvert...');
  await page.getByLabel('Allowable Headwater Elevation (ft)').fill('507');
  await page.getByLabel('Maximum Outlet Velocity (ft/s)').fill('12');
  await page.getByLabel('A hydraulic jump forms and ends inside the barrel').check();
  await page.getByLabel('Inlets:').selectOption('Every inlet offered');
  const searches = [];
  const wholes = [];
  let first = 0;
  for (let round = 0; round <= rounds; ++round) {
    const { search, whole } = await page.evaluate(async () => {
      performance.clearMeasures();
      performance.clearMarks('zelk-sizing-shown');
      const start = performance.now();
      document.querySelector('.search-row button.default').click();
      while (!performance.getEntriesByName('zelk-sizing-shown').length) await new Promise((go) => setTimeout(go, 1));
      await new Promise((shown) => requestAnimationFrame(() => shown()));
      return { search: performance.getEntriesByName('zelk-sizing-search')[0].duration, whole: performance.now() - start };
    });
    if (round === 0) {
      first = whole;
    } else {
      searches.push(search);
      wholes.push(whole);
    }
  }
  const rows = await page.locator('.candidate-rows > [data-row]').count();
  console.log(`${rows} candidates: search in the worker ${summary(searches)}; Size press -> table shown ${summary(wholes)}; ` +
    `the first, starting the worker, ${first.toFixed(1)} ms`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}

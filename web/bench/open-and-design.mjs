// How fast the browser app answers, in headless Chromium on this machine: from opening the
// page to an editable input form, and from pressing the design button to the analysis shown
// (the frame after it). The static site served on localhost and the single file from the
// disk, each opened ROUNDS times in a fresh browser context; medians and extremes printed.
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { distDir, launch, openPage, openProject, sample1, site } from '../tests/support.mjs';

const rounds = Number(process.env.ROUNDS ?? 9);

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms (min ${sorted[0].toFixed(1)}, max ${sorted.at(-1).toFixed(1)})`;
}

async function measure(browser, url) {
  const opened = [];
  const designed = [];
  for (let round = 0; round < rounds; ++round) {
    const { page, context } = await openPage(browser, url);
    opened.push(await page.evaluate(() => performance.getEntriesByName('zelk-form-ready')[0].startTime));
    await openProject(page, sample1);
    designed.push(await page.evaluate(async () => {
      const button = document.getElementById('Image2');
      const start = performance.now();
      button.click();
      await new Promise((shown) => requestAnimationFrame(() => shown()));
      if (!document.getElementById('lblHWdepth')) throw new Error('no results shown');
      return performance.now() - start;
    }));
    await context.close();
  }
  return { opened, designed };
}

const browser = await launch();
const server = await site();
try {
  for (const [name, url] of [['static site (localhost)', server.url],
    ['single file (file://)', pathToFileURL(join(distDir, 'zelk.html')).href]]) {
    const { opened, designed } = await measure(browser, url);
    console.log(`${name}: page open -> editable form ${summary(opened)}; design press -> results shown ${summary(designed)}`);
  }
} finally {
  await browser.close();
  await server.close();
}

// Every view as assistive technology and the screen meet it: axe-core finds nothing at all,
// the page is never wider than the screen, buttons stay in sight at a laptop's and a monitor's
// size, a phone shows plots at a readable size, and the keyboard reaches the controls with a
// visible focus.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { browserAndSite, openPage } from './support.mjs';
import { goTo, views } from './views.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const shared = browserAndSite();

// axe-core on a page as it stands: every finding, of any impact.
async function axeFindings(page) {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((item) => `${item.id} (${item.impact}): ${item.help} (${item.nodes.map((node) => node.target.join(' ')).join(', ')})`);
  });
}

// Where each visible button of the window shown stands, and the page's width.
function layoutOf(page) {
  return page.evaluate(() => ({
    scrollWidth: document.documentElement.scrollWidth,
    clientWidth: document.documentElement.clientWidth,
    height: window.innerHeight,
    scrollY: window.scrollY,
    buttons: [...document.querySelectorAll('main button')].filter((button) => button.offsetParent !== null &&
      !button.closest('.menubar') && !button.closest('table')).map((button) => {
      const box = button.getBoundingClientRect();
      return { name: button.textContent?.trim() || button.getAttribute('aria-label') || button.id, bottom: box.bottom };
    }),
  }));
}

for (const [name, steps] of views) {
  test(`${name}: no axe-core finding of any impact; never wider than the screen at 1366, 1920 and 390 px`, async () => {
    for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
      const { page, context } = await openPage(shared.browser, shared.server.url, { width, height });
      await goTo(page, steps);
      const layout = await layoutOf(page);
      assert.ok(layout.scrollWidth <= layout.clientWidth, `${width} px: the page is ${layout.scrollWidth} px wide`);
      if (width === 1920) {
        const below = layout.buttons.filter((button) => button.bottom > layout.height).map((button) => button.name);
        assert.deepEqual(below, [], `${width} x ${height}: buttons below the screen`);
      }
      if (width === 1366) assert.deepEqual(await axeFindings(page), []);
      await context.close();
    }
  });
}

test('at 1366 x 768 the analysis buttons and the plots\' return buttons are in sight; at 1920 captions stand by their boxes', async () => {
  const inSight = async (page, names) => {
    for (const buttonName of names) {
      const box = await page.getByRole('button', { name: buttonName }).boundingBox();
      assert.ok(box && box.y + box.height <= 768, `${buttonName} at ${box?.y}`);
    }
  };
  const find = (name) => views.find(([view]) => view === name)[1];
  for (const [view, names] of [
    ['input', ['Press Button to Analyze Design Discharge', 'Press Button to Analyze Range of Discharges']],
    ['profile', ['Press to Return to Output Form', 'Save Picture as PNG']],
    ['rating-curve', ['Return to Output Table', 'Save Picture as SVG']]]) {
    const { page, context } = await openPage(shared.browser, shared.server.url, { width: 1366, height: 768 });
    await goTo(page, find(view));
    await inSight(page, names);
    await context.close();
  }
  const { page, context } = await openPage(shared.browser, shared.server.url, { width: 1920, height: 1080 });
  await goTo(page, find('input'));
  // The gap between the end of each caption's text and its box.
  const gaps = await page.evaluate(() => [...document.querySelectorAll('.input-form .row.field')].flatMap((row) => {
    const label = row.querySelector('label:not(.unit)');
    const input = row.querySelector('input');
    if (!label || !input) return [];
    const range = document.createRange();
    range.selectNodeContents(label);
    const text = [...range.getClientRects()].reduce((right, rect) => Math.max(right, rect.right), 0);
    return [[input.id, Math.round(input.getBoundingClientRect().left - text)]];
  }));
  const far = gaps.filter(([, gap]) => gap > 200);
  assert.deepEqual(far, [], 'captions far from their boxes');
  await context.close();
});

test('at 390 x 844 the rating table opens at its top, and plots and report pages keep a readable size', async () => {
  const find = (name) => views.find(([view]) => view === name)[1];
  for (const view of ['rating-table', 'profile', 'report-preview']) {
    const { page, context } = await openPage(shared.browser, shared.server.url, { width: 390, height: 844 });
    await goTo(page, find(view));
    assert.equal(await page.evaluate(() => window.scrollY), 0, view);
    if (view === 'rating-table') {
      const table = await page.locator('table.grid').boundingBox();
      assert.ok(table && table.y < 844, 'the table in sight');
    } else {
      // A picture's text at its size on a phone: the drawing at least 46rem wide, scrolled sideways.
      const width = await page.locator(view === 'profile' ? '.plot svg' : '.report .page svg').evaluate((svg) => svg.getBoundingClientRect().width);
      assert.ok(width >= 690, `${view} drawn ${width} px wide`);
    }
    await context.close();
  }
});

test('the keyboard reaches every field of the input form, each with a visible focus frame', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url);
  const reached = new Set();
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const element = document.activeElement;
      if (!element) return null;
      const style = getComputedStyle(element);
      return { id: element.id, outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    });
    if (!focus?.id) continue;
    assert.ok(focus.outline, `${focus.id} shows its focus`);
    reached.add(focus.id);
  }
  for (const id of ['txtProject', 'txtDesDischarge', 'cboTWshape', 'optBox', 'txtOutletelev', 'Image1', 'Image2']) {
    assert.ok(reached.has(id), `${id} is reached with Tab`);
  }
  await context.close();
});

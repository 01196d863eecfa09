// Every view as assistive technology meets it: axe-core finds nothing serious or critical,
// and the keyboard reaches the controls with a visible focus.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { browserAndSite, openPage } from './support.mjs';
import { goTo, views } from './views.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const shared = browserAndSite();

for (const [name, steps] of views) {
  test(`${name}: no serious or critical axe-core finding, no horizontal scrolling at 1280 px`, async () => {
    const { page, context } = await openPage(shared.browser, shared.server.url);
    await goTo(page, steps);
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
    assert.ok(widths[0] <= widths[1], `page ${widths[0]} px wide in a window of ${widths[1]}`);
    await page.addScriptTag({ content: axeSource });
    const findings = await page.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ['violations'] });
      return result.violations.filter((item) => item.impact === 'serious' || item.impact === 'critical')
        .map((item) => `${item.id}: ${item.help} (${item.nodes.map((node) => node.target.join(' ')).join(', ')})`);
    });
    assert.deepEqual(findings, []);
    await context.close();
  });
}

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

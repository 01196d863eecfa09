// Each view of the app reached as a user reaches it, for the accessibility checks and the
// screenshots: its name and the steps from a page with sample 1 open.
import { menu, openProject, sample1 } from './support.mjs';

const design = (page) => page.getByRole('button', { name: 'Press Button to Analyze Design Discharge' }).click();
const range = (page) => page.getByRole('button', { name: 'Press Button to Analyze Range of Discharges' }).click();

export const views = [
  ['input', async () => {}],
  ['irregular-channel', (page) => page.getByRole('button', { name: 'Create/Edit Irregular Channel Data' }).click()],
  ['analysis', design],
  ['rating-table', range],
  ['profile', async (page) => {
    await design(page);
    await page.getByRole('button', { name: 'Press Button to Plot Profile' }).click();
  }],
  ['rating-curve', async (page) => {
    await range(page);
    await page.getByRole('button', { name: 'Press Button for Outlet Velocity Rating Curve' }).click();
  }],
  ['report-preview', async (page) => {
    await range(page);
    await menu(page, 'File', 'Print Preview');
  }],
  ['help', (page) => page.getByRole('navigation', { name: 'Menu of Input' }).getByRole('button', { name: 'Help' }).click()],
  ['about', (page) => page.getByRole('navigation', { name: 'Menu of Input' }).getByRole('button', { name: 'About' }).click()],
  ['sizing', async (page) => {
    await menu(page, 'Size', 'Size the Culvert...');
    await page.getByLabel('Allowable Headwater Elevation (ft)').fill('507');
    await page.getByLabel('Maximum Outlet Velocity (ft/s)').fill('12');
    await page.getByRole('button', { name: 'Size', exact: true }).click();
    await page.waitForFunction(() => document.querySelector('.sizing .summary')?.textContent?.startsWith('Chosen'));
  }],
];

/** Opens sample 1 and goes to a view; resolves once the view is shown. */
export async function goTo(page, steps) {
  await openProject(page, sample1);
  await steps(page);
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"]'));
}

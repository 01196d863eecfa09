// Screenshots of every view with sample 1 open, at a laptop's 1366 x 768, a monitor's
// 1920 x 1080 and a phone's 390 x 844, into build/web-screenshots/ (NAME-WIDTH.png, and
// NAME-WIDTH-page.png of the whole page); with --readme, the README's picture
// docs/web-app.png as well.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openPage, site, sourceDir } from '../tests/support.mjs';
import { goTo, views } from '../tests/views.mjs';

const folder = join(sourceDir, 'build/web-screenshots');
mkdirSync(folder, { recursive: true });
const browser = await launch();
const server = await site();
try {
  for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
    for (const [name, steps] of views) {
      const { page, context } = await openPage(browser, server.url, { width, height });
      await goTo(page, steps);
      await page.mouse.move(0, 0);
      await page.screenshot({ path: join(folder, `${name}-${width}.png`) });
      await page.screenshot({ path: join(folder, `${name}-${width}-page.png`), fullPage: true });
      if (width === 1366 && name === 'analysis' && process.argv.includes('--readme')) {
        await page.screenshot({ path: join(sourceDir, 'docs/web-app.png') });
      }
      await context.close();
    }
  }
  console.log(`screenshots in ${folder}`);
} finally {
  await browser.close();
  await server.close();
}

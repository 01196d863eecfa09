// Screenshots of every view with sample 1 open, at a laptop's 1366 x 768, a monitor's
// 1920 x 1080 and a phone's 390 x 844, into build/web-screenshots/ (NAME-WIDTH.png, and
// NAME-WIDTH-page.png of the whole page), and at 1366 x 768 under a dark system theme
// (NAME-1366-dark.png: the forms keep their light grey, as the desktop's do); with --readme,
// the README's picture docs/web-app.png as well. Names after the options take only those views
// (`npm run screenshots -- sizing`).
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openPage, site, sourceDir } from '../tests/support.mjs';
import { goTo, views } from '../tests/views.mjs';

const folder = join(sourceDir, 'build/web-screenshots');
mkdirSync(folder, { recursive: true });
const browser = await launch();
const server = await site();
try {
  const only = process.argv.slice(2).filter((argument) => !argument.startsWith('--'));
  for (const [width, height, colorScheme] of [[1366, 768, 'light'], [1920, 1080, 'light'], [390, 844, 'light'],
    [1366, 768, 'dark']]) {
    for (const [name, steps] of views.filter(([view]) => only.length === 0 || only.includes(view))) {
      const { page, context } = await openPage(browser, server.url, { width, height, colorScheme });
      await goTo(page, steps);
      await page.mouse.move(0, 0);
      const stem = `${name}-${width}${colorScheme === 'dark' ? '-dark' : ''}`;
      await page.screenshot({ path: join(folder, `${stem}.png`) });
      if (colorScheme === 'dark') {
        await context.close();
        continue;
      }
      await page.screenshot({ path: join(folder, `${stem}-page.png`), fullPage: true });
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

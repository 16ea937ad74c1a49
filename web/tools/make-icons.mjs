// Renders the installable app's icons with the game's own renderer: the desktop program draws
// the title offscreen, and the square around its bird is cut out and scaled to 192 and 512
// pixels (in headless Chromium's canvas), the two sizes an installable page needs (the page's
// own icon is the 192 one). zopflipng (Debian's zopfli) then packs each without changing a
// pixel: the first visit downloads both. The icons are committed in web/icons/; run this again
// when the bird or the title changes:
//
//   node web/tools/make-icons.mjs   (after make build-release)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../node_modules/playwright-core/index.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const program = join(root, 'build/release/snowlark');
const work = mkdtempSync(join(tmpdir(), 'snowlark-icons-'));
const title = join(work, 'title.png');
// A phone's shape, so the title is laid out as players see it; the title has settled by frame 330.
execFileSync(program, ['--offscreen', '--size', '780x1688', '--screenshot', `330:${title}`, '--frames', '331',
  '--data-dir', join(work, 'data')], { stdio: ['ignore', 'ignore', 'inherit'] });

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
const page = await browser.newPage();
const icons = await page.evaluate(async (b64) => {
  const image = new Image();
  image.src = `data:image/png;base64,${b64}`;
  await image.decode();
  // The bird stands at the middle of the screen's width, 41% of the way down.
  const side = Math.round(image.width * 0.62);
  const left = Math.round(image.width / 2 - side / 2);
  const top = Math.round(image.height * 0.415 - side / 2);
  const out = {};
  for (const size of [192, 512]) {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = size;
    const g = canvas.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(image, left, top, side, side, 0, 0, size, size);
    out[size] = canvas.toDataURL('image/png').split(',')[1];
  }
  return out;
}, readFileSync(title).toString('base64'));
await browser.close();
for (const size of [192, 512]) {
  const file = join(root, `web/icons/icon-${size}.png`);
  writeFileSync(file, Buffer.from(icons[size], 'base64'));
  execFileSync('zopflipng', ['-y', '-m', file, file], { stdio: ['ignore', 'ignore', 'inherit'] });
}
rmSync(work, { recursive: true, force: true });
console.log('wrote web/icons/icon-192.png and web/icons/icon-512.png');

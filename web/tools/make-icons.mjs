// Renders the installable app's icons with the game's own renderer: the desktop program draws
// the title offscreen, and the square around its bird is cut out and scaled to 192 and 512
// pixels (in headless Chromium's canvas), and a wider square to 512 pixels for the maskable icon
// (a phone's launcher cuts it to its own shape: circle, squircle, rounded square, so the bird
// must sit inside the middle 80% and the sky and snow run to the edges). pngquant then maps each
// to a palette of at most 256 colours (a smooth bird on sky and snow: no difference to the eye, a
// third of the bytes), and zopflipng (Debian's zopfli) packs it without changing a pixel. The
// icons are committed in web/icons/; run this again when the bird or the title changes:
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
  const cut = (share, size) => {
    const side = Math.round(image.width * share);
    const left = Math.round(image.width / 2 - side / 2);
    const top = Math.round(image.height * 0.415 - side / 2);
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = size;
    const g = canvas.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(image, left, top, side, side, 0, 0, size, size);
    return canvas.toDataURL('image/png').split(',')[1];
  };
  return { 'icon-192': cut(0.62, 192), 'icon-512': cut(0.62, 512), 'icon-maskable-512': cut(0.8, 512) };
}, readFileSync(title).toString('base64'));
await browser.close();
for (const [name, png] of Object.entries(icons)) {
  const file = join(root, `web/icons/${name}.png`);
  writeFileSync(file, Buffer.from(png, 'base64'));
  execFileSync('pngquant', ['--quality=85-98', '--speed', '1', '--force', '--output', file, file], { stdio: ['ignore', 'ignore', 'inherit'] });
  execFileSync('zopflipng', ['-y', '-m', file, file], { stdio: ['ignore', 'ignore', 'inherit'] });
}
rmSync(work, { recursive: true, force: true });
console.log(`wrote ${Object.keys(icons).map((n) => `web/icons/${n}.png`).join(', ')}`);

// What the browser tests share: the built page served on a free port, headless Chromium with
// WebGL2 on its software GPU, the game's test hooks, and pixel checks of screenshots.
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../../web/tools/serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = join(ROOT, 'build/web/www');
export const SHOTS = join(ROOT, 'out/web');

if (!existsSync(join(SITE, 'sizes.json'))) {
  throw new Error(`${SITE} has no built page: run \`make web\` first`);
}

// Serves the page below `prefix` on 127.0.0.1 and a port the system picks; `onResponse` hears of
// every answer the server gives (see serve.mjs).
export async function startSite(prefix = '/', onResponse = null) {
  const server = await serveSite(SITE, { prefix, onResponse });
  const path = ('/' + prefix.replace(/^\/+|\/+$/g, '') + '/').replace('//', '/');
  return { url: `http://127.0.0.1:${server.address().port}${path}`, close: () => new Promise((done) => server.close(done)) };
}

const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
// Chromium refuses to start its sandbox as root (CI containers); anyone else keeps it.
if (process.getuid && process.getuid() === 0) CHROMIUM_ARGS.push('--no-sandbox');

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The same phone at one pixel per CSS pixel: the software GPU draws it nine times faster.
export const SMALL_PHONE = { ...PHONE, deviceScaleFactor: 1 };

// A browser with a profile of its own (IndexedDB, the service worker's cache), removed by close().
export async function openBrowser(device = SMALL_PHONE, profileDir = null) {
  const ownProfile = !profileDir;
  const dir = profileDir || mkdtempSync(join(tmpdir(), 'snowlark-web-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: process.env.SNOWLARK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    ...device,
  });
  return {
    context,
    profileDir: dir,
    close: async () => {
      await context.close();
      if (ownProfile) rmSync(dir, { recursive: true, force: true });
    },
  };
}

// A page that records console errors and uncaught exceptions in `problems`.
export async function newPage(context) {
  const page = context.pages()[0] || (await context.newPage());
  page.problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  return page;
}

export function gameState(page) {
  return page.evaluate(() => (window.snowlark && window.snowlark.state ? window.snowlark.state() : null));
}

export function gameReport(page) {
  return page.evaluate(() => window.snowlark.report());
}

// Polls the game's state until `accept(state)` holds; fails with the last state seen.
export async function waitForState(page, accept, what, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await gameState(page).catch(() => null);
    if (last && accept(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}; problems ${JSON.stringify(page.problems)}`);
}

// Takes a screenshot (into out/web/NAME.png as well) and measures it in the page: its size and
// the share of its pixels near each of `colours` ({name: [r, g, b]}), plus the bounding box (in
// CSS pixels) of each colour's pixels.
// The game is held on its frame while the picture is taken.
export async function measureScreenshot(page, name, colours = {}) {
  mkdirSync(SHOTS, { recursive: true });
  await page.evaluate(() => window.snowlark && window.snowlark.freeze(true));
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const png = await page.screenshot({ path: join(SHOTS, `${name}.png`) });
  await page.evaluate(() => window.snowlark && window.snowlark.freeze(false));
  return page.evaluate(measurePng, { b64: png.toString('base64'), colours });
}

// Runs in the page: the measurement of measureScreenshot, of any picture given as Base64 PNG.
export async function measurePng({ b64, colours: wanted }) {
  const image = new Image();
  image.src = `data:image/png;base64,${b64}`;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const g = canvas.getContext('2d');
  g.drawImage(image, 0, 0);
  const { data } = g.getImageData(0, 0, canvas.width, canvas.height);
  const scale = canvas.width / window.innerWidth;
  const result = { width: canvas.width, height: canvas.height, distinct: 0, share: {}, box: {} };
  const seen = new Set();
  const names = Object.keys(wanted);
  const counts = Object.fromEntries(names.map((n) => [n, 0]));
  const boxes = Object.fromEntries(names.map((n) => [n, [Infinity, Infinity, -Infinity, -Infinity]]));
  for (let y = 0; y < canvas.height; y += 2) {
    for (let x = 0; x < canvas.width; x += 2) {
      const i = 4 * (y * canvas.width + x);
      const r = data[i], gr = data[i + 1], b = data[i + 2];
      if (seen.size < 5000) seen.add((r >> 3) * 1024 + (gr >> 3) * 32 + (b >> 3));
      for (const n of names) {
        const [wr, wg, wb] = wanted[n];
        if (Math.abs(r - wr) < 24 && Math.abs(gr - wg) < 24 && Math.abs(b - wb) < 24) {
          counts[n] += 1;
          const box = boxes[n];
          box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
          box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
        }
      }
    }
  }
  const samples = Math.ceil(canvas.width / 2) * Math.ceil(canvas.height / 2);
  result.distinct = seen.size;
  for (const n of names) {
    result.share[n] = counts[n] / samples;
    result.box[n] = counts[n] ? boxes[n].map((v) => v / scale) : null;  // left, top, right, bottom
  }
  return result;
}

// The game's colours, as the renderer draws them.
export const COLOURS = {
  logoPaper: [247, 250, 253],
  logoOrange: [247, 140, 58],
  sky: [189, 219, 247],
  startButton: [247, 140, 58],
  snow: [242, 247, 255],
};

// Touches the screen at (x, y) CSS pixels and keeps the finger down until release() is called.
export async function touchDown(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  const point = [{ x, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  return {
    release: async () => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await cdp.detach();
    },
  };
}

export function centre(box) {
  return { x: (box[0] + box[2]) / 2, y: (box[1] + box[3]) / 2 };
}

// A device with its own pixel ratio (the phone's screen otherwise).
export function phoneAt(deviceScaleFactor) {
  return { ...PHONE, deviceScaleFactor };
}

// One CDP session a page, for the input events a person's finger or mouse makes.
const sessions = new WeakMap();
async function cdpFor(page) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  return sessions.get(page);
}

// Where a button a player could tap is now (CSS pixels: [left, top, right, bottom]), from the
// game's own account of its screen; null when it is not there.
export async function targetBox(page, name) {
  const state = await gameState(page);
  return (state && state.targets && state.targets[name]) || null;
}

// A person's tap: the finger (pointer 'touch') or the left mouse button (pointer 'mouse') goes
// down at `point`, stays down for `holdMs` of real time and at least `frames` of the game's own
// frames, and lifts where it went down: a press, frames without any event, a release.
export async function personTap(page, point, { pointer = 'touch', holdMs = 120, frames = 3 } = {}) {
  const cdp = await cdpFor(page);
  const { x, y } = point;
  const framesBefore = (await gameState(page)).frames;
  if (pointer === 'touch') {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1, radiusX: 6, radiusY: 6, force: 1 }] });
  } else {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, button: 'none' });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
  }
  const start = Date.now();
  let held = 0;
  for (;;) {
    held = (await gameState(page)).frames - framesBefore;
    if (Date.now() - start >= holdMs && held >= frames) break;
    await page.waitForTimeout(10);
  }
  if (pointer === 'touch') {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }
  return { heldMs: Date.now() - start, heldFrames: held };
}

// Taps the named target as a person does; fails when it is not on screen.
export async function tapTarget(page, name, options = {}) {
  const box = await targetBox(page, name);
  if (!box) throw new Error(`no "${name}" to tap; the screen has ${JSON.stringify((await gameState(page)).targets)}`);
  return personTap(page, centre(box), options);
}

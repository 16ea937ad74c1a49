// How long a first visit to the page waits: from the navigation to the logo's first frame and
// to the title, on loopback and on a slow phone connection (1.6 Mbit/s down, 150 ms latency),
// with the logo's frame intervals (a stutter shows as a long one). Each visit has a new browser
// profile, so nothing is cached. The files are sent Brotli-compressed, as a real server does.
// The slow link is made here, in the server: every response waits out the latency and then
// shares the one 1.6 Mbit/s link with the others, the page's own fetches and the service
// worker's alike (the browser's own throttling leaves the worker's fetches out).
//
//   node scripts/page-timing.mjs [SITE_DIR] [--visits N] [--profile loopback|slow|both]
//                                [--browser cold|warm|both] [--json FILE]
//
// SITE_DIR defaults to build/web/www (make web). Prints one line a visit and the medians.
// A cold browser is one just started: its first WebGL context starts the software GPU, which
// takes headless Chromium here 300-600 ms. A warm one has drawn a WebGL page before the visit
// (a blank one, of no origin: the visit still finds nothing cached), as a phone's browser that
// is already running has its GPU going.
import { readFileSync, readdirSync, statSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(join(ROOT, 'web/node_modules/playwright-core/index.mjs'));

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : fallback;
};
const visits = Number(option('--visits', '3'));
const profileArg = option('--profile', 'both');
const jsonOut = option('--json', null);
const browserArg = option('--browser', 'both');
const browsers = browserArg === 'both' ? ['cold', 'warm'] : [browserArg];
if (!browsers.every((b) => b === 'cold' || b === 'warm')) {
  console.error(`page-timing: --browser takes cold, warm or both, not ${browserArg}`);
  process.exit(2);
}
const site = resolve(args[0] || join(ROOT, 'build/web/www'));
if (!Number.isInteger(visits) || visits < 1) {
  console.error('page-timing: --visits needs a whole number of visits, at least 1');
  process.exit(2);
}
const PROFILES = {
  loopback: null,
  slow: { latencyMs: 150, bytesPerSecond: 1.6e6 / 8 },
};
const profiles = profileArg === 'both' ? ['loopback', 'slow'] : [profileArg];
if (!profiles.every((p) => p in PROFILES)) {
  console.error(`page-timing: --profile takes loopback, slow or both, not ${profileArg}`);
  process.exit(2);
}
try {
  statSync(join(site, 'index.html'));
} catch {
  console.error(`page-timing: ${site}/index.html is missing: build the page first (make web)`);
  process.exit(1);
}

// Every file of the site, compressed once.
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };
const files = new Map();
const walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else {
      const raw = readFileSync(path);
      const br = brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length } });
      files.set('/' + relative(site, path), { raw, br, type: TYPES[extname(path)] || 'application/octet-stream' });
    }
  }
};
walk(site);

let sent = 0;
let link = null;  // the profile's link while a visit runs
let linkFreeAt = 0;  // when the link has sent everything queued so far (ms)
const CHUNK = 8192;
function sendThrottled(response, body) {
  let offset = 0;
  const next = () => {
    if (offset >= body.length) return response.end();
    const chunk = body.subarray(offset, offset + CHUNK);
    offset += chunk.length;
    const now = performance.now();
    linkFreeAt = Math.max(linkFreeAt, now) + (chunk.length * 1000) / link.bytesPerSecond;
    setTimeout(() => response.write(chunk, next), Math.max(0, linkFreeAt - now));
  };
  setTimeout(next, link.latencyMs);
}
const server = createServer((request, response) => {
  let path = new URL(request.url, 'http://x').pathname;
  if (path.endsWith('/')) path += 'index.html';
  const file = files.get(path);
  if (!file) return response.writeHead(404).end('not found');
  const brotli = /\bbr\b/.test(request.headers['accept-encoding'] || '') && file.br.length < file.raw.length;
  const body = brotli ? file.br : file.raw;
  sent += body.length;
  response.writeHead(200, { 'Content-Type': file.type, 'Cache-Control': 'no-cache', 'Content-Length': body.length,
    ...(brotli ? { 'Content-Encoding': 'br' } : {}) });
  if (link) sendThrottled(response, body);
  else response.end(body);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const url = `http://127.0.0.1:${server.address().port}/`;

// Watches the game from inside the page on every animation frame: when the logo's first frame
// and the title were first on screen, and the intervals between the logo's frames.
const WATCH = () => {
  const seen = (window.__timing = { logo: null, title: null, logoIntervals: [], lastFrame: null });
  const tick = (now) => {
    const state = window.snowlark && window.snowlark.state ? JSON.parse(JSON.stringify(window.snowlark.state())) : null;
    if (state && state.frames > 0) {
      if (seen.logo === null) seen.logo = now;
      if (state.moment === 'logo' && seen.lastFrame !== null && seen.title === null) seen.logoIntervals.push(now - seen.lastFrame);
      if (state.moment === 'title' && seen.title === null) seen.title = now;
      seen.lastFrame = now;
    }
    if (seen.title === null) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : null;
};
const args0 = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args0.push('--no-sandbox');

const results = {};
for (const profile of profiles) for (const browserKind of browsers) {
  const key = `${profile}, ${browserKind} browser`;
  results[key] = [];
  for (let v = 0; v < visits; ++v) {
    const dir = mkdtempSync(join(tmpdir(), 'snowlark-timing-'));
    const context = await chromium.launchPersistentContext(dir, { executablePath: process.env.SNOWLARK_CHROMIUM || '/usr/bin/chromium',
      headless: true, args: args0, viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    try {
      if (browserKind === 'warm') {
        const blank = context.pages()[0] || (await context.newPage());
        await blank.evaluate(() => { document.createElement('canvas').getContext('webgl2'); });
      }
      const page = await context.newPage();
      const problems = [];
      page.on('pageerror', (e) => problems.push(e.message));
      await page.addInitScript(WATCH);
      link = PROFILES[profile];
      linkFreeAt = 0;
      sent = 0;
      await page.goto(url);
      await page.waitForFunction(() => window.__timing && window.__timing.title !== null, null, { timeout: 120000, polling: 100 });
      const t = await page.evaluate(() => window.__timing);
      const intervals = t.logoIntervals.slice(1);  // the first follows the start-up
      const row = {
        logo_ms: t.logo, title_ms: t.title,
        logo_frame_ms_median: median(intervals), logo_frame_ms_max: intervals.length ? Math.max(...intervals) : null,
        logo_frames: intervals.length + 1, bytes_sent: sent, problems,
      };
      results[key].push(row);
      console.log(`${key}, visit ${v + 1}: logo ${t.logo.toFixed(0)} ms, title ${t.title.toFixed(0)} ms, logo frames ${row.logo_frames} ` +
        `(median ${row.logo_frame_ms_median?.toFixed(1)} ms, longest ${row.logo_frame_ms_max?.toFixed(1)} ms), ${sent} bytes sent` +
        (problems.length ? `, problems: ${problems.join('; ')}` : ''));
    } finally {
      await context.close();
      rmSync(dir, { recursive: true, force: true });
    }
  }
  const rows = results[key];
  console.log(`${key}, median: logo ${median(rows.map((r) => r.logo_ms)).toFixed(0)} ms, title ${median(rows.map((r) => r.title_ms)).toFixed(0)} ms, ` +
    `logo frame median ${median(rows.map((r) => r.logo_frame_ms_median)).toFixed(1)} ms, longest ${median(rows.map((r) => r.logo_frame_ms_max)).toFixed(1)} ms`);
}
server.close();
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(results, null, 2) + '\n');

// What a player's first visit costs on a slow phone connection: a fresh browser profile opens the
// page through a throttled network (Chromium's Network.emulateNetworkConditions: 1.6 Mbit/s down,
// 750 kbit/s up, 150 ms round trip, the mobile profile of Lighthouse) and the script prints
//   - the bytes over the wire: everything the server sent, counted on the connection itself
//     (headers included, the service worker's own fetches included), and each file's share;
//   - how often each file was sent, and with which Content-Encoding;
//   - the time from the navigation's start to the game's first frame and to the title.
// The visit ends when the title is up and the offline copy is made (or after --settle seconds).
//
//   node web/tools/first-visit.mjs                      the page in build/web/www, served by serve.mjs
//   node web/tools/first-visit.mjs --site DIR           another built site, served by serve.mjs
//   node web/tools/first-visit.mjs --url URL            a page some other server serves (it must
//                                                       run on this machine: http://127.0.0.1:PORT/...)
//   options: --runs N (3; each figure is the median of N visits)  --down KBIT (1600)  --up KBIT (750)
//            --latency MS (150)  --settle S (10: how long the offline copy may take)  --json FILE
//            --no-throttle (the loopback's own speed: quick checks)
//
// It exits with 1 when a visit does not reach the title (the reason is printed), 2 on a wrong flag.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createConnection, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './cdp-pipe.mjs';
import { serveSite } from './serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

function parseArgs(argv) {
  const o = { site: join(ROOT, 'build/web/www'), url: null, runs: 3, down: 1600, up: 750, latency: 150, settle: 10, json: null, throttle: true };
  const numbers = { '--runs': 'runs', '--down': 'down', '--up': 'up', '--latency': 'latency', '--settle': 'settle' };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--site') o.site = resolve(value());
    else if (a === '--url') o.url = value();
    else if (a === '--json') o.json = value();
    else if (a === '--no-throttle') o.throttle = false;
    else if (numbers[a]) {
      const n = Number(value());
      if (!Number.isFinite(n) || n < 0 || (a === '--runs' && (!Number.isInteger(n) || n < 1))) throw new Error(`${a} needs a number`);
      o[numbers[a]] = n;
    } else throw new Error(`unknown flag "${a}"`);
  }
  if (o.url) {
    const u = new URL(o.url);
    if (u.protocol !== 'http:' || !['127.0.0.1', 'localhost', '[::1]'].includes(u.hostname))
      throw new Error('--url must be a page on this machine (http://127.0.0.1:PORT/...)');
  }
  return o;
}

// A TCP relay in front of the server that counts the bytes each way: what a visit costs on the
// wire, whoever asked (the page or its service worker) and however the server encodes it.
async function startRelay(targetHost, targetPort) {
  const counts = { down: 0, up: 0, lastByteAt: 0 };
  const sockets = new Set();
  const relay = createServer((client) => {
    const upstream = createConnection({ host: targetHost, port: targetPort });
    sockets.add(client).add(upstream);
    client.on('data', (chunk) => { counts.up += chunk.length; });
    upstream.on('data', (chunk) => { counts.down += chunk.length; counts.lastByteAt = Date.now(); });
    client.pipe(upstream).pipe(client);
    const close = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on('error', close).on('close', close);
    upstream.on('error', close).on('close', close);
  });
  await new Promise((ready) => relay.listen(0, '127.0.0.1', ready));
  return {
    port: relay.address().port,
    counts,
    reset: () => { counts.down = 0; counts.up = 0; },
    close: () => new Promise((done) => { for (const s of sockets) s.destroy(); relay.close(done); }),
  };
}

const GAME_STATE = 'window.snowlark && window.snowlark.state ? window.snowlark.state() : null';
const FAILURE = "(function () { var p = document.getElementById('problem'); return p && !p.hidden ? p.textContent : null; })()";
const OFFLINE_READY = `navigator.serviceWorker ? navigator.serviceWorker.getRegistration().then(function (r) {
  return !!(r && r.active && r.active.state === 'activated'); }) : false`;

async function visit(url, options, relay) {
  const profileDir = mkdtempSync(join(tmpdir(), 'snowlark-first-visit-'));
  const browser = await launchChromium({ profileDir, args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
  try {
    const conditions = options.throttle
      ? { offline: false, latency: options.latency, downloadThroughput: (options.down * 1000) / 8, uploadThroughput: (options.up * 1000) / 8 }
      : { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
    // Every page and service worker is held at its start until its network is throttled and
    // watched: what each of them fetched, from where, and how it came.
    const sessions = new Map();  // sessionId -> 'page' | 'worker'
    const requests = new Map();
    const throttled = [];
    const attached = new Map();  // targetId -> its session, once throttled
    const wireStatus = new Map();
    const servedFromCache = new Set();
    browser.on(async (message) => {
      const { method, params, sessionId } = message;
      if (method === 'Target.attachedToTarget') {
        const kind = params.targetInfo.type === 'service_worker' ? 'worker' : params.targetInfo.type === 'page' ? 'page' : null;
        if (kind) {
          sessions.set(params.sessionId, kind);
          await browser.send('Network.enable', {}, params.sessionId).catch(() => {});
          await browser.send('Network.emulateNetworkConditions', conditions, params.sessionId).catch(() => {});
          throttled.push(kind);
          attached.set(params.targetInfo.targetId, params.sessionId);
        }
        if (params.waitingForDebugger) await browser.send('Runtime.runIfWaitingForDebugger', {}, params.sessionId).catch(() => {});
      } else if (method === 'Network.responseReceived' && sessions.has(sessionId)) {
        const r = params.response;
        const header = (name) => Object.entries(r.headers).find(([k]) => k.toLowerCase() === name)?.[1] || '';
        requests.set(`${sessionId}:${params.requestId}`, { by: sessions.get(sessionId), url: r.url, status: r.status,
          encoding: header('content-encoding') || 'identity', fromCache: !!(r.fromDiskCache || r.fromServiceWorker || r.fromPrefetchCache), bytes: 0 });
      } else if (method === 'Network.requestServedFromCache' && sessions.has(sessionId)) {
        servedFromCache.add(`${sessionId}:${params.requestId}`);
      } else if (method === 'Network.responseReceivedExtraInfo' && sessions.has(sessionId)) {
        // The status on the wire: a 304 that the browser answered from its cache reads 200 above.
        wireStatus.set(`${sessionId}:${params.requestId}`, params.statusCode);
      } else if (method === 'Network.loadingFinished' && sessions.has(sessionId)) {
        const r = requests.get(`${sessionId}:${params.requestId}`);
        if (r) {
          r.bytes = params.encodedDataLength;
          r.finished = true;
        }
      }
    });
    await browser.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    for (let waited = 0; !attached.has(targetId); waited += 10) {
      if (waited > 10000) throw new Error('the new page was not attached');
      await sleep(10);
    }
    const page = attached.get(targetId);
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true }, page);
    await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 }, page);
    const evaluate = async (expression) => {
      const { result, exceptionDetails } = await browser.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, page);
      return exceptionDetails ? null : result.value;
    };

    relay.reset();
    await browser.send('Page.navigate', { url }, page);
    const deadline = Date.now() + 240000;
    let titleMs = null;
    while (Date.now() < deadline) {
      const state = await evaluate(GAME_STATE).catch(() => null);
      if (state && state.moment === 'title') {
        titleMs = await evaluate('performance.now()');
        break;
      }
      const failure = await evaluate(FAILURE).catch(() => null);
      if (failure) throw new Error(`the page failed: ${failure}`);
      await sleep(50);
    }
    if (titleMs === null) throw new Error('no title within 240 s');
    const report = await evaluate('window.snowlark.report()');
    // The offline copy: made when the worker is active and the wire has been quiet for a second.
    const settleUntil = Date.now() + options.settle * 1000;
    let offline = false;
    while (Date.now() < settleUntil) {
      offline = !!(await evaluate(OFFLINE_READY).catch(() => false));
      if (offline && Date.now() - relay.counts.lastByteAt > 1000) break;
      await sleep(200);
    }
    return {
      wireBytes: relay.counts.down,
      sentBytes: relay.counts.up,
      firstFrameMs: report.startup_ms,
      titleMs,
      offlineCopy: offline,
      workerThrottled: throttled.includes('worker'),
      requests: [...requests.entries()].map(([key, r]) => ({ ...r, status: wireStatus.get(key) ?? r.status,
        fromCache: r.fromCache || servedFromCache.has(key) })),
    };
  } finally {
    await browser.close();
    rmSync(profileDir, { recursive: true, force: true });
  }
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(`first-visit: ${error.message}`);
    console.error('usage: node web/tools/first-visit.mjs [--site DIR | --url URL] [--runs N] [--down KBIT] [--up KBIT] [--latency MS] [--settle S] [--json FILE] [--no-throttle]');
    process.exit(2);
  }
  let server = null;
  let target;
  if (options.url) {
    target = new URL(options.url);
  } else {
    server = await serveSite(options.site, { port: 0 });
    target = new URL(`http://127.0.0.1:${server.address().port}/`);
  }
  const relay = await startRelay(target.hostname.replace(/^\[|\]$/g, ''), Number(target.port || 80));
  const url = new URL(target.pathname + target.search, `http://127.0.0.1:${relay.port}`).href;
  const visits = [];
  try {
    for (let i = 0; i < options.runs; ++i) visits.push(await visit(url, options, relay));
  } catch (error) {
    console.error(`first-visit: ${error.message}`);
    process.exitCode = 1;
  } finally {
    await relay.close();
    if (server) await new Promise((done) => server.close(done));
  }
  if (visits.length < options.runs) return;

  const figures = {
    page: options.url || options.site,
    network: options.throttle ? `${options.down / 1000} Mbit/s down, ${options.up / 1000} Mbit/s up, ${options.latency} ms` : 'unthrottled',
    runs: options.runs,
    wire_bytes: median(visits.map((v) => v.wireBytes)),
    first_frame_ms: Math.round(median(visits.map((v) => v.firstFrameMs))),
    title_ms: Math.round(median(visits.map((v) => v.titleMs))),
    offline_copy: visits.every((v) => v.offlineCopy),
    service_worker_throttled: visits.every((v) => v.workerThrottled),
    files: {},
  };
  // Each file of the last visit: how often it came over the network (to the page or to its
  // service worker), encoded how, and how often a cache answered instead.
  for (const r of visits[visits.length - 1].requests) {
    const name = new URL(r.url).pathname.split('/').pop() || 'index.html';
    const f = (figures.files[name] ||= { fetched: 0, from_cache: 0, not_modified: 0, by: [], encodings: [], bytes: 0 });
    // Nothing on the wire for a whole answer: the browser's memory cache gave it.
    if (r.fromCache || (r.finished && r.bytes === 0 && r.status === 200)) f.from_cache += 1;
    else if (r.status === 304) f.not_modified += 1;
    else if (!r.finished) f.cancelled = (f.cancelled || 0) + 1;
    else {
      f.fetched += 1;
      f.bytes += r.bytes;
      if (!f.encodings.includes(r.encoding)) f.encodings.push(r.encoding);
      if (!f.by.includes(r.by)) f.by.push(r.by);
    }
  }
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  console.log(`first visit of ${figures.page} (${figures.network}; median of ${figures.runs})`);
  console.log(`  bytes over the wire   ${figures.wire_bytes} (${kib(figures.wire_bytes)}), the service worker's fetches included`);
  console.log(`  first frame           ${figures.first_frame_ms} ms after the navigation began`);
  console.log(`  title                 ${figures.title_ms} ms`);
  console.log(`  offline copy made     ${figures.offline_copy ? 'yes' : 'no'}` +
    (figures.service_worker_throttled ? ' (its worker on the same throttled link)' : ''));
  console.log('  each file (last visit): times over the network, bytes, encoding, who asked; and cache answers');
  for (const [name, f] of Object.entries(figures.files)) {
    const extra = [f.not_modified ? `${f.not_modified}x 304` : '', f.from_cache ? `${f.from_cache}x from a cache` : '',
      f.cancelled ? `${f.cancelled}x cancelled` : ''].filter(Boolean).join(', ');
    console.log(`    ${name.padEnd(40)} ${String(f.fetched).padStart(2)}x ${kib(f.bytes).padStart(11)} ${f.encodings.join(',').padEnd(8)} ${f.by.join(',').padEnd(11)} ${extra}`);
  }
  console.log(JSON.stringify(figures));
  if (options.json) writeFileSync(options.json, JSON.stringify(figures, null, 2) + '\n');
}

await main();

// A first visit downloads each file once, compressed, and the offline copy is made from what the
// browser already has; the next visit comes from that copy without downloading anything. The
// server's own log of what it sent is the record (the service worker's fetches included).
// web/tools/first-visit.mjs measures the same on a throttled network.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { SITE, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const sent = [];
let site, browser, page;
const sizes = JSON.parse(readFileSync(join(SITE, 'sizes.json'), 'utf8'));

before(async () => {
  site = await startSite('/', (answer) => sent.push(answer));
  browser = await openBrowser();
  page = await newPage(browser.context);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const offlineCopyMade = () => page.waitForFunction(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  if (!registration || !registration.active || registration.active.state !== 'activated') return false;
  const names = await caches.keys();
  return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 5;
}, null, { timeout: 60000, polling: 250 });

test('the first visit sends each file once, compressed, and the worker keeps them without fetching them again', async () => {
  await page.goto(site.url);
  await waitForState(page, (s) => s.moment === 'title', 'the title');
  await offlineCopyMade();
  await page.waitForTimeout(500);

  const bodies = sent.filter((a) => a.status === 200);
  const byPath = new Map();
  for (const a of bodies) byPath.set(a.path, (byPath.get(a.path) || 0) + 1);
  for (const [path, count] of byPath) assert.equal(count, 1, `${path} was sent ${count} times: ${JSON.stringify(sent)}`);
  // Everything a visit needs came, each file as the smaller copy the build made for it (the
  // icons too, when the browser asked for them: a headless browser asks only for some).
  for (const f of sizes.files) {
    if (f.file.startsWith('icons/') && !bodies.some((a) => a.path === `/${f.served}`)) continue;
    const path = f.served === 'index.html' ? '/' : `/${f.served}`;
    const answer = bodies.find((a) => a.path === path);
    assert.ok(answer, `${path} was sent`);
    if (f.brotli < f.raw || f.gzip < f.raw) assert.match(answer.encoding || '', /^(br|gzip)$/, `${path} was sent compressed`);
    assert.equal(answer.bytes, answer.encoding === 'br' ? f.brotli : answer.encoding === 'gzip' ? f.gzip : f.raw, `${path}: bytes sent`);
  }
  // The worker asked for the page again with its validator: a 304, not a second copy.
  assert.ok(sent.some((a) => a.path === '/' && a.status === 304), `the page was revalidated: ${JSON.stringify(sent)}`);
  const total = bodies.filter((a) => !a.path.includes('/icons/')).reduce((n, a) => n + a.bytes, 0);
  assert.ok(total <= sizes.total.brotli * 1.02, `${total} bytes sent for a visit of ${sizes.total.brotli} compressed`);
  assert.deepEqual(page.problems, []);
});

test('the next visit comes from the offline copy: nothing is sent again', async () => {
  sent.length = 0;
  await page.reload();
  await waitForState(page, (s) => s.frames > 2, 'the second visit');
  await page.waitForTimeout(1000);
  const bodies = sent.filter((a) => a.status === 200 && !a.path.includes('/icons/'));
  assert.deepEqual(bodies, [], `sent again: ${JSON.stringify(sent)}`);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the worker answered');
  assert.deepEqual(page.problems, []);
});

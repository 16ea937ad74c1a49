// The installable app: a valid manifest with icons that exist, and a service worker that keeps
// the build so that a second visit with the network cut still loads and plays.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serveSite } from '../../web/tools/serve.mjs';
import { SITE, newPage, openBrowser, startSite, waitForState } from './support.mjs';

let site, browser, page;

before(async () => {
  site = await startSite();
  browser = await openBrowser();
  page = await newPage(browser.context);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('the manifest is valid and its icons exist at their sizes', async () => {
  await page.goto(site.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    return { type: response.headers.get('content-type'), body: await response.json(), base: link.href };
  });
  assert.match(manifest.type, /application\/manifest\+json/);
  const m = manifest.body;
  assert.equal(m.name, 'Snowlark');
  assert.ok(m.short_name);
  assert.equal(m.display, 'fullscreen');
  assert.equal(m.orientation, 'portrait');
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/i);
  // The app's identity stays when its address or the names of its files change.
  assert.equal(new URL(m.id, new URL(m.start_url, manifest.base).origin).pathname, '/snowlark');
  assert.deepEqual(m.icons.filter((i) => i.purpose === 'any').map((i) => i.sizes).sort(), ['192x192', '512x512']);
  // A launcher that cuts icons to its own shape has one drawn for it.
  assert.deepEqual(m.icons.filter((i) => i.purpose === 'maskable').map((i) => i.sizes), ['512x512']);
  for (const icon of m.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, new URL(icon.src, manifest.base).href);
    assert.equal(size, icon.sizes, `${icon.src} is ${size}`);
  }
});

test('after one visit the page loads and plays with the network cut', async () => {
  await page.goto(site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller || (location.reload(), false), null, { timeout: 30000 }).catch(() => {});
  await waitForState(page, (s) => s.frames > 2, 'the first visit');
  await browser.context.setOffline(true);
  try {
    await page.reload();
    const state = await waitForState(page, (s) => s.moment === 'title', 'the title, offline', 90000);
    assert.equal(state.moment, 'title');
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker answered the reload');
  } finally {
    await browser.context.setOffline(false);
  }
  assert.deepEqual(page.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED/.test(p)), []);
});

test('a new build replaces the cached one and its cache', async () => {
  // A copy of the site that becomes the "next build": a new worker version and a changed file.
  const copy = mkdtempSync(join(tmpdir(), 'snowlark-site-'));
  cpSync(SITE, copy, { recursive: true });
  const server = await serveSite(copy);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const second = await openBrowser();
  try {
    const p = await newPage(second.context);
    await p.goto(url);
    await p.evaluate(() => navigator.serviceWorker.ready);
    await waitForState(p, (s) => s.frames > 2, 'the first build');
    const firstCaches = await p.evaluate(() => caches.keys());
    assert.equal(firstCaches.length, 1);

    const worker = readFileSync(join(copy, 'sw.js'), 'utf8');
    const version = /const VERSION = '([0-9a-f]+)'/.exec(worker)[1];
    assert.deepEqual(firstCaches, [`snowlark-${version}`]);
    writeFileSync(join(copy, 'sw.js'), worker.replace(version, 'feedfacefeedface'));

    // The next visit finds the new worker; once it is active, only its cache is left.
    await p.reload();
    await p.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'snowlark-feedfacefeedface';
    }, null, { timeout: 30000, polling: 250 });
    await p.reload();
    await waitForState(p, (s) => s.frames > 2, 'the next build');
    assert.match(await p.evaluate(() => navigator.serviceWorker.controller.scriptURL), /sw\.js$/);
    assert.deepEqual(p.problems, []);
  } finally {
    await second.close();
    await new Promise((done) => server.close(done));
    rmSync(copy, { recursive: true, force: true });
  }
});

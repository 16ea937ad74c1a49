// The installable app: a valid manifest with icons that exist, and a service worker that keeps
// the build so that a second visit with the network cut still loads and plays.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { newPage, openBrowser, startSite, waitForState } from './support.mjs';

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
  assert.deepEqual(m.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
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

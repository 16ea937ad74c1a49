// What the loading cover says when the game cannot start: a download that breaks off or that the
// server refuses, a module this browser cannot compile, no WebGL 2. Each is named on the cover
// with what to try and a Reload button, instead of "Loading…" for ever. The failures are made
// with Playwright's request interception.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { gameState, newPage, openBrowser, startSite, waitForState } from './support.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(async () => {
  await site?.close();
});

// The cover's message once one shows (30 s at most), and whether its Reload button does.
async function coverMessage(page) {
  const text = await page.waitForFunction(() => {
    const p = document.getElementById('problem');
    return p && !p.hidden && p.textContent;
  }, null, { timeout: 30000 }).then((h) => h.jsonValue());
  const reload = await page.evaluate(() => !document.getElementById('retry').hidden);
  const covered = await page.evaluate(() => !document.getElementById('loading').classList.contains('gone'));
  return { text, reload, covered };
}

const NOT_A_MODULE = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.from('snow, not code')]);

const CASES = [
  { what: 'the module\'s download breaks off', file: '**/snowlark.*.wasm', answer: (route) => route.abort('connectionreset'),
    says: /could not be downloaded: the connection was lost while fetching the game's code\. Check the connection/ },
  { what: 'the server refuses the module', file: '**/snowlark.*.wasm', answer: (route) => route.fulfill({ status: 404, body: 'gone' }),
    says: /server answered 404 for the game's code\. Reload the page/ },
  { what: 'the data\'s download breaks off', file: '**/snowlark.*.data', answer: (route) => route.abort('connectionreset'),
    says: /could not be downloaded: the connection was lost while fetching the game's pictures and sounds/ },
  { what: 'the server refuses the data', file: '**/snowlark.*.data', answer: (route) => route.fulfill({ status: 503, body: 'busy' }),
    says: /server answered .*Service Unavailable.* for the game's pictures and sounds/ },
  { what: 'the game\'s script does not arrive', file: '**/snowlark.*.js', answer: (route) => route.abort('connectionreset'),
    says: /could not be downloaded: the connection was lost while fetching the game's script/ },
  { what: 'the browser cannot compile the module', file: '**/snowlark.*.wasm',
    answer: (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: NOT_A_MODULE }),
    says: /This browser cannot run Snowlark's code \(WebAssembly\): .+\. Update the browser/ },
];

for (const c of CASES) {
  test(`the cover names it when ${c.what}`, async () => {
    const browser = await openBrowser();
    try {
      const page = await newPage(browser.context);
      await page.route(c.file, c.answer);
      await page.goto(site.url);
      const cover = await coverMessage(page);
      assert.match(cover.text, c.says);
      assert.ok(cover.reload && cover.covered, `the cover stays, with its Reload button (${JSON.stringify(cover)})`);
      // It stays said: nothing later replaces it, and the game never starts behind it.
      await page.waitForTimeout(1500);
      assert.equal((await coverMessage(page)).text, cover.text);
      assert.equal(await gameState(page), null, 'the game did not start');
    } finally {
      await browser.close();
    }
  });
}

test('Reload on the cover loads the page again, and it plays once the network answers', async () => {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    let refused = 0;
    await page.route('**/snowlark.*.wasm', (route) => (refused++ === 0 ? route.abort('connectionreset') : route.continue()));
    await page.goto(site.url);
    await coverMessage(page);
    page.problems.length = 0;
    await page.click('#retry');
    await waitForState(page, (s) => s.frames > 2, 'the game after the reload');
    assert.equal(refused, 2, 'the module was asked for again');
  } finally {
    await browser.close();
  }
});

test('without WebGL2 the cover says so, and the test of it waits until the downloads have begun', async () => {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        if (type === 'webgl2') {
          window.webgl2AskedAt = window.webgl2AskedAt || performance.now();
          return null;
        }
        return original.call(this, type, ...rest);
      };
      const fetchFirst = window.fetch;
      window.fetch = function (input, ...rest) {
        if (/\.wasm$/.test(String(input))) window.wasmAskedAt = window.wasmAskedAt || performance.now();
        return fetchFirst.call(this, input, ...rest);
      };
    });
    await page.goto(site.url);
    const cover = await coverMessage(page);
    assert.match(cover.text, /needs WebGL 2, which is missing or switched off/);
    const [wasmAt, probedAt] = await page.evaluate(() => [window.wasmAskedAt, window.webgl2AskedAt]);
    assert.ok(wasmAt > 0 && wasmAt <= probedAt, `the module was asked for (${wasmAt} ms) before WebGL 2 was tested (${probedAt} ms)`);
    await page.waitForTimeout(1500);
    assert.match((await coverMessage(page)).text, /needs WebGL 2/, 'the first message stays');
    assert.equal(await gameState(page), null);
  } finally {
    await browser.close();
  }
});

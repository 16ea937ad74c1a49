// What the page does with what it cannot use: no WebGL2, no IndexedDB, a damaged save in
// IndexedDB, a flag it does not take; and it works when served from a sub-path.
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

async function withPage(url, prepare, body) {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    if (prepare) await page.addInitScript(prepare);
    await page.goto(url);
    await body(page);
  } finally {
    await browser.close();
  }
}

const problemText = (page) => page.waitForFunction(() => {
  const p = document.getElementById('problem');
  return p && !p.hidden && p.textContent;
}, null, { timeout: 30000 }).then((h) => h.jsonValue());

test('without WebGL2 the page says so in plain words', async () => {
  await withPage(site.url, () => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : original.call(this, type, ...rest);
    };
  }, async (page) => {
    assert.match(await problemText(page), /needs WebGL 2/);
    assert.equal(await gameState(page), null, 'the game did not start');
  });
});

test('without IndexedDB the game plays from memory and says once that progress will not be kept', async () => {
  await withPage(site.url, () => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  }, async (page) => {
    await waitForState(page, (s) => s.moment === 'title', 'the title');
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    assert.match(notice, /Progress will not be kept/);
    assert.equal(await page.evaluate(() => Module.snowlarkStorage.persistent), false);
    assert.deepEqual(page.problems, []);
  });
});

test('IndexedDB full: the game plays on and says once that progress will not be kept', async () => {
  await withPage(site.url, () => {
    // Every write is refused, as a browser out of storage space refuses it.
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  }, async (page) => {
    await waitForState(page, (s) => s.moment === 'logo' || s.moment === 'title', 'the game');
    assert.equal(await page.evaluate(() => Module.snowlarkStorage.persistent), true, 'reading IndexedDB still works');
    // A save: the file changes and the folder is copied out, which IndexedDB refuses.
    await page.evaluate(() => {
      FS.writeFile('/data/savedata.json', 'x');
      Module._snowlark_sync_data_out();
    });
    await page.waitForFunction(() => !Module.snowlarkStorage.persistent, null, { timeout: 10000 });
    assert.match(await page.evaluate(() => document.getElementById('notice').textContent), /Progress will not be kept/);
    const before = (await gameState(page)).frames;
    await page.waitForTimeout(500);
    assert.ok((await gameState(page)).frames > before, 'the game goes on');
  });
});

test('a damaged save in IndexedDB: the game starts from defaults and keeps the damaged file aside', async () => {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    await page.goto(site.url);
    await waitForState(page, (s) => s.frames > 2, 'the first visit');
    await page.evaluate(() => new Promise((done, failed) => {
      FS.writeFile('/data/savedata.json', 'not a save file at all');
      FS.syncfs(false, (error) => (error ? failed(String(error)) : done()));
    }));
    page.problems.length = 0;
    await page.reload();
    const state = await waitForState(page, (s) => s.moment === 'title', 'the title after the damaged save');
    assert.equal(state.best, 0);
    // As on the desktop, the damaged file is kept aside, never overwritten: under its own name
    // until the next save, then as savedata.json.bad.
    const damaged = await page.evaluate(() => FS.readdir('/data')
      .filter((n) => n.startsWith('savedata.json'))
      .filter((n) => { try { return FS.readFile('/data/' + n, { encoding: 'utf8' }) === 'not a save file at all'; } catch { return false; } }));
    assert.equal(damaged.length, 1, `the damaged bytes are kept in one file (${damaged})`);
  } finally {
    await browser.close();
  }
});

test('a flag the page does not take is named on the page', async () => {
  await withPage(`${site.url}?bogus=1`, null, async (page) => {
    const text = await problemText(page);
    assert.match(text, /does not take \?bogus/);
    assert.match(text, /lang or language/, 'it lists what it takes');
  });
  await withPage(`${site.url}?autoplay=1&runs=zero`, null, async (page) => {
    assert.match(await problemText(page), /--runs needs a whole number/);
  });
});

test('?lang= and ?language= choose the game\'s language, as the page\'s own message lists them', async () => {
  for (const query of ['?lang=ja', '?language=ja', '?language=ja-JP']) {
    await withPage(`${site.url}${query}`, null, async (page) => {
      const state = await waitForState(page, (s) => s.frames > 2, `the game with ${query}`);
      assert.equal(state.language, 'ja', query);
      assert.deepEqual(page.problems, [], query);
    });
  }
  await withPage(`${site.url}?language=`, null, async (page) => {
    assert.match(await problemText(page), /needs a language code/);
  });
});

test('the page plays when served from a sub-path', async () => {
  const deep = await startSite('/games/snowlark/');
  try {
    await withPage(deep.url, null, async (page) => {
      await waitForState(page, (s) => s.moment === 'title', 'the title from a sub-path');
      assert.deepEqual(page.problems, []);
    });
  } finally {
    await deep.close();
  }
});

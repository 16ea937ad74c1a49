// Two tabs of the page in one browser profile share IndexedDB: each save merges with what the
// other stored, so the stored best is always the higher one; the other tab hears of a new best
// and shows it on its title; and IndexedDB cleared under a running page is opened again, with the
// next best kept. SNOWLARK_TABS_ROUNDS plays more rounds of two tabs (one by default).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gameReport, gameState, newPage, openBrowser, startSite, waitForState } from './support.mjs';

let site, work;

before(async () => {
  site = await startSite();
  work = mkdtempSync(join(tmpdir(), 'snowlark-tabs-'));
});

after(async () => {
  await site?.close();
  rmSync(work, { recursive: true, force: true });
});

// A second tab in the same browser, its problems recorded as newPage does.
async function secondTab(context) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  return page;
}

const storedAll = (page) => page.waitForFunction(() => Module.snowlarkStorage && !Module.snowlarkStorage.syncing, null, { timeout: 30000 });

// Both tabs load the stored best (none) and beat it. The second tab is held on its first frames
// while the first plays one run and saves its best (128.6 m); then the second plays three
// shorter runs, each a best of its own (35.5, 82.5 and 95.5 m), and saves after the first.
// The static server these tests use has no leaderboard: every page is told so (?leaderboard=none).
test('two tabs each beating the stored best leave the higher one in IndexedDB', async () => {
  const rounds = Number(process.env.SNOWLARK_TABS_ROUNDS || 1);
  const plays = [{ seed: 28, runs: 1 }, { seed: 25, runs: 3 }];
  for (let round = 0; round < rounds; round += 1) {
    const browser = await openBrowser(undefined, join(work, `profile-${round}`));
    try {
      const tabs = [await newPage(browser.context), await secondTab(browser.context)];
      await Promise.all(tabs.map((page, i) => page.goto(`${site.url}?leaderboard=none&autoplay=1&speed=32&runs=${plays[i].runs}&seed=${plays[i].seed}`)));
      await waitForState(tabs[1], (s) => s.frames > 0, 'the second tab');
      await tabs[1].evaluate(() => window.snowlark.freeze(true));
      let best = 0;
      for (let i = 0; i < tabs.length; i += 1) {
        // The tab in front plays (one out of sight draws almost no frames).
        await tabs[i].bringToFront();
        if (i === 1) await tabs[1].evaluate(() => window.snowlark.freeze(false));
        await waitForState(tabs[i], (s) => s.bot_finished, `the bot's runs in tab ${i + 1}`, 300000);
        await storedAll(tabs[i]);
        const report = await gameReport(tabs[i]);
        assert.equal(report.runs.length, plays[i].runs);
        best = Math.max(best, ...report.runs);
        assert.deepEqual(report.failures, [], 'no save failed');
      }
      // A fresh visit reads IndexedDB as it stands.
      await tabs[1].close();
      await tabs[0].goto(`${site.url}?leaderboard=none`);
      const state = await waitForState(tabs[0], (s) => s.frames > 5, 'the next visit');
      assert.equal(state.best, best, `round ${round}: the stored best is the higher of the two tabs' runs`);
      assert.deepEqual(tabs[0].problems, []);
    } finally {
      await browser.close();
    }
  }
});

test('a tab on the title shows the best another tab has just saved', async () => {
  const browser = await openBrowser(undefined, join(work, 'profile-title'));
  try {
    const watching = await newPage(browser.context);
    await watching.goto(`${site.url}?leaderboard=none`);
    const before = await waitForState(watching, (s) => s.moment === 'title' && !s.fading, 'the title');
    assert.equal(before.best, 0);
    assert.equal(before.title_best, null, 'no best to show yet');
    const playing = await secondTab(browser.context);
    await playing.goto(`${site.url}?leaderboard=none&autoplay=1&runs=1&speed=32&seed=3`);
    await waitForState(playing, (s) => s.bot_finished, 'the other tab\'s run', 300000);
    const { best } = await gameReport(playing);
    assert.ok(best > 0);
    // The player comes back to the first tab (a tab out of sight draws no frames meanwhile).
    await watching.bringToFront();
    const after = await waitForState(watching, (s) => s.best === best && s.title_best !== null, 'the new best in the watching tab', 20000);
    assert.equal(after.title_best, `Best ${(best / 10).toFixed(1)}m`);
    assert.deepEqual(watching.problems, []);
  } finally {
    await browser.close();
  }
});

test('IndexedDB cleared under the page is opened again and the next best is kept', async () => {
  const profile = join(work, 'profile-cleared');
  let best = 0;
  // What "clear site data" does to a page that is open, while its run goes on: its database
  // goes and its connection closes, before the run's best is saved.
  const again = await openBrowser(undefined, profile);
  try {
    const page = await newPage(again.context);
    await page.goto(`${site.url}?leaderboard=none&autoplay=1&runs=1&speed=8&seed=3`);
    await waitForState(page, (s) => s.moment === 'run', 'the run');
    const cdp = await again.context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(site.url).origin, storageTypes: 'indexeddb' });
    await cdp.detach();
    await waitForState(page, (s) => s.bot_finished, 'the run\'s end', 300000);
    best = (await gameReport(page)).best;
    assert.ok(best > 0);
    await storedAll(page);
    assert.equal(await page.evaluate(() => Module.snowlarkStorage.persistent), true, 'IndexedDB is in use again');
    assert.ok(await page.evaluate(() => Module.snowlarkStorage.reopened) >= 1, 'the database was opened anew');
    await page.goto(`${site.url}?leaderboard=none`);
    const state = await waitForState(page, (s) => s.frames > 5, 'the next visit');
    assert.equal(state.best, best);
  } finally {
    await again.close();
  }
});

// A best the browser will not store is told on the page, in the game's own notice, and the game
// plays on: here IndexedDB refuses every write, as a browser out of storage space does.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { gameReport, measureScreenshot, newPage, openBrowser, startSite, waitForState } from './support.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site?.close(); });

test('a best the browser refuses to store is told on the page and the game plays on', async () => {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    await page.addInitScript(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await page.goto(`${site.url}?autoplay=1&runs=2&speed=8&seed=3`);
    const told = await waitForState(page, (s) => s.save_notice !== null, 'the notice of the failed save', 180000);
    assert.equal(told.save_notice, "Your best could not be saved:\nthe browser's storage is full");
    await measureScreenshot(page, 'save-notice');
    await waitForState(page, (s) => s.bot_finished, 'the bot\'s second run', 180000);
    const report = await gameReport(page);
    assert.equal(report.runs.length, 2, 'the game played on');
    assert.ok(report.failures.some((f) => f.startsWith("Your best could not be saved: the browser's storage is full")), JSON.stringify(report.failures));
  } finally {
    await browser.close();
  }
});

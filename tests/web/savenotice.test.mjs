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
    await page.goto(`${site.url}?autoplay=1&runs=1&speed=16&seed=3`);
    const told = await waitForState(page, (s) => s.save_notice !== null, 'the notice of the failed save', 180000);
    assert.equal(told.save_notice, "Your best could not be saved:\nthe browser's storage is full");
    await measureScreenshot(page, 'save-notice');
    // The game plays on to its result, and on from there.
    const result = await waitForState(page, (s) => s.bot_finished && s.moment === 'result', 'the result', 180000);
    await waitForState(page, (s) => s.frames > result.frames + 30, 'frames after the result');
    const report = await gameReport(page);
    assert.equal(report.runs.length, 1);
    assert.ok(report.failures.some((f) => f.startsWith("Your best could not be saved: the browser's storage is full")), JSON.stringify(report.failures));
  } finally {
    await browser.close();
  }
});

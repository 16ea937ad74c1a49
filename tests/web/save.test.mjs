// The save file in the browser: a new best survives a reload and a new browser process (IDBFS),
// and the file is the desktop's own format both ways: a browser save loads in the desktop
// program, and a desktop save loads in the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ROOT, gameReport, gameState, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const DESKTOP = join(ROOT, 'build/release/snowlark');
let site, profile, work;

before(async () => {
  site = await startSite();
  work = mkdtempSync(join(tmpdir(), 'snowlark-save-'));
  profile = join(work, 'profile');
});

after(async () => {
  await site?.close();
  rmSync(work, { recursive: true, force: true });
});

// The best the desktop program reads from the save file in `dataDir`.
function desktopBest(dataDir) {
  const report = join(work, 'report.json');
  execFileSync(DESKTOP, ['--headless', '--frames', '2', '--data-dir', dataDir, '--report', report], { stdio: ['ignore', 'ignore', 'inherit'] });
  return JSON.parse(readFileSync(report, 'utf8')).best;
}

async function withPage(url, body) {
  const browser = await openBrowser(undefined, profile);
  try {
    const page = await newPage(browser.context);
    await page.goto(url);
    return await body(page);
  } finally {
    await browser.close();
  }
}

const synced = (page) => page.waitForFunction(() => Module.snowlarkStorage && !Module.snowlarkStorage.syncing && Module.snowlarkStorage.synced > 0);

let browserBest = 0;
let browserRuns = null;
let browserSave = null;

test('a new best survives a reload and a new browser process', async () => {
  await withPage(`${site.url}?autoplay=1&seed=3&speed=8`, async (page) => {
    await waitForState(page, (s) => s.bot_finished, 'the bot\'s result', 180000);
    const report = await gameReport(page);
    assert.equal(report.runs.length, 1);
    browserBest = report.best;
    browserRuns = report.runs;
    assert.ok(browserBest > 0 && browserBest === report.runs[0], JSON.stringify(report));
    await synced(page);
    await page.reload();
    const state = await waitForState(page, (s) => s.frames > 5, 'the page after the reload');
    assert.equal(state.best, browserBest);
    browserSave = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/data/savedata.json'))));
  });
  await withPage(site.url, async (page) => {
    const state = await waitForState(page, (s) => s.frames > 5, 'the page in a new browser');
    assert.equal(state.best, browserBest);
  });
});

// The same seed is the same run wherever it is played: the desktop program's bot, on a screen of
// the page's size, reaches the distance the page's bot reached in the first test.
test('the bot plays the same run for a seed in the browser as on the desktop', { skip: !existsSync(DESKTOP) && 'build/release/snowlark is not built' }, () => {
  assert.ok(browserRuns && browserRuns.length === 1, 'the first test played a run in the browser');
  const dataDir = join(work, 'same-seed');
  const report = join(work, 'same-seed-report.json');
  execFileSync(DESKTOP, ['--headless', '--autoplay', '--seed', '3', '--runs', '1', '--size', '390x844', '--data-dir', dataDir, '--report', report],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const desktopRuns = JSON.parse(readFileSync(report, 'utf8')).runs;
  console.log(`seed 3, run 1: browser ${browserRuns[0] / 10} m, desktop ${desktopRuns[0] / 10} m`);
  assert.deepEqual(browserRuns, desktopRuns, `seed 3: the browser's run ${browserRuns} against the desktop's ${desktopRuns} (tenths of a metre)`);
});

test('a save made in the browser loads on the desktop, and a desktop save loads in the browser', { skip: !existsSync(DESKTOP) && 'build/release/snowlark is not built' }, async () => {
  assert.ok(browserSave && browserSave.length > 0, 'the first test exported the browser\'s save');
  const fromBrowser = join(work, 'from-browser');
  execFileSync('mkdir', ['-p', fromBrowser]);
  writeFileSync(join(fromBrowser, 'savedata.json'), browserSave);
  assert.equal(desktopBest(fromBrowser), browserBest);

  // The desktop's bot plays a different best into a folder of its own...
  const fromDesktop = join(work, 'from-desktop');
  const report = join(work, 'desktop-report.json');
  execFileSync(DESKTOP, ['--headless', '--autoplay', '--seed', '2', '--data-dir', fromDesktop, '--report', report], { stdio: ['ignore', 'ignore', 'inherit'] });
  const desktopBestScore = JSON.parse(readFileSync(report, 'utf8')).best;
  assert.ok(desktopBestScore > 0 && desktopBestScore !== browserBest);
  const desktopSave = Array.from(readFileSync(join(fromDesktop, 'savedata.json')));
  // ...and its file goes into the browser's IndexedDB as it stands.
  await withPage(site.url, async (page) => {
    await waitForState(page, (s) => s.frames > 2, 'the page');
    await page.evaluate((bytes) => new Promise((done, failed) => {
      FS.writeFile('/data/savedata.json', new Uint8Array(bytes));
      FS.syncfs(false, (error) => (error ? failed(String(error)) : done()));
    }), desktopSave);
    await page.reload();
    const state = await waitForState(page, (s) => s.frames > 5, 'the page after the reload');
    assert.equal(state.best, desktopBestScore);
  });
});

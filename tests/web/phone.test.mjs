// The page on a phone-sized screen (390x844 CSS pixels at devicePixelRatio 3) with a notch and a
// home bar emulated: sharp canvas, the game laid out inside the safe area, and the bot playing
// from the logo through a run to the result with pictures of each moment in out/web/.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { COLOURS, PHONE, gameReport, gameState, measureScreenshot, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };  // an iPhone's notch and home bar, CSS pixels
let site, browser, page;

before(async () => {
  site = await startSite();
  browser = await openBrowser(PHONE);
  page = await newPage(browser.context);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
  await page.goto(site.url);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('logo, title, run and result on a phone, inside its safe area, without a console error', async () => {
  // Out of its opening fade (the page runs in real time: the logo lasts a few seconds).
  const logo = await waitForState(page, (s) => s.moment === 'logo' && !s.fading && s.frames > 2, 'the logo');
  // Sharp: the canvas has a pixel for each device pixel.
  assert.equal(logo.screen.width, 390 * 3);
  assert.equal(logo.screen.height, 844 * 3);
  const canvasSize = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  assert.deepEqual(canvasSize, [1170, 2532, 390, 844]);
  // The safe area in the game's pixels, origin bottom-left.
  assert.deepEqual(logo.screen.safe_area, [0, INSETS.bottom * 3, 1170, 2532 - (INSETS.top + INSETS.bottom) * 3]);

  // The loading screen has made way for the game.
  assert.equal(await page.evaluate(() => document.getElementById('loading').classList.contains('gone')), true);

  const logoShot = await measureScreenshot(page, 'logo', { paper: COLOURS.logoPaper, mark: COLOURS.logoOrange });
  assert.equal(logoShot.width, 1170);
  assert.ok(logoShot.share.paper > 0.6, `the logo's pale paper fills the screen (${JSON.stringify(logoShot.share)})`);
  assert.ok(logoShot.share.mark > 0.005, `the maker's orange mark shows (${JSON.stringify(logoShot.share)})`);

  await waitForState(page, (s) => s.moment === 'title' && !s.fading, 'the title, faded in', 90000);
  const titleShot = await measureScreenshot(page, 'title', { sky: COLOURS.sky, start: COLOURS.startButton });
  assert.ok(titleShot.share.sky > 0.15, `the title's sky shows (${JSON.stringify(titleShot.share)})`);
  assert.ok(titleShot.share.start > 0.02, `the Start button shows (${JSON.stringify(titleShot.share)})`);
  assert.ok(titleShot.distinct > 60, 'the title is a picture, not a flat fill');
  const [, top, , bottom] = titleShot.box.start;
  assert.ok(top >= INSETS.top && bottom <= 844 - INSETS.bottom, `Start lies inside the safe area (${titleShot.box.start})`);

  // The bot plays the run, eight frames for each one drawn.
  // The static server has no leaderboard: the page is told so, or its new best would be sent to a
  // /api that answers 404.
  await page.goto(`${site.url}?autoplay=1&seed=1&speed=8&leaderboard=none`);
  await waitForState(page, (s) => s.moment === 'run' && !s.fading, 'a run', 90000);
  await page.waitForTimeout(1500);
  const runShot = await measureScreenshot(page, 'run', { snow: COLOURS.snow, black: [0, 0, 0] });
  assert.ok(runShot.distinct > 60, 'the run is drawn');
  assert.ok(runShot.share.snow > 0.3, `the snowy track fills the run (${JSON.stringify(runShot.share)})`);
  // Nothing in the world is black: a black patch is a part drawn without its colour.
  assert.ok(runShot.share.black < 0.01, `no black patches in the run (${JSON.stringify(runShot.share)})`);

  const result = await waitForState(page, (s) => s.bot_finished, 'the result', 180000);
  assert.equal(result.moment, 'result');
  await page.waitForTimeout(800);
  const resultShot = await measureScreenshot(page, 'result', {});
  assert.ok(resultShot.distinct > 60, 'the result is drawn');

  const report = await gameReport(page);
  assert.equal(report.mode, 'web');
  assert.equal(report.runs.length, 1);
  assert.ok(report.runs[0] > 0 && report.best === report.runs[0], `a first run is the best (${JSON.stringify(report)})`);
  assert.deepEqual(page.problems, []);
});

test('window.snowlark.report() has the desktop report\'s figures, and the run frame allocates nothing', async () => {
  const report = await gameReport(page);
  for (const key of ['mode', 'frames', 'runs', 'best', 'sim_frames_per_second', 'startup_ms', 'cpu_ms_per_frame',
    'draw_calls_per_frame', 'allocations_per_run_frame', 'peak_rss_mb', 'screenshots'])
    assert.ok(key in report, `report has ${key}`);
  assert.ok(report.frames > 500, `frames ${report.frames}`);
  assert.ok(report.cpu_ms_per_frame > 0 && report.cpu_ms_per_frame < 50, `cpu_ms_per_frame ${report.cpu_ms_per_frame}`);
  assert.ok(report.draw_calls_per_frame > 0, `draw_calls_per_frame ${report.draw_calls_per_frame}`);
  assert.equal(report.allocations_per_run_frame, 0);
  assert.ok(report.startup_ms > 0 && report.peak_rss_mb >= 16, JSON.stringify(report));
  console.log(`web report (bot, seed 1, 390x844@3, software GPU): ${JSON.stringify(report)}`);
  assert.equal((await gameState(page)).best, report.best);
});

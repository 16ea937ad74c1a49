// A player's first touches: the sound starts only after the first gesture, a tap on Start
// begins a run, and holding the touch moves the runner to the left lane (releasing, back right).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { COLOURS, centre, gameState, measureScreenshot, newPage, openBrowser, startSite, touchDown, waitForState } from './support.mjs';

let site, browser, page;

before(async () => {
  site = await startSite();
  browser = await openBrowser();
  page = await newPage(browser.context);
  await page.goto(site.url);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const audioState = () => page.evaluate(() => Module.snowlarkAudio && Module.snowlarkAudio.context.state);

test('the first tap resumes a suspended audio context; a tap on Start begins the run', async () => {
  // The menu settles (its fade and show animation end) before the player looks for Start: on a
  // loaded machine a picture taken earlier can catch the buttons still moving in.
  await waitForState(page, (s) => s.moment === 'title' && !s.fading, 'the title');
  await page.waitForTimeout(1500);
  // A phone's browser keeps a page's audio suspended until the first gesture; this headless
  // Chromium lets it run, so the test puts it back in that state before the first touch.
  await page.evaluate(() => Module.snowlarkAudio.context.suspend());
  assert.equal(await audioState(), 'suspended');
  const shot = await measureScreenshot(page, 'play-title', { start: COLOURS.startButton });
  assert.ok(shot.box.start, 'the Start button is on screen');
  const start = centre(shot.box.start);
  await page.touchscreen.tap(start.x, start.y);
  await waitForState(page, (s) => s.moment === 'run', 'the run after the countdown', 90000);
  assert.equal(await audioState(), 'running');
  assert.deepEqual(page.problems, []);
});

test('holding the touch moves the runner left, letting go moves it back', async () => {
  const before = await gameState(page);
  assert.equal(before.runner.left, false, 'the runner starts in the right lane');
  const finger = await touchDown(page, 195, 700);
  const held = await waitForState(page, (s) => s.runner && s.runner.left && s.runner.x < before.runner.x - 0.5,
    'the runner in the left lane', 20000);
  assert.ok(held.runner.x < 0, `runner x ${held.runner.x}`);
  await finger.release();
  await waitForState(page, (s) => s.runner && !s.runner.left && s.runner.x > 0, 'the runner back in the right lane', 20000);
});

// The debug overlay's CPU figures in the page: with timing on, each frame's update and render
// (the engine's render stage and the page's own drawing) are measured; off, nothing is.
test('the page times each frame\'s update and render when asked', async () => {
  await page.evaluate(() => window.snowlark.timeFrames(true));
  const samples = [];
  for (let i = 0; i < 10; ++i) {
    await page.waitForTimeout(100);
    samples.push((await gameState(page)).frame_timing_ms);
  }
  await page.evaluate(() => window.snowlark.timeFrames(false));
  // The page's clock ticks in 0.1 ms steps, so a quick frame can read 0; most cannot.
  for (const s of samples) assert.ok(s && s.update >= 0 && s.render >= 0 && s.render < 1000, JSON.stringify(samples));
  const median = (key) => samples.map((s) => s[key]).sort((a, b) => a - b)[5];
  assert.ok(median('render') > 0, `the render is timed: ${JSON.stringify(samples)}`);
  console.log(`frame timing in the page (ms): render median ${median('render').toFixed(2)}, update median ${median('update').toFixed(2)}`);
  assert.equal((await gameState(page)).frame_timing_ms, undefined);
});

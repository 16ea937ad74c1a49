// A player who switches to another tab in the middle of a run comes back to the pause menu, and
// hears nothing while away. The tab is really hidden: another tab is brought to the front of the
// same window. Playwright keeps every page it drives "visible" (it emulates focus), so this test
// drives Chromium over the DevTools protocol itself (web/tools/cdp-pipe.mjs), with a real touch.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchChromium } from '../../web/tools/cdp-pipe.mjs';
import { COLOURS, SHOTS, centre, measurePng, startSite } from './support.mjs';

let site, browser, profileDir, game, gameTarget;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

before(async () => {
  site = await startSite();
  profileDir = mkdtempSync(join(tmpdir(), 'snowlark-leaving-'));
  browser = await launchChromium({ profileDir, args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
  const { targetInfos } = await browser.send('Target.getTargets');
  gameTarget = targetInfos.find((t) => t.type === 'page').targetId;
  ({ sessionId: game } = await browser.send('Target.attachToTarget', { targetId: gameTarget, flatten: true }));
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true }, game);
  await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 }, game);
  await browser.send('Page.navigate', { url: site.url }, game);
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (profileDir) rmSync(profileDir, { recursive: true, force: true });
});

async function evaluate(expression) {
  const { result, exceptionDetails } = await browser.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, game);
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
  return result.value;
}

const state = () => evaluate('window.snowlark && window.snowlark.state ? window.snowlark.state() : null').catch(() => null);
async function waitFor(accept, what, ms = 90000) {
  const until = Date.now() + ms;
  let last = null;
  while (Date.now() < until) {
    last = await state();
    if (last && accept(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// A finger on the screen for `holdMs` of real frames, then lifted.
async function tap(x, y, holdMs = 120) {
  await browser.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] }, game);
  await sleep(holdMs);
  await browser.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }, game);
}

// The middle of the Start button, found by its colour in a picture of the page.
async function startButton() {
  const { data } = await browser.send('Page.captureScreenshot', { format: 'png' }, game);
  const shot = await evaluate(`(${measurePng})(${JSON.stringify({ b64: data, colours: { start: COLOURS.startButton } })})`);
  return shot.box.start ? centre(shot.box.start) : null;
}

// Another tab in the same window comes to the front (the game's tab is hidden), and is closed
// after `awayMs`, which brings the game's tab back.
async function awayInAnotherTab(awayMs, whileAway) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank', newWindow: false });
  await browser.send('Target.activateTarget', { targetId });
  await sleep(awayMs);
  const seen = await whileAway();
  await browser.send('Target.activateTarget', { targetId: gameTarget });
  await browser.send('Target.closeTarget', { targetId });
  return seen;
}

test('switching tabs in a run pauses it; the music is silent until the player is back', async () => {
  await waitFor((s) => s.moment === 'title' && !s.fading, 'the title');
  await sleep(1500);  // the menu's buttons settle
  const start = await startButton();
  assert.ok(start, 'the Start button is on screen');
  await tap(start.x, start.y);  // also the first gesture: the sound starts
  const running = await waitFor((s) => s.moment === 'run', 'the run after the countdown');
  assert.equal(running.paused, false);
  assert.equal(await evaluate('Module.snowlarkAudio.context.state'), 'running');

  const away = await awayInAnotherTab(1500, async () => ({
    visibility: await evaluate('document.visibilityState'),
    audio: await evaluate('Module.snowlarkAudio.context.state'),
  }));
  assert.deepEqual(away, { visibility: 'hidden', audio: 'suspended' }, 'while away the page is hidden and silent');

  const back = await waitFor((s) => s.paused, 'the pause menu after coming back', 10000);
  assert.equal(back.moment, 'run', 'the run is still under way, behind the menu');
  assert.equal(back.runner.alive, true);
  await sleep(1000);
  const later = await state();
  assert.equal(later.paused, true, 'the pause menu stays until the player plays on');
  assert.equal(later.runner.x, back.runner.x, 'nothing moves behind it');
  assert.equal(await evaluate('document.visibilityState'), 'visible');
  const { data } = await browser.send('Page.captureScreenshot', { format: 'png' }, game);
  mkdirSync(SHOTS, { recursive: true });
  writeFileSync(join(SHOTS, 'leaving-paused.png'), Buffer.from(data, 'base64'));
  await evaluate(`new Promise((done) => { const a = Module.snowlarkAudio.context;
    if (a.state === 'running') done(); else a.onstatechange = () => a.state === 'running' && done(); })`);
  assert.equal(await evaluate('Module.snowlarkAudio.context.state'), 'running', 'the music is back with the player');
});

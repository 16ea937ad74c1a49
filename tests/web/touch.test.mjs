// A player's session in the page, touched as a person touches it: CDP touch and mouse events,
// each tap a press, 50 to 300 ms of the game's real frames with no event, and a release, on the
// places the game says its buttons are. Through every window a player meets: the title and its
// panels, the run and its pause menu, the result, the full-screen advert after the second
// result, the advert a tapped banner opens, and the rating prompt; at pixel ratios 1, 2.6 and 3
// (the last two on a phone with a notch and a home bar), with the adverts at their size in CSS
// pixels inside the safe area; a press that slides off a button before lifting lets it go.
// Pictures of the adverts at ratio 3 go to out/web/.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { gameState, measureScreenshot, newPage, openBrowser, phoneAt, startSite, targetBox, tapTarget, waitForState } from './support.mjs';

const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };  // an iPhone's notch and home bar, CSS pixels
const open = [];

after(async () => {
  for (const closeIt of open.reverse()) await closeIt();
});

async function openPhone(ratio, insets) {
  const site = await startSite();
  open.push(site.close);
  const browser = await openBrowser(phoneAt(ratio));
  open.push(browser.close);
  const page = await newPage(browser.context);
  if (insets) {
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  }
  // The static server has no leaderboard: the page is told so, or its new bests would be sent there.
  await page.goto(`${site.url}?leaderboard=none`);
  return page;
}

const same = (a, b) => a && b && a.every((v, i) => Math.abs(v - b[i]) < 0.5);

// Waits for the named target to be on screen and at rest (its panel's show animation over, no
// fade under way), as a person waits for a button to settle before reaching for it. At rest is
// unchanged for a while, not over two reads: on a busy machine two reads can fall in one frame.
const AT_REST_MS = 500;
async function settled(page, name, timeoutMs = 60000) {
  let last = null;
  let since = Date.now();
  await waitForState(page, (s) => {
    const box = s.targets && s.targets[name];
    if (!box || s.fading || !same(box, last)) since = Date.now();
    last = box;
    return box && Date.now() - since >= AT_REST_MS;
  }, `"${name}" on screen and still`, timeoutMs);
  return last;
}

async function tap(page, name, pointer, holdMs = 120) {
  await settled(page, name);
  const held = await tapTarget(page, name, { pointer, holdMs, frames: 3 });
  assert.ok(held.heldFrames >= 3, `the ${pointer} on "${name}" was held over ${held.heldFrames} frames`);
  return held;
}

const windowIs = (name) => (s) => s.window === name;

// A finger down on the middle of `box`, held, slid 200 CSS px down off it, and lifted there.
async function slideOff(page, box) {
  const cdp = await page.context().newCDPSession(page);
  const x = (box[0] + box[2]) / 2, y = (box[1] + box[3]) / 2;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await page.waitForTimeout(120);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y + 200, id: 1 }] });
  await page.waitForTimeout(120);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await page.waitForTimeout(500);
}

// The banner sizes are the ads network's, in dp: one CSS pixel each on a page.
function expectAdvertsInPlace(state, what) {
  const safeBottomCss = INSETS.bottom;
  const heightCss = 844;
  for (const [name, width, height] of [['banner', 320, 50], ['rectangle', 300, 250]]) {
    const box = state.targets[name];
    if (!box) continue;
    assert.ok(Math.abs(box[2] - box[0] - width) < 1.5 && Math.abs(box[3] - box[1] - height) < 1.5,
      `${what}: the ${name} is ${box[2] - box[0]} x ${box[3] - box[1]} CSS px, not ${width} x ${height}`);
    assert.ok(Math.abs(box[3] - (heightCss - safeBottomCss)) < 1, `${what}: the ${name} stands on the home bar (${box})`);
  }
}

function expectCloseInPlace(state, what) {
  const box = state.targets.advert_close;
  assert.ok(box, `${what}: no close button`);
  assert.ok(box[2] - box[0] >= 44 && box[3] - box[1] >= 44, `${what}: the close button is ${box[2] - box[0]} x ${box[3] - box[1]} CSS px`);
  assert.ok(box[1] >= INSETS.top && box[2] <= 390, `${what}: the close button lies under the notch (${box})`);
}

test('ratio 1: a whole session by touch and mouse, through every window a player meets', async () => {
  const page = await openPhone(1, null);
  await waitForState(page, (s) => s.moment === 'title' && !s.fading, 'the title', 90000);

  // The title's panels, and a page's back key, which opens no quit dialog: a page cannot quit.
  await tap(page, 'about', 'touch', 60);
  await tap(page, 'about_back', 'mouse', 250);
  await tap(page, 'option', 'mouse', 90);
  await tap(page, 'option_back', 'touch', 300);
  await settled(page, 'start');
  await page.keyboard.press('Backspace');
  await page.waitForTimeout(600);
  assert.equal((await gameState(page)).window, '', 'a quit dialog opened in the page');

  // The run, its pause menu and the options from there.
  await tap(page, 'start', 'touch', 150);
  await waitForState(page, (s) => s.moment === 'run', 'the run', 30000);
  await tap(page, 'pause', 'mouse', 80);
  await tap(page, 'pause_option', 'touch', 120);
  await tap(page, 'option_back', 'mouse', 200);
  await tap(page, 'resume', 'touch', 100);
  await waitForState(page, (s) => s.moment === 'run' && s.targets.pause, 'the run going on', 10000);

  // The runner keeps to its lane until a snowman ends the run; then again from Retry.
  await waitForState(page, (s) => s.moment === 'result', 'the first result', 120000);
  await tap(page, 'result_retry', 'touch', 70);
  await waitForState(page, (s) => s.moment === 'run', 'the second run', 30000);
  await waitForState(page, (s) => s.moment === 'result', 'the second result', 120000);

  // After the second result the full-screen advert comes. A press that slides off its close button
  // before lifting lets it go, as the game's own buttons do; a real tap on it closes it.
  await waitForState(page, windowIs('interstitial'), 'the full-screen advert', 10000);
  await slideOff(page, await settled(page, 'advert_close'));
  assert.equal((await gameState(page)).window, 'interstitial', 'a press let go off the close button closed the advert');
  await tap(page, 'advert_close', 'touch', 150);
  await waitForState(page, windowIs(''), 'the advert closed by a tap', 5000);

  // The rectangle beneath opens its advert when tapped; the mouse closes that one.
  await tap(page, 'rectangle', 'touch', 110);
  await waitForState(page, windowIs('opened_advert'), 'the advert a tapped banner opens', 5000);
  await tap(page, 'advert_close', 'mouse', 180);
  await waitForState(page, windowIs(''), 'the opened advert closed by a click', 5000);

  // A third result, then the title, where the rating prompt waits for the player's answer.
  await tap(page, 'result_retry', 'mouse', 60);
  await waitForState(page, (s) => s.moment === 'run', 'the third run', 30000);
  await waitForState(page, (s) => s.moment === 'result', 'the third result', 120000);
  await tap(page, 'result_title', 'touch', 240);
  await waitForState(page, windowIs('rating_prompt'), 'the rating prompt on the title', 30000);
  await tap(page, 'rating_later', 'touch', 130);
  await waitForState(page, (s) => s.window === '' && s.moment === 'title', 'the prompt answered', 5000);
  await tap(page, 'start', 'mouse', 100);
  await waitForState(page, (s) => s.moment === 'run', 'a run from a click on Start', 30000);
  assert.deepEqual(page.problems, []);
});

// The same fault, at the pixel ratios of phones, on a phone with a notch and a home bar: the
// advert after the second result closed by a tap, the banner and the rectangle their size in CSS
// pixels above the home bar, the close button a finger's size below the notch.
for (const ratio of [2.6, 3]) {
  test(`ratio ${ratio}: the adverts at their size and place, closed by a person's tap`, async () => {
    const page = await openPhone(ratio, INSETS);
    const title = await waitForState(page, (s) => s.moment === 'title' && !s.fading && s.targets.banner, 'the title and its banner', 120000);
    assert.equal(title.screen.dpi, 160 * ratio);
    expectAdvertsInPlace(title, 'the title');
    if (ratio === 3) await measureScreenshot(page, 'advert-banner-ratio3');
    await tap(page, 'start', 'touch', 120);
    await waitForState(page, (s) => s.moment === 'result', 'the first result', 180000);
    await tap(page, 'result_retry', 'mouse', 90);
    // A phone-sized canvas drawn in software on a small machine takes its time to the countdown's end.
    await waitForState(page, (s) => s.moment === 'run', 'the second run', 180000);
    await waitForState(page, (s) => s.moment === 'result', 'the second result', 180000);
    const up = await waitForState(page, windowIs('interstitial'), 'the full-screen advert', 15000);
    expectCloseInPlace(up, 'the full-screen advert');
    if (ratio === 3) await measureScreenshot(page, 'advert-interstitial-ratio3');
    await tap(page, 'advert_close', 'touch', 200);
    const result = await waitForState(page, (s) => s.window === '' && s.targets.rectangle, 'the result with its rectangle', 5000);
    expectAdvertsInPlace(result, 'the result');
    // The rectangle covers none of the result's buttons.
    const rectangle = result.targets.rectangle;
    for (const name of ['result_retry', 'result_title']) {
      const box = result.targets[name];
      assert.ok(box[3] <= rectangle[1] || box[2] <= rectangle[0] || box[0] >= rectangle[2], `the rectangle ${rectangle} covers ${name} ${box}`);
    }
    if (ratio === 3) await measureScreenshot(page, 'advert-rectangle-ratio3');
    await tap(page, 'rectangle', 'touch', 90);
    const opened = await waitForState(page, windowIs('opened_advert'), 'the opened advert', 5000);
    expectCloseInPlace(opened, 'the opened advert');
    if (ratio === 3) await measureScreenshot(page, 'advert-opened-ratio3');
    await tap(page, 'advert_close', 'touch', 140);
    await waitForState(page, windowIs(''), 'the opened advert closed', 5000);
    assert.ok(await targetBox(page, 'result_retry'), 'the result is back');
    assert.deepEqual(page.problems, []);
  });
}

// The page downloads no music or sounds: its synthesiser's worker makes every clip of the list
// in the assets while the game loads and the logo shows. Each clip comes whole, at the loudness
// it is mastered to, the title's music before the title is on screen; a worker that cannot start
// leaves the game playing silently, with a word to the player, and nothing else broken.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ROOT, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const LIST = JSON.parse(readFileSync(join(ROOT, 'build/web/assets/Audio/Clips.json'), 'utf8')).clips;
const PEAK_CEILING = 0.72;

let site;
before(async () => { site = await startSite(); });
after(async () => { await site?.close(); });

// Notes, on every animation frame, the page time at which the title was first on screen.
function watchForTitle() {
  window.__titleAt = null;
  const tick = (now) => {
    const state = window.snowlark && window.snowlark.state ? window.snowlark.state() : null;
    if (state && state.moment === 'title') window.__titleAt = now;
    else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

test('every clip is made in the page at its mastered loudness, the title music before the title shows', async () => {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    const requested = [];
    page.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await page.addInitScript(watchForTitle);
    await page.goto(site.url);
    await waitForState(page, (s) => s.moment === 'title', 'the title');
    const titleAt = await page.evaluate(() => window.__titleAt);
    const state = await waitForState(page, (s) => s.made_clips && s.made_clips.every((c) => c.made), 'every clip made', 60000);

    assert.deepEqual(state.made_clips.map((c) => `${c.folder}/${c.name}`), LIST.map((c) => `${c.folder}/${c.name}`));
    for (const clip of state.made_clips) {
      const listed = LIST.find((c) => c.folder === clip.folder && c.name === clip.name);
      assert.ok(Math.abs(clip.loudness - listed.loudness) <= 0.3, `${clip.name}: ${clip.loudness} LUFS, mastered to ${listed.loudness}`);
      assert.ok(clip.peak > 0.3 && clip.peak <= PEAK_CEILING + 1e-4, `${clip.name}: peak ${clip.peak}`);
    }
    const title = state.made_clips.find((c) => c.folder === 'Audio/BGM' && c.name === '00_Title');
    assert.ok(title.arrived_ms < titleAt, `the title's music came at ${title.arrived_ms} ms, the title at ${titleAt} ms`);
    for (const c of state.made_clips) console.log(`${c.folder}/${c.name}: made in ${c.make_ms.toFixed(0)} ms, taken in ${c.take_ms.toFixed(1)} ms ` +
      `of the page's thread, there at ${c.arrived_ms.toFixed(0)} ms; ${c.loudness.toFixed(2)} LUFS`);
    console.log(`the title showed at ${titleAt.toFixed(0)} ms`);

    assert.deepEqual(requested.filter((p) => /\.(ogg|mp3|wav|m4a|opus)$/i.test(p)), [], 'no audio file is downloaded');
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
});

test('without its synthesiser the page says so and plays on in silence', async () => {
  const browser = await openBrowser();
  try {
    const page = await newPage(browser.context);
    // As a server that lacks the file answers.
    await page.route(/snowlark-synth(\.[0-9a-f]{16})?\.wasm$/, (route) => route.fulfill({ status: 404, body: 'not found' }));
    await page.goto(site.url);
    await waitForState(page, (s) => s.moment === 'title', 'the title without sound');
    const notice = await page.waitForFunction(() => {
      const n = document.getElementById('notice');
      return !n.hidden && n.textContent;
    }, null, { timeout: 20000 });
    assert.match(await notice.jsonValue(), /music and sounds could not be made/);
    const state = await page.evaluate(() => window.snowlark.state());
    assert.ok(state.made_clips.every((c) => !c.made), 'no clip claims to be made');
    // The missing file is the one thing the console may complain of.
    assert.deepEqual(page.problems.filter((p) => !/Failed to load resource.*404/i.test(p)), []);
  } finally {
    await browser.close();
  }
});

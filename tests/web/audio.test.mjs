// The page is heard: what the mixer's Web Audio node plays is tapped (a second script processor
// behind it that only listens) and measured. The title music sounds once the first gesture has
// resumed the audio context; then, with the music turned down to nothing (as the options' slider
// does), a tap on Start is heard as the Decide sound: loud enough, and with its two bell notes
// (E6 and B6) in it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { COLOURS, centre, measureScreenshot, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const DECIDE_HZ = [1318.51, 1975.53];  // E6, B6
// Quieter than this is silence to a player: -40 dBFS.
const RMS_FLOOR = 0.01;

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

// For every block the mixer's node plays: its time on the audio clock, its RMS, and the
// amplitude at each Decide note (Goertzel). The tap writes silence, so nothing is heard twice.
function installTap(frequencies) {
  const { context, node } = Module.snowlarkAudio;
  const tap = context.createScriptProcessor(1024, 2, 2);
  const blocks = [];
  const coefficients = frequencies.map((hz) => 2 * Math.cos((2 * Math.PI * hz) / context.sampleRate));
  tap.onaudioprocess = (event) => {
    const input = event.inputBuffer;
    const left = input.getChannelData(0), right = input.getChannelData(input.numberOfChannels > 1 ? 1 : 0);
    const n = left.length;
    let squares = 0;
    const state = coefficients.map(() => [0, 0]);
    for (let i = 0; i < n; ++i) {
      const x = 0.5 * (left[i] + right[i]);
      squares += x * x;
      for (let k = 0; k < coefficients.length; ++k) {
        const s = state[k];
        const next = x + coefficients[k] * s[0] - s[1];
        s[1] = s[0];
        s[0] = next;
      }
    }
    const tones = state.map(([s1, s2], k) => (2 / n) * Math.sqrt(Math.max(0, s1 * s1 + s2 * s2 - coefficients[k] * s1 * s2)));
    blocks.push({ t: event.playbackTime, rms: Math.sqrt(squares / n), tones });
    if (blocks.length > 4000) blocks.splice(0, 1000);
  };
  node.connect(tap);
  tap.connect(context.destination);
  window.snowlarkAudioTap = { blocks, tap };
}

// The blocks played in [from, to) seconds of the audio clock: RMS over them and each note's
// loudest block.
function measure([from, to]) {
  const inside = window.snowlarkAudioTap.blocks.filter((b) => b.t >= from && b.t < to);
  const rms = inside.length ? Math.sqrt(inside.reduce((sum, b) => sum + b.rms * b.rms, 0) / inside.length) : 0;
  const tones = inside.length ? inside[0].tones.map((_, k) => Math.max(...inside.map((b) => b.tones[k]))) : [];
  return { blocks: inside.length, rms, tones };
}

const audioTime = () => page.evaluate(() => Module.snowlarkAudio.context.currentTime);
// Waits until the audio clock has passed `t` (it only runs while the context does).
const untilAudioTime = (t) => page.waitForFunction((at) => Module.snowlarkAudio.context.currentTime > at, t, { timeout: 20000 });

test('the title music is heard after the first gesture, and a tap on Start plays the Decide sound', async () => {
  await waitForState(page, (s) => s.moment === 'title' && !s.fading, 'the title');
  await page.waitForTimeout(1000);
  // This headless Chromium lets a page's audio run without a gesture; a phone's browser does not.
  await page.evaluate(() => Module.snowlarkAudio.context.suspend());
  await page.evaluate(installTap, DECIDE_HZ);
  const shot = await measureScreenshot(page, 'audio-title', { start: COLOURS.startButton });
  assert.ok(shot.box.start, 'the Start button is on screen');

  // The first gesture, on no button: the sky at the top of the screen.
  await page.touchscreen.tap(195, 40);
  await page.waitForFunction(() => Module.snowlarkAudio.context.state === 'running', null, { timeout: 10000 });
  const resumedAt = await audioTime();
  await untilAudioTime(resumedAt + 1.2);
  const music = await page.evaluate(measure, [resumedAt + 0.2, resumedAt + 1.2]);
  assert.ok(music.blocks >= 20, `the tap heard the mixer (${JSON.stringify(music)})`);
  assert.ok(music.rms > RMS_FLOOR, `the title music is not silent: RMS ${music.rms.toFixed(4)}`);

  // The music out: what follows the tap is the Decide sound alone.
  await page.evaluate(() => window.snowlark.musicVolume(0));
  const quietFrom = await audioTime();
  await untilAudioTime(quietFrom + 0.6);
  const start = centre(shot.box.start);
  const tappedAt = await audioTime();
  await page.touchscreen.tap(start.x, start.y);
  await untilAudioTime(tappedAt + 1.0);
  const beforeTap = await page.evaluate(measure, [quietFrom + 0.3, tappedAt]);
  const afterTap = await page.evaluate(measure, [tappedAt, tappedAt + 1.0]);
  const report = `before ${JSON.stringify(beforeTap)}, after ${JSON.stringify(afterTap)}`;
  assert.ok(beforeTap.blocks >= 5 && beforeTap.rms < RMS_FLOOR / 10, `the music is out before the tap: ${report}`);
  assert.ok(afterTap.rms > RMS_FLOOR, `the Decide sound after the tap: ${report}`);
  DECIDE_HZ.forEach((hz, k) => {
    assert.ok(afterTap.tones[k] > 0.02, `the Decide sound's ${hz} Hz note after the tap: ${report}`);
  });
  console.log(`audio: title music RMS ${music.rms.toFixed(4)}; after the tap on Start RMS ${afterTap.rms.toFixed(4)} ` +
    `(before ${beforeTap.rms.toFixed(5)}), Decide notes ${afterTap.tones.map((a) => a.toFixed(4))}`);
  assert.deepEqual(page.problems, []);
});

// The page is heard: what the mixer's node plays is measured by a meter behind it, an
// AudioWorklet of the test's own that listens on the audio thread (so a busy page cannot make it
// miss a block). The title music sounds through the game's AudioWorklet once the first gesture
// has resumed the audio context; with the music turned down to nothing (as the options' slider
// does), a tap on Start is heard as the Decide sound, with its two bell notes (E6 and B6); the
// scene load into the run and a long frame play on without a dropped block. A browser without
// AudioWorklet still hears the music, through the script processor the page falls back to.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { COLOURS, centre, measureScreenshot, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const DECIDE_HZ = [1318.51, 1975.53];  // E6, B6
// Quieter than this is silence to a player: -40 dBFS.
const RMS_FLOOR = 0.01;

const opened = [];
after(async () => {
  for (const o of opened.reverse()) await o.close();
});

async function openPage({ withoutWorklet = false } = {}) {
  const site = await startSite();
  const browser = await openBrowser();
  opened.push(site, browser);
  const page = await newPage(browser.context);
  // The meter's class is kept where the page's own code cannot see it, for the browser without
  // AudioWorklet.
  await page.addInitScript((hide) => {
    // The page's long tasks, for the message of a failure.
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push([Math.round(e.startTime), Math.round(e.duration)]);
    }).observe({ entryTypes: ['longtask'] });
    window.meterNodeType = window.AudioWorkletNode;
    if (hide) delete window.AudioWorkletNode;
  }, withoutWorklet);
  await page.goto(site.url);
  return page;
}

// Behind the mixer's node: for every 1024 frames it plays, its time on the audio clock, its RMS
// and the amplitude at each Decide note (Goertzel), measured on the audio thread. The meter
// writes silence, so nothing is heard twice.
async function installMeter(frequencies) {
  const source = `
    class Meter extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.frequencies = options.processorOptions.frequencies;
        this.reset();
      }
      reset() { this.n = 0; this.squares = 0; this.state = this.frequencies.map(() => [0, 0]); }
      process(inputs) {
        const input = inputs[0];
        if (!input || input.length === 0) return true;
        const left = input[0], right = input.length > 1 ? input[1] : input[0];
        for (let i = 0; i < left.length; ++i) {
          const x = 0.5 * (left[i] + right[i]);
          this.squares += x * x;
          this.frequencies.forEach((hz, k) => {
            const c = 2 * Math.cos(2 * Math.PI * hz / sampleRate), s = this.state[k];
            const next = x + c * s[0] - s[1];
            s[1] = s[0];
            s[0] = next;
          });
        }
        this.n += left.length;
        if (this.n >= 1024) {
          const tones = this.state.map(([s1, s2], k) => {
            const c = 2 * Math.cos(2 * Math.PI * this.frequencies[k] / sampleRate);
            return (2 / this.n) * Math.sqrt(Math.max(0, s1 * s1 + s2 * s2 - c * s1 * s2));
          });
          this.port.postMessage({ t: currentTime, rms: Math.sqrt(this.squares / this.n), tones });
          this.reset();
        }
        return true;
      }
    }
    registerProcessor('test-meter', Meter);`;
  const { context, node } = Module.snowlarkAudio;
  await context.audioWorklet.addModule(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  const meter = new window.meterNodeType(context, 'test-meter', { numberOfInputs: 1, numberOfOutputs: 1,
    outputChannelCount: [2], processorOptions: { frequencies } });
  const blocks = [];
  meter.port.onmessage = (event) => {
    blocks.push(event.data);
    if (blocks.length > 8000) blocks.splice(0, 2000);
  };
  node.connect(meter);
  meter.connect(context.destination);
  window.snowlarkAudioMeter = { blocks, meter };
}

// The blocks played in [from, to) seconds of the audio clock: RMS over them and each note's
// loudest block.
function measure([from, to]) {
  const inside = window.snowlarkAudioMeter.blocks.filter((b) => b.t >= from && b.t < to);
  const rms = inside.length ? Math.sqrt(inside.reduce((sum, b) => sum + b.rms * b.rms, 0) / inside.length) : 0;
  const tones = inside.length ? inside[0].tones.map((_, k) => Math.max(...inside.map((b) => b.tones[k]))) : [];
  return { blocks: inside.length, rms, tones };
}

const audioTime = (page) => page.evaluate(() => Module.snowlarkAudio.context.currentTime);
// Waits until the audio clock has passed `t` (it only runs while the context does).
const untilAudioTime = (page, t) => page.waitForFunction((at) => Module.snowlarkAudio.context.currentTime > at, t, { timeout: 30000 });

// The title, settled, its audio suspended as a phone's browser keeps it until the first gesture
// (this headless Chromium may let it run), with the meter behind the mixer. The picture that
// finds the Start button is taken while the audio is suspended: taking it holds the page's
// thread longer than any frame does.
async function titleWithMeter(page) {
  await waitForState(page, (s) => s.moment === 'title' && !s.fading, 'the title');
  await page.waitForFunction(() => Module.snowlarkAudio && Module.snowlarkAudio.node, null, { timeout: 10000 });
  await page.waitForTimeout(1000);
  await page.evaluate(() => Module.snowlarkAudio.context.suspend());
  const shot = await measureScreenshot(page, 'audio-title', { start: COLOURS.startButton });
  assert.ok(shot.box.start, 'the Start button is on screen');
  await page.evaluate(installMeter, DECIDE_HZ);
  // The first gesture, on no button: the sky at the top of the screen.
  await page.touchscreen.tap(195, 40);
  await page.waitForFunction(() => Module.snowlarkAudio.context.state === 'running', null, { timeout: 10000 });
  return centre(shot.box.start);
}

test('the title music is heard through the worklet after the first gesture; a tap on Start plays the Decide sound; the scene load drops nothing', async () => {
  const page = await openPage();
  const start = await titleWithMeter(page);
  assert.equal(await page.evaluate(() => Module.snowlarkAudio.kind), 'worklet');
  const resumedAt = await audioTime(page);
  await untilAudioTime(page, resumedAt + 1.2);
  const music = await page.evaluate(measure, [resumedAt + 0.2, resumedAt + 1.2]);
  assert.ok(music.blocks >= 20, `the meter heard the mixer (${JSON.stringify(music)})`);
  assert.ok(music.rms > RMS_FLOOR, `the title music is not silent: RMS ${music.rms.toFixed(4)}`);

  // A long frame on the page's thread (twice the longest the run scene's build takes): the
  // worklet plays on from its queue.
  const stalledAt = await audioTime(page);
  await page.evaluate(() => { const until = performance.now() + 100; while (performance.now() < until); });
  await untilAudioTime(page, stalledAt + 0.6);
  const throughStall = await page.evaluate(measure, [stalledAt, stalledAt + 0.6]);
  assert.ok(throughStall.rms > RMS_FLOOR, `the music went on through a 100 ms frame: ${JSON.stringify(throughStall)}`);

  // The music out: what follows the tap is the Decide sound alone.
  await page.evaluate(() => window.snowlark.musicVolume(0));
  const quietFrom = await audioTime(page);
  await untilAudioTime(page, quietFrom + 0.6);
  const tappedAt = await audioTime(page);
  await page.touchscreen.tap(start.x, start.y);
  await untilAudioTime(page, tappedAt + 1.0);
  const beforeTap = await page.evaluate(measure, [quietFrom + 0.3, tappedAt]);
  const afterTap = await page.evaluate(measure, [tappedAt, tappedAt + 1.0]);
  const report = `before ${JSON.stringify(beforeTap)}, after ${JSON.stringify(afterTap)}`;
  assert.ok(beforeTap.blocks >= 5 && beforeTap.rms < RMS_FLOOR / 10, `the music is out before the tap: ${report}`);
  assert.ok(afterTap.rms > RMS_FLOOR, `the Decide sound after the tap: ${report}`);
  DECIDE_HZ.forEach((hz, k) => {
    assert.ok(afterTap.tones[k] > 0.02, `the Decide sound's ${hz} Hz note after the tap: ${report}`);
  });

  // Through the fade and the run scene's build, the worklet always had a block to play.
  await waitForState(page, (s) => s.moment === 'game' || s.moment === 'run', 'the run scene', 60000);
  await page.waitForTimeout(1500);
  const stats = await page.evaluate(() => ({ ...Module.snowlarkAudio.stats, clock: Module.snowlarkAudio.context.currentTime,
    now: performance.now(), longTasks: window.longTasks.slice(-12) }));
  assert.ok(stats.played > 48000, `the worklet played (${JSON.stringify(stats)})`);
  assert.equal(stats.starved, 0, `no frame went without a block (${JSON.stringify(stats)})`);
  console.log(`audio (worklet): title music RMS ${music.rms.toFixed(4)}; through a 100 ms frame ${throughStall.rms.toFixed(4)}; ` +
    `after the tap on Start RMS ${afterTap.rms.toFixed(4)} (before ${beforeTap.rms.toFixed(5)}), Decide notes ` +
    `${afterTap.tones.map((a) => a.toFixed(4))}; ${JSON.stringify(stats)}`);
  assert.deepEqual(page.problems, []);
});

test('without AudioWorklet the page mixes through a script processor, and the music is heard', async () => {
  const page = await openPage({ withoutWorklet: true });
  await titleWithMeter(page);
  assert.equal(await page.evaluate(() => Module.snowlarkAudio.kind), 'script');
  const resumedAt = await audioTime(page);
  await untilAudioTime(page, resumedAt + 1.2);
  const music = await page.evaluate(measure, [resumedAt + 0.2, resumedAt + 1.2]);
  assert.ok(music.blocks >= 20 && music.rms > RMS_FLOOR, `the title music through the script processor: ${JSON.stringify(music)}`);
  assert.deepEqual(page.problems, []);
});

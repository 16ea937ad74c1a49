// Replays between the desktop and the browser: runs the desktop program recorded, opened in the
// page as shared links (#run=), play to exactly the same score, steps and final state in
// Chromium (runs past 1,000 m among them); a run recorded in the page plays to its score in the
// desktop program; the result's Share copies the run's link; a link of other rules says so.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ROOT, gameState, newPage, openBrowser, startSite, waitForState } from './support.mjs';

const DESKTOP = join(ROOT, 'build/release/snowlark');
const needsDesktop = !existsSync(DESKTOP) && 'build/release/snowlark is not built';
let site, browser, page, work;

before(async () => {
  site = await startSite();
  browser = await openBrowser();
  page = await newPage(browser.context);
  work = mkdtempSync(join(tmpdir(), 'snowlark-replay-'));
});

after(async () => {
  await browser?.close();
  await site?.close();
  rmSync(work, { recursive: true, force: true });
});

const linkText = (bytes) => bytes.toString('base64').replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');

// What the desktop program makes of a replay: "replay: 123.4m in 5600 steps, state 0123abcd...".
function desktopPlays(replay) {
  const out = execFileSync(DESKTOP, ['--headless', '--replay', replay, '--verify'], { encoding: 'utf8' });
  const m = /replay: (\d+)\.(\d)m in (\d+) steps, state ([0-9a-f]{16})/.exec(out);
  assert.ok(m, out);
  return { score: Number(m[1]) * 10 + Number(m[2]), steps: Number(m[3]), hash: m[4] };
}

// The bot's replays from the desktop program: its last run for a few seeds, and the best of many
// (the bot's best goes past 1,000 m).
function desktopReplays() {
  const replays = [];
  for (const [seed, runs, file] of [[4, 1, 'last.replay'], [6, 1, 'last.replay'], [2, 300, 'best.replay']]) {
    const data = join(work, `desktop-${seed}`);
    execFileSync(DESKTOP, ['--headless', '--autoplay', '--runs', String(runs), '--seed', String(seed), '--data-dir', data], { stdio: 'ignore' });
    const path = join(data, file);
    replays.push({ name: `seed ${seed} ${file}`, bytes: readFileSync(path), expected: desktopPlays(path) });
  }
  return replays;
}

const centreOf = (r) => ({ x: (r[0] + r[2]) / 2, y: (r[1] + r[3]) / 2 });
// Opens `url` afresh: a link that differs from the page's only in its #fragment would otherwise
// not load the page again.
async function open(url) {
  await page.goto('about:blank');
  await page.goto(url);
}

test('replays the desktop recorded play to exactly the same run in the page', { skip: needsDesktop, timeout: 600000 }, async () => {
  const replays = desktopReplays();
  assert.ok(replays.some((r) => r.expected.score >= 10000), `a run past 1,000 m: ${JSON.stringify(replays.map((r) => r.expected))}`);
  for (const replay of replays) {
    await open(`${site.url}#run=${linkText(replay.bytes)}`);
    const watching = await waitForState(page, (s) => s.run && s.run.kind === 'watch' && s.buttons && s.buttons.skip, `${replay.name}: watching`, 60000);
    // A person taps Skip: the run goes on to its end as fast as the steps go.
    const skip = centreOf(watching.buttons.skip);
    await page.touchscreen.tap(skip.x, skip.y);
    const over = await waitForState(page, (s) => s.run && s.run.over, `${replay.name}: the run over`, 240000);
    assert.deepEqual({ score: over.run.score, steps: over.run.steps, hash: over.run.hash }, replay.expected, replay.name);
    console.log(`${replay.name}: ${replay.expected.score / 10} m in ${replay.expected.steps} steps, state ${replay.expected.hash}, the same in Chromium`);
  }
  assert.deepEqual(page.problems, []);
});

test('a run the page recorded plays to its score in the desktop program, and Share copies its link', { skip: needsDesktop, timeout: 600000 }, async () => {
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(site.url).origin });
  await page.goto(`${site.url}?autoplay=1&seed=5&runs=1&speed=8`);
  const done = await waitForState(page, (s) => s.bot_finished && s.buttons && s.buttons.share && s.last_replay_link, 'the bot\'s result', 300000);
  const link = done.last_replay_link;
  assert.match(link, /#run=[A-Za-z0-9_-]+$/);
  const played = execFileSync(DESKTOP, ['--headless', '--replay', link, '--verify'], { encoding: 'utf8' });
  assert.match(played, /verified/, played);
  const m = /replay: (\d+)\.(\d)m/.exec(played);
  assert.equal(Number(m[1]) * 10 + Number(m[2]), done.run.score, 'the score the page showed');

  const share = centreOf(done.buttons.share);
  await page.touchscreen.tap(share.x, share.y);
  const asked = await page.waitForFunction(() => window.snowlarkLastShare, null, { timeout: 10000 }).then((h) => h.jsonValue());
  assert.equal(asked.text, link);
  if (asked.how === 'copied') assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  else assert.equal(asked.how, 'shared');

  // The replays are kept in IndexedDB: after a reload the same last run is there.
  await page.waitForFunction(() => Module.snowlarkStorage && !Module.snowlarkStorage.syncing && Module.snowlarkStorage.synced > 0);
  await page.goto(site.url);
  const reloaded = await waitForState(page, (s) => s.frames > 5 && s.last_replay_link, 'the page after the reload');
  assert.equal(reloaded.last_replay_link, link);
});

test('a link of other rules says so and the game opens as usual', async () => {
  // The worked example of docs/REPLAY.md, its rules version made 9 and its checksum made right.
  const bytes = Buffer.from('534c5250010900efcdab8967452301d209d8041032547698badcfe04037f468402', 'hex');
  const crc = Buffer.alloc(4);
  crc.writeUInt32LE(crc32(bytes));
  await open(`${site.url}#run=${linkText(Buffer.concat([bytes, crc]))}`);
  const notice = page.locator('#notice');
  await notice.waitFor({ state: 'visible', timeout: 30000 });
  assert.match(await notice.textContent(), /another version of the game's rules/);
  const state = await waitForState(page, (s) => s.frames > 30, 'the game going on');
  assert.ok(!state.run || state.run.kind !== 'watch', JSON.stringify(state));
  assert.notEqual(state.moment, 'game');
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

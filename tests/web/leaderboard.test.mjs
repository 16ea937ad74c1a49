// The online leaderboard in the page, against a snowlark-server the test starts on a free
// loopback port (it serves the page too): a page where the bot plays a run submits its replay,
// the server plays it back and ranks it, and a second page, opened by another player, finds it
// under RANKING through real taps and races it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ROOT, SITE, gameState, measureScreenshot, newPage, openBrowser, touchDown, waitForState } from './support.mjs';

const SERVER = join(ROOT, 'build/release/server/snowlark-server');
let server, url, work, first, second;

function startServer() {
  return new Promise((ready, failed) => {
    const child = spawn(SERVER, ['--www', SITE, '--port', '0', '--db', join(work, 'leaderboard.db'), '--submit-rate', '0', '--read-rate', '0'],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/listening on http:\/\/[^:]+:(\d+)\//);
      if (match) ready({ child, url: `http://127.0.0.1:${match[1]}/` });
    });
    child.stderr.on('data', (chunk) => { child.log = (child.log || '') + chunk; });
    child.on('exit', (code) => failed(new Error(`snowlark-server ended with ${code}: ${child.log}`)));
  });
}

async function board() {
  const response = await fetch(`${url}api/boards/all?limit=10`);
  return response.json();
}

// A tap as a finger makes it: down, held over a few frames, up.
async function tapButton(page, name) {
  const state = await gameState(page);
  const rect = state.buttons && state.buttons[name];
  assert.ok(rect, `the ${name} button is on screen: ${JSON.stringify(state.buttons)}`);
  const ratio = await page.evaluate((w) => w / window.innerWidth, state.screen.width);
  const x = (rect[0] + rect[2] / 2) / ratio;
  const y = (state.screen.height - (rect[1] + rect[3] / 2)) / ratio;
  const finger = await touchDown(page, x, y);
  await page.waitForTimeout(120);
  await finger.release();
}

before(async () => {
  assert.ok(existsSync(SERVER), `${SERVER} is missing: build the release preset first`);
  work = mkdtempSync(join(tmpdir(), 'snowlark-leaderboard-'));
  ({ child: server, url } = await startServer());
  first = await openBrowser();
  second = await openBrowser();
});

after(async () => {
  await first?.close();
  await second?.close();
  server?.kill('SIGTERM');
  if (work) rmSync(work, { recursive: true, force: true });
});

test('a run played in the page is verified and ranked by the server', async () => {
  const page = await newPage(first.context);
  await page.goto(`${url}?autoplay=1&runs=1&seed=5&speed=8`);
  await waitForState(page, (s) => s.bot_finished, 'the bot\'s run', 180000);
  const best = (await gameState(page)).best;
  assert.ok(best > 0, 'the run has a score');
  let rows = [];
  for (let i = 0; i < 300 && rows.length === 0; ++i) {
    rows = (await board()).top;
    if (rows.length === 0) await page.waitForTimeout(200);
  }
  assert.equal(rows.length, 1, 'the run reached the board');
  assert.equal(rows[0].score, best, 'ranked with the score the server played to, the page\'s best');
  assert.match(rows[0].name, /^Lark \d{4}$/);
  assert.deepEqual(page.problems, []);
});

test('another player finds the run under RANKING, tapping through the name panel, and races it', async () => {
  const leader = (await board()).top[0];
  const page = await newPage(second.context);
  await page.goto(url);
  await waitForState(page, (s) => s.moment === 'title' && !s.fading, 'the title');
  await page.waitForTimeout(1000);
  await tapButton(page, 'ranking');
  await waitForState(page, (s) => s.moment === 'name', 'the name panel');
  await page.waitForTimeout(800);
  await tapButton(page, 'name_ok');
  const shown = await waitForState(page, (s) => s.moment === 'ranking' && s.ranking && s.ranking.names.length > 0, 'the board', 30000);
  assert.deepEqual(shown.ranking.names, [leader.name]);
  assert.equal(shown.ranking.status, '');
  assert.equal(shown.ranking.mine, 'You have no run on this board yet');
  await page.waitForTimeout(800);
  const picture = await measureScreenshot(page, 'leaderboard-ranking', { accent: [247, 140, 58] });
  assert.ok(picture.share.accent > 0.01, 'the panel is drawn');

  // The first row chosen, then RACE: a new run on the ranked run's seed.
  await tapButton(page, 'ranking_row_1');
  await waitForState(page, (s) => s.ranking && s.ranking.chosen_row === 0, 'the row chosen');
  await tapButton(page, 'ranking_race');
  const racing = await waitForState(page, (s) => s.run_kind === 'race', 'the race', 30000);
  const ranked = await (await fetch(`${url}${leader.run.slice(1)}`)).json();
  assert.ok(ranked.replay.length > 20, 'the ranked run has a replay');
  assert.equal(racing.run_seed, ranked.seed, 'the race is run on the ranked run\'s seed');
  await waitForState(page, (s) => s.moment === 'run', 'the race under way', 60000);
  assert.deepEqual(page.problems, []);
});

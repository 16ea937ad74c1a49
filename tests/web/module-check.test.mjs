// The build's check of the page against the oldest browsers the README names
// (web/tools/check-module.mjs), on small sites made for it: each instruction family it refuses
// is found, script syntax newer than the floor is found, and a save key left whole in a file is
// named without its value being shown.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { checkSite, scriptSyntaxProblem, wasmFeaturesUsed } from '../../web/tools/check-module.mjs';

const work = mkdtempSync(join(tmpdir(), 'snowlark-check-'));
after(() => rmSync(work, { recursive: true, force: true }));

// A module from text (binaryen's wasm-as), with every feature allowed.
function wasm(name, text) {
  const source = join(work, `${name}.wat`);
  const out = join(work, `${name}.wasm`);
  writeFileSync(source, text);
  execFileSync('wasm-as', ['--all-features', source, '-o', out]);
  return out;
}

const MODULES = [
  { name: 'plain', text: '(module (func $f (param i32) (result i32) (i32.add (local.get 0) (i32.const 1))))', found: [] },
  { name: 'tail', text: '(module (func $f (param i32) (result i32) (return_call $f (local.get 0))))', found: ['tail calls'] },
  { name: 'eh', text: '(module (tag $e (param i32)) (func $f (try (do (throw $e (i32.const 1))) (catch_all))))',
    found: ['WebAssembly exceptions'] },
  { name: 'signext', text: '(module (func $f (param i32) (result i32) (i32.extend8_s (local.get 0))))', found: ['sign extension'] },
  { name: 'bulk', text: '(module (memory 1) (func $f (memory.copy (i32.const 0) (i32.const 8) (i32.const 8))))', found: ['bulk memory'] },
  { name: 'simd', text: '(module (func $f (result v128) (v128.const i32x4 1 2 3 4)))', found: ['SIMD'] },
  { name: 'saturating', text: '(module (func $f (param f32) (result i32) (i32.trunc_sat_f32_s (local.get 0))))',
    found: ['non-trapping float-to-int'] },
];

for (const m of MODULES) {
  test(`a module with ${m.name} instructions: ${m.found.join(', ') || 'nothing'} found`, () => {
    assert.deepEqual(wasmFeaturesUsed(wasm(m.name, m.text)).map((f) => f.name), m.found);
  });
}

test('script syntax newer than the floor is found; the floor\'s own is not', () => {
  const cases = [
    { source: 'async function f() { await 1; } var x = 2 ** 3;', ok: true },
    { source: 'class A { m() { return [...arguments]; } }', ok: true },
    { source: 'var b = a?.b;', ok: false },
    { source: 'var c = a ?? 1;', ok: false },
    { source: 'var o = { ...p };', ok: false },
    { source: 'try { f(); } catch { }', ok: false },
  ];
  for (const c of cases) assert.equal(scriptSyntaxProblem(c.source) === null, c.ok, c.source);
});

test('a site is refused for what it holds, and a key left whole is named but never shown', () => {
  const site = join(work, 'site');
  execFileSync('mkdir', ['-p', site]);
  writeFileSync(join(site, 'm.wasm'), execFileSync('cat', [wasm('site-tail', MODULES[1].text)]));
  writeFileSync(join(site, 'page.js'), 'var x = a?.b;');
  const header = join(work, 'BuildSettings.h');
  writeFileSync(header, 'inline constexpr char SaveAesKey[] = "QuietPinesAtDusk";\ninline constexpr char SaveAesIV[] = "Frost4Ledge2Moor";\n');
  writeFileSync(join(site, 'data.bin'), Buffer.from('padding QuietPinesAtDusk padding'));
  const problems = checkSite(site, header);
  assert.equal(problems.length, 3, problems.join('\n'));
  assert.match(problems.join('\n'), /m\.wasm uses tail calls/);
  assert.match(problems.join('\n'), /page\.js is not 2017 JavaScript/);
  assert.match(problems.join('\n'), /data\.bin holds the save file's SaveAesKey as whole text/);
  assert.doesNotMatch(problems.join('\n'), /QuietPinesAtDusk|Frost4Ledge2Moor/);
});

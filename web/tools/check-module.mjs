// Checks the built page against the oldest browsers it promises to run on (the README names
// them): the WebAssembly module uses no instruction those browsers cannot compile (one unknown
// instruction and the browser refuses the whole module), the page's scripts use no syntax newer
// than they parse, and the save file's key and IV do not stand whole in anything the page ships.
// The build runs it after linking; a failure names what was found and what it would cost.
//
//   node check-module.mjs SITE_DIR [--settings BuildSettings.h]
//
// The module is read through binaryen's wasm-dis (Debian's binaryen, which emscripten brings),
// the scripts through acorn (Debian's node-acorn).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';

// The newest script syntax the page may use: async functions are the last thing every browser of
// the README's list parses.
export const SCRIPT_YEAR = 2017;

// Instructions beyond WebAssembly 1.0, with the first browsers that compile them.
export const WASM_FEATURES = [
  { name: 'tail calls', pattern: /\((return_call|return_call_indirect|return_call_ref)\b/, browsers: 'Safari 18.2, Chrome 112, Firefox 121' },
  { name: 'WebAssembly exceptions', pattern: /\((try|try_table|catch|catch_all|delegate|throw|throw_ref|rethrow)\b/,
    browsers: 'Safari 15.2, Chrome 95, Firefox 100' },
  { name: 'SIMD', pattern: /\bv128\b|\((i8x16|i16x8|i32x4|i64x2|f32x4|f64x2)\./, browsers: 'Safari 16.4, Chrome 91, Firefox 89' },
  { name: 'threads (atomics)', pattern: /\.atomic\.|\(memory\.atomic|\(atomic\.fence/, browsers: 'cross-origin isolated pages only' },
  { name: 'bulk memory', pattern: /\((memory\.copy|memory\.fill|memory\.init|data\.drop|table\.copy|table\.init|elem\.drop)\b/,
    browsers: 'Safari 15, Chrome 75, Firefox 79' },
  { name: 'sign extension', pattern: /\((i32|i64)\.extend(8|16|32)_s\b/, browsers: 'Safari 14.1, Chrome 74, Firefox 62' },
  { name: 'non-trapping float-to-int', pattern: /\.trunc_sat_/, browsers: 'Safari 15, Chrome 75, Firefox 64' },
  { name: 'reference types', pattern: /\((ref\.null|ref\.func|ref\.is_null|table\.get|table\.set|table\.grow|table\.size|table\.fill)\b/,
    browsers: 'Safari 15, Chrome 96, Firefox 79' },
  { name: 'multiple results', pattern: /\(result [a-z0-9]+ [a-z0-9]+/, browsers: 'Safari 15, Chrome 85, Firefox 78' },
];

function filesBelow(dir) {
  const out = [];
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) out.push(...filesBelow(path));
    else out.push(path);
  }
  return out;
}

// What of WASM_FEATURES the module at `wasmPath` uses: [{name, browsers, count}].
export function wasmFeaturesUsed(wasmPath) {
  const work = mkdtempSync(join(tmpdir(), 'snowlark-wasm-'));
  try {
    const text = join(work, 'module.wat');
    execFileSync('wasm-dis', ['--all-features', wasmPath, '-o', text], { stdio: ['ignore', 'ignore', 'pipe'] });
    const lines = readFileSync(text, 'utf8').split('\n');
    const used = [];
    for (const feature of WASM_FEATURES) {
      const count = lines.reduce((n, line) => n + (feature.pattern.test(line) ? 1 : 0), 0);
      if (count > 0) used.push({ name: feature.name, browsers: feature.browsers, count });
    }
    return used;
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// The first syntax error of `source` read as the script year's JavaScript, or null.
export function scriptSyntaxProblem(source) {
  const require = createRequire(import.meta.url);
  let acorn;
  try {
    acorn = require('/usr/share/nodejs/acorn');
  } catch {
    acorn = require('acorn');
  }
  try {
    acorn.parse(source, { ecmaVersion: SCRIPT_YEAR, sourceType: 'script' });
    return null;
  } catch (error) {
    return error.message;
  }
}

// The save cipher's key and IV, read from the generated settings header.
export function cipherTexts(settingsHeader) {
  const header = readFileSync(settingsHeader, 'utf8');
  const texts = [];
  for (const name of ['SaveAesKey', 'SaveAesIV']) {
    const m = new RegExp(`${name}\\[\\] = "([^"]*)"`).exec(header);
    if (!m || m[1].length !== 16) throw new Error(`${settingsHeader} has no 16-character ${name}`);
    texts.push({ name, bytes: Buffer.from(m[1], 'latin1') });
  }
  return texts;
}

// Every problem of the site at `siteDir`, in words; empty when it passes.
export function checkSite(siteDir, settingsHeader = null) {
  const problems = [];
  const files = filesBelow(siteDir).filter((f) => !/\.(br|gz)$/.test(f));
  const modules = files.filter((f) => f.endsWith('.wasm'));
  if (modules.length === 0) problems.push(`${siteDir} holds no .wasm module`);
  for (const wasm of modules) {
    for (const f of wasmFeaturesUsed(wasm))
      problems.push(`${relative(siteDir, wasm)} uses ${f.name} (${f.count} places), which only ${f.browsers} and newer compile`);
  }
  for (const script of files.filter((f) => f.endsWith('.js'))) {
    const problem = scriptSyntaxProblem(readFileSync(script, 'utf8'));
    if (problem) problems.push(`${relative(siteDir, script)} is not ${SCRIPT_YEAR} JavaScript: ${problem}`);
  }
  if (settingsHeader) {
    const secrets = cipherTexts(settingsHeader);
    for (const file of files) {
      const bytes = readFileSync(file);
      // The value itself is never printed, only which setting was found where.
      for (const s of secrets)
        if (bytes.includes(s.bytes)) problems.push(`${relative(siteDir, file)} holds the save file's ${s.name} as whole text`);
    }
  }
  return problems;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--settings');
  const settings = at >= 0 ? args[at + 1] : null;
  const site = args.find((a, i) => !a.startsWith('--') && (at < 0 || i !== at + 1));
  if (!site || (at >= 0 && !settings)) {
    console.error('usage: node check-module.mjs SITE_DIR [--settings BuildSettings.h]');
    process.exit(2);
  }
  let problems;
  try {
    problems = checkSite(site, settings);
  } catch (error) {
    console.error(`check-module: ${error.message}`);
    process.exit(1);
  }
  if (problems.length) {
    for (const p of problems) console.error(`check-module: ${p}`);
    console.error('check-module: the page would not run on every browser the README promises; see the build flags in engine/platform/web/WebBuild.cmake');
    process.exit(1);
  }
  console.log(`check-module: ${site} compiles on the README's browsers (WebAssembly 1.0, ${SCRIPT_YEAR} scripts)`);
}

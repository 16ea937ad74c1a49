// What a first visit downloads stays within the phone budget: 600 KB of Brotli for everything,
// the icons and the synthesiser's worker included, and no audio (the page makes its own).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { SITE } from './support.mjs';

const BUDGET_BYTES = 600 * 1000;

test('everything a first visit downloads weighs at most 600 KB compressed, and none of it is audio', () => {
  const sizes = JSON.parse(readFileSync(join(SITE, 'sizes.json'), 'utf8'));
  const names = sizes.files.map((f) => f.file).sort();
  assert.deepEqual(names, ['icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png', 'index.html', 'manifest.webmanifest', 'page.js',
    'snowlark-synth.js', 'snowlark-synth.wasm', 'snowlark.data', 'snowlark.js', 'snowlark.wasm', 'sw.js']);
  for (const f of sizes.files) assert.equal(f.raw, readFileSync(join(SITE, f.served)).length, `${f.file} was measured as built`);
  const brotli = sizes.files.reduce((sum, f) => sum + f.brotli, 0);
  assert.equal(brotli, sizes.total.brotli);
  assert.ok(brotli <= BUDGET_BYTES, `Brotli total ${brotli} bytes is over the budget of ${BUDGET_BYTES}`);
  // An Ogg stream in the module's data would be music or sounds downloaded after all.
  const data = sizes.files.find((f) => f.file === 'snowlark.data');
  assert.equal(readFileSync(join(SITE, data.served)).indexOf('OggS'), -1, 'snowlark.data holds an Ogg stream');
});

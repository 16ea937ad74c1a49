// What a visit downloads stays within the phone budget: 1.5 MB compressed for everything.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { SITE } from './support.mjs';

const BUDGET_BYTES = 1.5 * 1024 * 1024;

test('the page, the module and its data weigh at most 1.5 MB compressed', () => {
  const sizes = JSON.parse(readFileSync(join(SITE, 'sizes.json'), 'utf8'));
  const names = sizes.files.map((f) => f.file).sort();
  assert.deepEqual(names, ['index.html', 'manifest.webmanifest', 'page.js', 'snowlark.data', 'snowlark.js', 'snowlark.wasm', 'sw.js']);
  for (const f of sizes.files) assert.equal(f.raw, readFileSync(join(SITE, f.served)).length, `${f.file} was measured as built`);
  const brotli = sizes.files.reduce((sum, f) => sum + f.brotli, 0);
  assert.equal(brotli, sizes.total.brotli);
  assert.ok(brotli <= BUDGET_BYTES, `Brotli total ${brotli} bytes is over the budget of ${BUDGET_BYTES}`);
  assert.ok(sizes.total.gzip <= BUDGET_BYTES, `gzip total ${sizes.total.gzip} bytes is over the budget`);
});

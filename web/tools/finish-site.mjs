// Puts the page's own files beside the module in the site folder, writes the service worker for
// this build (its version is a hash of every file it caches) and reports what the page weighs,
// raw and compressed (gzip -9 and Brotli at its best quality), into sizes.json and the build log.
//
//   node finish-site.mjs WEB_SOURCE_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [webDir, siteDir] = process.argv.slice(2);
if (!webDir || !siteDir) {
  console.error('usage: node finish-site.mjs WEB_SOURCE_DIR SITE_DIR');
  process.exit(2);
}

const pageFiles = ['index.html', 'page.js', 'manifest.webmanifest'];
for (const name of pageFiles) copyFileSync(join(webDir, name), join(siteDir, name));
// The icons are drawn by the game's renderer (web/tools/make-icons.mjs) and kept in web/icons.
const icons = [];
mkdirSync(join(siteDir, 'icons'), { recursive: true });
for (const name of readdirSync(join(webDir, 'icons')).sort()) {
  if (!name.endsWith('.png')) continue;
  copyFileSync(join(webDir, 'icons', name), join(siteDir, 'icons', name));
  icons.push(`icons/${name}`);
}

// The game's module, and the synthesiser's worker that makes its music and sounds.
const moduleFiles = ['snowlark.js', 'snowlark.wasm', 'snowlark.data', 'snowlark-synth.js', 'snowlark-synth.wasm'];
for (const name of moduleFiles) {
  if (!existsSync(join(siteDir, name))) {
    console.error(`finish-site: ${join(siteDir, name)} is missing: the module did not link`);
    process.exit(1);
  }
}

const cached = [...pageFiles, ...moduleFiles, ...icons];
const hash = createHash('sha256');
for (const name of cached) hash.update(name).update(readFileSync(join(siteDir, name)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...cached]));
writeFileSync(join(siteDir, 'sw.js'), worker);

// What a first visit downloads: the page names the small icon and the service worker keeps
// every file for offline play, the icons too.
const download = [...pageFiles, ...moduleFiles, ...icons, 'sw.js'];
const rows = download.map((name) => {
  const bytes = readFileSync(join(siteDir, name));
  return {
    file: name,
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
});
const total = rows.reduce((t, r) => ({ file: 'total', raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
  { file: 'total', raw: 0, gzip: 0, brotli: 0 });
writeFileSync(join(siteDir, 'sizes.json'), JSON.stringify({ version, files: rows, total }, null, 2) + '\n');

const kb = (n) => (n / 1024).toFixed(1).padStart(8);
console.log(`snowlark web build ${version}: what a visit downloads (KiB)`);
console.log('  file                     raw     gzip   brotli');
for (const r of [...rows, total]) console.log(`  ${r.file.padEnd(20)} ${kb(r.raw)} ${kb(r.gzip)} ${kb(r.brotli)}`);

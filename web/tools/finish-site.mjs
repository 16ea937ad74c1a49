// Writes the site folder a server serves: the module the link made (every file in MODULE_DIR)
// and the page's own files, each under a name that carries a hash of its bytes (so a server may
// tell browsers to keep it for good), the references between them rewritten to those names, the
// service worker for this build, a Brotli and a gzip copy beside every file they shrink, and
// what a visit weighs (sizes.json and the build log). docs/SERVING.md says how to serve it.
//
//   node finish-site.mjs WEB_SOURCE_DIR MODULE_DIR SITE_DIR
//
// The site folder is written afresh each time: a file of an earlier build does not stay behind.
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// The page's own files in web/, beside index.html and sw.js (which keep their names: the
// address a player opens, and the worker's, must not change between builds). Icons come from
// web/icons/ (drawn by web/tools/make-icons.mjs). page.js comes last: its @FILES@ becomes the
// served name of every file before it (the module's, the icons, the other page files), and
// page.js asks for files by those names.
export const PAGE_FILES = ['manifest.webmanifest', 'page.js'];
// A compressed copy is kept only when it saves at least this share of the file.
export const MIN_SAVING = 0.05;
// 16 hexadecimal digits of SHA-256 of the bytes, before the extension: "snowlark.0123456789abcdef.wasm".
export const HASHED_NAME = /\.[0-9a-f]{16}\.[^./]+$/;

export function contentHash(bytes) {
  return createHash('sha256').update(bytes).digest('hex').slice(0, 16);
}

export function hashedName(name, bytes) {
  const ext = extname(name);
  return `${name.slice(0, name.length - ext.length)}.${contentHash(bytes)}${ext}`;
}

// Replaces every quoted reference to a file of `names` ({logical: hashed}) in `text`.
function rewriteReferences(text, names) {
  let out = text;
  for (const [logical, hashed] of Object.entries(names)) out = out.split(`"${logical}"`).join(`"${hashed}"`);
  return out;
}

function filesBelow(dir, prefix = '') {
  const out = [];
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) out.push(...filesBelow(path, `${prefix}${name}/`));
    else out.push(`${prefix}${name}`);
  }
  return out;
}

function compressedCopies(bytes) {
  return {
    br: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
    gz: gzipSync(bytes, { level: 9 }),
  };
}

export function finishSite(webDir, moduleDir, siteDir) {
  const moduleFiles = filesBelow(moduleDir);
  for (const required of ['snowlark.js', 'snowlark.wasm'])
    if (!moduleFiles.includes(required)) throw new Error(`${join(moduleDir, required)} is missing: the module did not link`);

  rmSync(siteDir, { recursive: true, force: true });
  mkdirSync(siteDir, { recursive: true });
  const names = {};  // logical name -> the name it is served under
  const put = (logical, bytes, hashed = true) => {
    const served = hashed ? join(dirname(logical), hashedName(basename(logical), bytes)).replace(/^\.\//, '') : logical;
    mkdirSync(dirname(join(siteDir, served)), { recursive: true });
    writeFileSync(join(siteDir, served), bytes);
    names[logical] = served;
    return served;
  };

  // The module first: the page's script names its files. A module's script may name its own
  // files too (the synthesiser's worker fetches its wasm by itself, out of the page's reach), so
  // the scripts come after the other files and their quoted references are rewritten.
  const scriptsLast = [...moduleFiles.filter((n) => !n.endsWith('.js')), ...moduleFiles.filter((n) => n.endsWith('.js'))];
  for (const name of scriptsLast) {
    const bytes = readFileSync(join(moduleDir, name));
    put(name, name.endsWith('.js') ? Buffer.from(rewriteReferences(bytes.toString('utf8'), names)) : bytes);
  }
  const icons = readdirSync(join(webDir, 'icons')).filter((n) => n.endsWith('.png')).sort().map((n) => `icons/${n}`);
  for (const icon of icons) put(icon, readFileSync(join(webDir, icon)));
  for (const name of PAGE_FILES) {
    let text = readFileSync(join(webDir, name), 'utf8');
    if (name === 'page.js') {
      if (!text.includes('@FILES@')) throw new Error('web/page.js has no @FILES@ for the files\' served names');
      text = text.replace('@FILES@', JSON.stringify(names));
    } else {
      text = rewriteReferences(text, names);
    }
    put(name, Buffer.from(text));
  }
  put('index.html', Buffer.from(rewriteReferences(readFileSync(join(webDir, 'index.html'), 'utf8'), names)), false);

  // The worker keeps what a visit needs; the icons only matter when the app is installed, which
  // needs the network anyway, so it keeps them only once the browser has asked for them.
  const precached = ['index.html', ...PAGE_FILES, ...moduleFiles].map((n) => names[n]);
  const later = icons.map((n) => names[n]);
  const version = createHash('sha256');
  for (const served of [...precached, ...later]) version.update(served).update(readFileSync(join(siteDir, served)));
  const versionText = version.digest('hex').slice(0, 16);
  const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
    .replace('@VERSION@', versionText)
    .replace('@FILES@', JSON.stringify(['./', ...precached.filter((n) => n !== 'index.html')]))
    .replace('@LATER@', JSON.stringify(later));
  put('sw.js', Buffer.from(worker), false);

  const rows = [];
  for (const served of filesBelow(siteDir)) {
    const bytes = readFileSync(join(siteDir, served));
    const copies = compressedCopies(bytes);
    const row = { file: Object.keys(names).find((k) => names[k] === served), served, raw: bytes.length, gzip: bytes.length, brotli: bytes.length };
    for (const [ext, key] of [['gz', 'gzip'], ['br', 'brotli']]) {
      if (copies[ext].length <= bytes.length * (1 - MIN_SAVING)) {
        writeFileSync(join(siteDir, `${served}.${ext}`), copies[ext]);
        row[key] = copies[ext].length;
      }
    }
    rows.push(row);
  }
  return { version: versionText, names, rows, precached };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [webDir, moduleDir, siteDir] = process.argv.slice(2);
  if (!webDir || !moduleDir || !siteDir) {
    console.error('usage: node finish-site.mjs WEB_SOURCE_DIR MODULE_DIR SITE_DIR');
    process.exit(2);
  }
  if (!existsSync(moduleDir)) {
    console.error(`finish-site: ${moduleDir} is missing: the module did not link`);
    process.exit(1);
  }
  let site;
  try {
    site = finishSite(webDir, moduleDir, siteDir);
  } catch (error) {
    console.error(`finish-site: ${error.message}`);
    process.exit(1);
  }
  // What a first visit may download, as a server sends it (the smaller copy where there is one):
  // everything, the icons too (the page's own icon is asked for at once, and a browser may fetch
  // the manifest's to offer the install).
  const download = site.rows.filter((r) => r.file);
  const total = download.reduce((t, r) => ({ file: 'total', raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
    { file: 'total', raw: 0, gzip: 0, brotli: 0 });
  writeFileSync(join(siteDir, 'sizes.json'), JSON.stringify({ version: site.version, files: download, total }, null, 2) + '\n');

  const kb = (n) => (n / 1024).toFixed(1).padStart(8);
  console.log(`snowlark web build ${site.version}: what a visit downloads (KiB)`);
  console.log('  file                     raw     gzip   brotli');
  for (const r of [...download, total]) console.log(`  ${r.file.padEnd(20)} ${kb(r.raw)} ${kb(r.gzip)} ${kb(r.brotli)}`);
}

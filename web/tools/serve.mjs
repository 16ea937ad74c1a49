// A small static server for the built page, serving it as docs/SERVING.md says: the Brotli or
// gzip copy a browser accepts, a strong ETag of the bytes sent, files with a hash in their name
// kept by browsers for good and the others asked for again each visit, and optionally below a
// sub-path.
//
//   node serve.mjs SITE_DIR [--host H] [--port P] [--prefix /sub/path]
// Port 0 picks a free port; the address is printed as "serving http://HOST:PORT/PREFIX/".
import { createHash } from 'node:crypto';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

export const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// 16 hexadecimal digits of the file's SHA-256 before its extension (web/tools/finish-site.mjs).
export const HASHED_NAME = /\.[0-9a-f]{16}\.[^./]+$/;
export const IMMUTABLE = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'no-cache';
// The encodings the build writes beside a file, in the order the server prefers them.
const ENCODINGS = [{ name: 'br', ext: '.br' }, { name: 'gzip', ext: '.gz' }];

// The q-value the Accept-Encoding header gives `coding` (0 when refused or not named).
export function acceptedQuality(header, coding) {
  if (!header) return 0;
  let star = null;
  for (const part of header.split(',')) {
    const [token, ...params] = part.trim().split(';').map((s) => s.trim());
    if (!token) continue;
    let q = 1;
    for (const p of params) {
      const m = /^q=([0-9.]+)$/i.exec(p);
      if (m) q = Math.min(1, Number(m[1]) || 0);
    }
    if (token.toLowerCase() === coding) return q;
    if (token === '*') star = q;
  }
  return star ?? 0;
}

function statFile(path) {
  try {
    const stat = statSync(path);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

function matchesEtag(header, etag) {
  if (!header) return false;
  return header.split(',').map((s) => s.trim().replace(/^W\//, '')).some((t) => t === etag || t === '*');
}

// Serves `root` below `prefix` ("/" or "/a/b"). Resolves to the listening server.
// `onResponse({path, status, encoding, bytes})`, when given, hears of every answer (the tests
// count what a visit fetched).
export function serveSite(root, { host = '127.0.0.1', port = 0, prefix = '/', onResponse = null } = {}) {
  const base = resolve(root);
  // Strong validators of the bytes of each file, remembered while the file is unchanged: one
  // entry per file of the site, so the table is as big as the site and no bigger.
  const etags = new Map();
  const etagOf = (file, stat) => {
    const known = etags.get(file);
    if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known.etag;
    const etag = `"${createHash('sha256').update(readFileSync(file)).digest('hex').slice(0, 16)}"`;
    etags.set(file, { size: stat.size, mtimeMs: stat.mtimeMs, etag });
    return etag;
  };
  const cleanPrefix = ('/' + prefix.replace(/^\/+|\/+$/g, '') + '/').replace('//', '/');
  const server = createServer((request, response) => {
    const answer = (status, headers, body = '') => {
      response.writeHead(status, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      answer(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }, 'only GET and HEAD');
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      answer(400, { 'Content-Type': 'text/plain' }, 'bad address');
      return;
    }
    if (!path.startsWith(cleanPrefix) || path.includes('\0')) {
      answer(404, { 'Content-Type': 'text/plain' }, 'not found');
      return;
    }
    let file = normalize(join(base, path.slice(cleanPrefix.length)));
    if (file !== base && !file.startsWith(base + sep)) {
      answer(403, { 'Content-Type': 'text/plain' }, 'outside the site');
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
    } catch {
      // answered below
    }
    // The compressed copies are only sent in place of their file, never by their own names.
    const stat = /\.(br|gz)$/.test(file) ? null : statFile(file);
    if (!stat) {
      answer(404, { 'Content-Type': 'text/plain' }, 'not found');
      onResponse?.({ path, status: 404, encoding: null, bytes: 0 });
      return;
    }
    let sent = file, sentStat = stat, encoding = null, hasCopies = false;
    for (const e of ENCODINGS) {
      const copy = statFile(file + e.ext);
      if (!copy) continue;
      hasCopies = true;
      if (!encoding && acceptedQuality(request.headers['accept-encoding'], e.name) > 0) {
        sent = file + e.ext;
        sentStat = copy;
        encoding = e.name;
      }
    }
    const etag = etagOf(sent, sentStat);
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED_NAME.test(file) ? IMMUTABLE : REVALIDATE,
      ETag: etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (hasCopies) headers.Vary = 'Accept-Encoding';
    if (matchesEtag(request.headers['if-none-match'], etag)) {
      response.writeHead(304, headers);
      response.end();
      onResponse?.({ path, status: 304, encoding, bytes: 0 });
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = sentStat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
    } else {
      createReadStream(sent).pipe(response);
    }
    onResponse?.({ path, status: 200, encoding, bytes: request.method === 'HEAD' ? 0 : sentStat.size });
  });
  return new Promise((ready, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => ready(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = args[0];
  if (!root || root.startsWith('--')) {
    console.error('usage: node serve.mjs SITE_DIR [--host H] [--port P] [--prefix /sub/path]');
    process.exit(2);
  }
  const host = option('--host', '0.0.0.0');
  const port = Number(option('--port', '8080'));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve: --port needs a port number, not ${option('--port')}`);
    process.exit(2);
  }
  const prefix = option('--prefix', '/');
  try {
    statSync(join(root, 'index.html'));
  } catch {
    console.error(`serve: ${root}/index.html is missing: build the page first (make web)`);
    process.exit(1);
  }
  const server = await serveSite(root, { host, port, prefix }).catch((error) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
  const actual = server.address().port;
  const path = ('/' + prefix.replace(/^\/+|\/+$/g, '') + '/').replace('//', '/');
  console.log(`serving http://${host === '0.0.0.0' ? 'localhost' : host}:${actual}${path}`);
  if (host === '0.0.0.0')
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on this network: http://${a.address}:${actual}${path}`);
}

// A small static server for the built page: the right types for wasm and the manifest, no
// caching (a new build shows on reload), and optionally below a sub-path.
//
//   node serve.mjs SITE_DIR [--host H] [--port P] [--prefix /sub/path]
// Port 0 picks a free port; the address is printed as "serving http://HOST:PORT/PREFIX/".
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves `root` below `prefix` ("/" or "/a/b"). Resolves to the listening server.
export function serveSite(root, { host = '127.0.0.1', port = 0, prefix = '/' } = {}) {
  const base = resolve(root);
  const cleanPrefix = ('/' + prefix.replace(/^\/+|\/+$/g, '') + '/').replace('//', '/');
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end('bad address');
      return;
    }
    if (!path.startsWith(cleanPrefix)) {
      response.writeHead(404).end('not found');
      return;
    }
    let file = normalize(join(base, path.slice(cleanPrefix.length)));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end('outside the site');
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      statSync(file);
    } catch {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(response);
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

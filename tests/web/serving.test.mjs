// How the built site is served (docs/SERVING.md): which copy goes to which Accept-Encoding, the
// headers each kind of file gets, validators and 304s, and what is refused. It runs against
// web/tools/serve.mjs; SNOWLARK_SERVE_URL=http://127.0.0.1:PORT/ runs it against another server
// of the same build/web/www (the C++ server must answer the same way).
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { SITE, startSite } from './support.mjs';

let site, base;
before(async () => {
  if (process.env.SNOWLARK_SERVE_URL) {
    base = new URL(process.env.SNOWLARK_SERVE_URL);
  } else {
    site = await startSite();
    base = new URL(site.url);
  }
});
after(async () => {
  await site?.close();
});

const sizes = JSON.parse(readFileSync(join(SITE, 'sizes.json'), 'utf8'));
const served = (logical) => sizes.files.find((f) => f.file === logical).served;

// One request with exactly these headers (no client adds or decodes anything): status, headers
// and the body's bytes as they came.
function ask(path, headers = {}, method = 'GET') {
  return new Promise((done, failed) => {
    const r = request(new URL(path, base), { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    r.on('error', failed);
    r.end();
  });
}

test('the copy sent follows Accept-Encoding: Brotli first, then gzip, else the file itself', async () => {
  const wasm = served('snowlark.wasm');
  const file = readFileSync(join(SITE, wasm));
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', bytes: readFileSync(join(SITE, `${wasm}.br`)) },
    { accept: 'br;q=0.1, gzip', encoding: 'br', bytes: readFileSync(join(SITE, `${wasm}.br`)) },
    { accept: 'gzip, deflate', encoding: 'gzip', bytes: readFileSync(join(SITE, `${wasm}.gz`)) },
    { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', bytes: readFileSync(join(SITE, `${wasm}.gz`)) },
    { accept: '*', encoding: 'br', bytes: readFileSync(join(SITE, `${wasm}.br`)) },
    { accept: '*;q=0', encoding: undefined, bytes: file },
    { accept: 'deflate', encoding: undefined, bytes: file },
    { accept: undefined, encoding: undefined, bytes: file },
  ];
  const etags = new Set();
  for (const c of cases) {
    const r = await ask(wasm, c.accept === undefined ? {} : { 'Accept-Encoding': c.accept });
    const label = `Accept-Encoding: ${c.accept}`;
    assert.equal(r.status, 200, label);
    assert.equal(r.headers['content-encoding'], c.encoding, label);
    assert.equal(r.headers['content-type'], 'application/wasm', label);
    assert.equal(Number(r.headers['content-length']), c.bytes.length, label);
    assert.ok(r.body.equals(c.bytes), `${label}: the bytes of that copy`);
    assert.match(r.headers.vary || '', /accept-encoding/i, label);
    etags.add(`${c.encoding}:${r.headers.etag}`);
  }
  // Each copy has its own strong validator, the same every time it is sent.
  const byEncoding = new Map([...etags].map((e) => e.split(':')));
  assert.equal(byEncoding.size, 3);
  assert.equal(new Set(byEncoding.values()).size, 3);
  for (const etag of byEncoding.values()) assert.match(etag, /^"[^"]+"$/);
});

test('hashed files are kept for good; the page and its worker are asked for again each visit', async () => {
  const cases = [
    { path: served('snowlark.js'), cache: /immutable/, type: /^text\/javascript/ },
    { path: served('snowlark.data'), cache: /immutable/, type: /^application\/octet-stream/ },
    { path: served('manifest.webmanifest'), cache: /immutable/, type: /^application\/manifest\+json/ },
    { path: served('page.js'), cache: /immutable/, type: /^text\/javascript/ },
    { path: '', cache: /^no-cache$/, type: /^text\/html/ },
    { path: 'index.html', cache: /^no-cache$/, type: /^text\/html/ },
    { path: 'sw.js', cache: /^no-cache$/, type: /^text\/javascript/ },
  ];
  for (const c of cases) {
    const r = await ask(c.path, { 'Accept-Encoding': 'br, gzip' });
    assert.equal(r.status, 200, c.path);
    assert.match(r.headers['cache-control'], c.cache, `${c.path}: ${r.headers['cache-control']}`);
    if (/immutable/.test(c.cache.source)) assert.match(r.headers['cache-control'], /max-age=31536000/);
    assert.match(r.headers['content-type'], c.type, c.path);
  }
});

test('a validator that matches is answered with 304 and no body, one that does not with the file', async () => {
  for (const path of ['', 'sw.js', served('snowlark.wasm')]) {
    const first = await ask(path, { 'Accept-Encoding': 'gzip' });
    const again = await ask(path, { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304, path);
    assert.equal(again.body.length, 0, path);
    assert.equal(again.headers.etag, first.headers.etag, path);
    assert.equal(again.headers['cache-control'], first.headers['cache-control'], path);
    const listed = await ask(path, { 'Accept-Encoding': 'gzip', 'If-None-Match': `"nope", ${first.headers.etag}` });
    assert.equal(listed.status, 304, `${path}: one of a list`);
    // The gzip copy's validator does not stand for the Brotli copy.
    const other = await ask(path, { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    assert.equal(other.status, 200, `${path}: another copy`);
    assert.equal(other.headers['content-encoding'], 'br');
  }
});

test('HEAD gives the headers alone; other methods, compressed copies by name and paths outside are refused', async () => {
  const wasm = served('snowlark.wasm');
  const head = await ask(wasm, { 'Accept-Encoding': 'br' }, 'HEAD');
  const get = await ask(wasm, { 'Accept-Encoding': 'br' });
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(head.headers['content-length'], get.headers['content-length']);
  assert.equal(head.headers.etag, get.headers.etag);
  const post = await ask(wasm, {}, 'POST');
  assert.equal(post.status, 405);
  assert.match(post.headers.allow, /GET/);
  for (const path of [`${wasm}.br`, `${wasm}.gz`, 'no-such-file.js', '../../../etc/passwd', '%2e%2e/%2e%2e/etc/passwd'])
    assert.ok([403, 404].includes((await ask(path)).status), `${path} is refused`);
});

test('every file the build compressed has both copies, and a copy only where it saves a twentieth', () => {
  for (const f of sizes.files) {
    for (const [ext, key] of [['br', 'brotli'], ['gz', 'gzip']]) {
      const copy = join(SITE, `${f.served}.${ext}`);
      if (existsSync(copy)) {
        assert.equal(readFileSync(copy).length, f[key], `${f.served}.${ext} as sizes.json says`);
        assert.ok(f[key] <= f.raw * 0.95, `${f.served}.${ext} saves at least a twentieth`);
      } else {
        assert.equal(f[key], f.raw, `${f.served} has no .${ext}, so it is sent as it is`);
      }
    }
  }
  assert.ok(existsSync(join(SITE, `${served('snowlark.wasm')}.br`)), 'the module has a Brotli copy');
});

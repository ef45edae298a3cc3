// The static server hands out the build folder and the automation scripts,
// and nothing outside them, however the path is spelt.
//   node web/test/serve_test.mjs BUILD_DIR
import { request } from 'node:http';
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startServer } from '../serve.mjs';
import { decodePng } from './png.mjs';

const server = await startServer(resolve(process.argv[2] || 'build-web'));
const port = server.address().port;

// Raw paths, sent as written (no client-side normalising of the dots).
function get(path) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => done({ status: res.statusCode, type: res.headers['content-type'] || '', body }));
    });
    req.on('error', fail);
    req.end();
  });
}

const cases = [
  ['/', 200, 'text/html'],
  ['/dragrace.wasm', 200, 'application/wasm'],
  ['/manifest.webmanifest', 200, 'application/manifest+json'],
  ['/tests/e2e/store_roundtrip.script', 200, 'text/plain'],
  ['/web/test/scripts/store_read.script', 200, 'text/plain'],
  ['/no-such-file.js', 404, ''],
  ['/../../../../etc/passwd', 404, ''],
  ['/%2e%2e/%2e%2e/%2e%2e/etc/passwd', 404, ''],
  ['/tests/e2e/..%2f..%2fdev', 404, ''],
  ['/tests/e2e/../../dev', 404, ''],
  ['/%E0%A4%A', 400, ''],
];
let failed = 0;
for (const [path, status, type] of cases) {
  const r = await get(path);
  const ok = r.status === status && r.type.startsWith(type) && !r.body.includes('root:');
  if (!ok) {
    failed++;
    console.error(`FAIL ${path}: ${r.status} ${r.type}, expected ${status} ${type}`);
  }
}
// Compression and validators: the brotli copy to a browser that takes it,
// gzip to one that takes only that, the file itself otherwise; an answer's
// ETag or date asked again gets a 304 with no body; a versioned address may
// be kept for good, any other is checked each time.
function getWith(path, headers) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET', headers }, (res) => {
      let bytes = 0;
      res.on('data', (c) => (bytes += c.length));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, bytes }));
    });
    req.on('error', fail);
    req.end();
  });
}
function getBytes(path) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => done(Buffer.concat(parts)));
    });
    req.on('error', fail);
    req.end();
  });
}
const getText = async (path) => ({ body: (await getBytes(path)).toString('utf8') });
const wasmSize = statSync(join(resolve(process.argv[2] || 'build-web'), 'dragrace.wasm')).size;
const encodings = [
  // accept-encoding, content-encoding sent, body smaller than the file
  ['gzip, deflate, br', 'br', true],
  ['gzip', 'gzip', true],
  ['br;q=0, gzip', 'gzip', true],
  ['identity', undefined, false],
  ['', undefined, false],
];
let checked = 0;
for (const [accept, encoding, smaller] of encodings) {
  const r = await getWith('/dragrace.wasm?v=1', { 'accept-encoding': accept });
  checked++;
  const ok = r.status === 200 && r.headers['content-encoding'] === encoding && (r.bytes < wasmSize) === smaller &&
    Number(r.headers['content-length']) === r.bytes && /immutable/.test(r.headers['cache-control'] || '');
  if (!ok) {
    failed++;
    console.error(`FAIL accept-encoding "${accept}": ${r.status} ${r.headers['content-encoding']} ${r.bytes} B ${r.headers['cache-control']}`);
  }
}
const first = await getWith('/index.html', { 'accept-encoding': 'br' });
const validators = [
  // request headers, status expected
  [{ 'if-none-match': first.headers.etag }, 304],
  [{ 'if-none-match': `W/${first.headers.etag}` }, 304],
  [{ 'if-none-match': '"something-else"' }, 200],
  [{ 'if-modified-since': first.headers['last-modified'] }, 304],
  [{ 'if-modified-since': new Date(Date.parse(first.headers['last-modified']) - 1000).toUTCString() }, 200],
  // the ETag of the brotli copy is not the plain file's
  [{ 'if-none-match': first.headers.etag, 'accept-encoding': 'identity' }, 200],
];
if (first.headers['cache-control'] !== 'no-cache' || !first.headers.etag) {
  failed++;
  console.error(`FAIL the page: cache-control ${first.headers['cache-control']}, etag ${first.headers.etag}`);
}
for (const [headers, status] of validators) {
  const r = await getWith('/index.html', { 'accept-encoding': 'br', ...headers });
  checked++;
  if (r.status !== status || (status === 304 && r.bytes !== 0)) {
    failed++;
    console.error(`FAIL ${JSON.stringify(headers)}: ${r.status} with ${r.bytes} B, expected ${status}`);
  }
}
// The home-screen icons the manifest names: PNG pictures of the sizes it
// says; the plain ones transparent at the corner (rounded), the maskable one
// and the home-screen icon opaque to the edge (the launcher cuts its own shape).
const manifest = JSON.parse((await getText('/manifest.webmanifest')).body);
const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
for (const [sizes, purpose] of wanted) {
  checked++;
  const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose === purpose && i.type === 'image/png');
  if (!icon) {
    failed++;
    console.error(`FAIL the manifest names no ${purpose} PNG icon of ${sizes}`);
    continue;
  }
  const png = decodePng(await getBytes('/' + icon.src));
  const side = Number(sizes.split('x')[0]);
  const cornerAlpha = png.rgba[3], middle = (Math.floor(side / 2) * side + Math.floor(side / 2)) * 4;
  const ok = png.width === side && png.height === side && png.rgba[middle + 3] === 255 &&
    (purpose === 'maskable' ? cornerAlpha === 255 : cornerAlpha === 0);
  if (!ok) {
    failed++;
    console.error(`FAIL ${icon.src}: ${png.width}x${png.height}, corner alpha ${cornerAlpha}`);
  }
}
const touchIcon = decodePng(await getBytes('/apple-touch-icon.png'));
checked++;
if (touchIcon.width !== 180 || touchIcon.rgba[3] !== 255) {
  failed++;
  console.error(`FAIL apple-touch-icon.png: ${touchIcon.width} wide, corner alpha ${touchIcon.rgba[3]}`);
}
server.close();
console.log(failed ? `${failed} of ${cases.length + checked} failed` : `PASS ${cases.length} paths, ${checked} answers`);
process.exit(failed ? 1 : 0);

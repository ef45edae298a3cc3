// The static server hands out the build folder and the automation scripts,
// and nothing outside them, however the path is spelt.
//   node web/test/serve_test.mjs BUILD_DIR
import { request } from 'node:http';
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startServer } from '../serve.mjs';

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
server.close();
console.log(failed ? `${failed} of ${cases.length + checked} failed` : `PASS ${cases.length} paths, ${checked} answers`);
process.exit(failed ? 1 : 0);

// The static server hands out the build folder and the automation scripts,
// and nothing outside them, however the path is spelt.
//   node web/test/serve_test.mjs BUILD_DIR
import { request } from 'node:http';
import { resolve } from 'node:path';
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
server.close();
console.log(failed ? `${failed} of ${cases.length} failed` : `PASS ${cases.length} paths`);
process.exit(failed ? 1 : 0);

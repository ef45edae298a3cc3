// A small static server for the browser build: the build folder at /, and
// the repository's automation scripts at /tests/e2e/ and /web/test/scripts/
// (the page's ?script= reads them). Used by `./dev web serve` and the browser
// tests.
//   node web/serve.mjs BUILD_DIR [PORT] [HOST]
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(fileURLToPath(new URL('..', import.meta.url)));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8',
};

// A path inside root, or null for anything that leaves it.
function inside(root, urlPath) {
  const file = normalize(join(root, urlPath));
  return file === root || file.startsWith(root + sep) ? file : null;
}

export function startServer(buildDir, port = 0, host = '127.0.0.1') {
  const roots = [
    ['/tests/e2e/', join(repo, 'tests/e2e')],
    ['/web/test/scripts/', join(repo, 'web/test/scripts')],
    ['/', resolve(buildDir)],
  ];
  const server = createServer((req, res) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const [prefix, root] = roots.find(([p]) => urlPath.startsWith(p));
    const file = inside(root, urlPath.slice(prefix.length));
    let size = -1;
    try {
      if (file) {
        const st = statSync(file);
        if (st.isFile()) size = st.size;
      }
    } catch {}
    if (size < 0) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [buildDir = 'build-web', port = '8080', host = '0.0.0.0'] = process.argv.slice(2);
  const server = await startServer(buildDir, Number(port), host);
  const actual = server.address().port;
  console.log(`Redline is served from ${resolve(buildDir)}`);
  console.log(`  on this machine:  http://localhost:${actual}/`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  on the network:   http://${a.address}:${actual}/`);
  }
  console.log('Ctrl+C stops it.');
}

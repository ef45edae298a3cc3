// A small static server for the browser build: the build folder at /, and
// the repository's automation scripts at /tests/e2e/ and /web/test/scripts/
// (the page's ?script= reads them). Used by `./dev web serve` and the browser
// tests.
//   node web/serve.mjs BUILD_DIR [PORT] [HOST]
//
// A file with a brotli (.br) or gzip (.gz) copy beside it goes out
// compressed when the browser takes that encoding (web/tools/pack.mjs makes
// them). Every answer carries an ETag and Last-Modified, and a request that
// names the copy it holds gets a 304 with no body. A versioned address
// (?v=BUILD, which changes with every build) may be kept for a year as it is;
// anything else is checked each time.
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
  '.ttf': 'font/ttf',
  '.script': 'text/plain; charset=utf-8',
};

// A path inside root, or null for anything that leaves it.
function inside(root, urlPath) {
  const file = normalize(join(root, urlPath));
  return file === root || file.startsWith(root + sep) ? file : null;
}

function fileStat(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// The encodings the request accepts (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// The copy to send: a compressed one the browser takes, made from this very
// file (not older than it), or the file itself.
function chooseVariant(file, st, acceptEncoding) {
  const takes = accepted(acceptEncoding);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!takes.has(encoding)) continue;
    const cst = fileStat(file + suffix);
    if (cst && cst.mtimeMs >= st.mtimeMs) return { path: file + suffix, st: cst, encoding };
  }
  return { path: file, st, encoding: null };
}

// The server also keeps count of what it sent (the browser tests read
// `server.sent`: body bytes and answers since the last `server.resetCount()`),
// and a test may take over a request (`server.intercept(req, res, urlPath)`
// returning true) to answer it its own way.
export function startServer(buildDir, port = 0, host = '127.0.0.1') {
  const roots = [
    ['/tests/e2e/', join(repo, 'tests/e2e')],
    ['/web/test/scripts/', join(repo, 'web/test/scripts')],
    ['/', resolve(buildDir)],
  ];
  const server = createServer((req, res) => {
    let url, urlPath;
    try {
      url = new URL(req.url, 'http://x');
      urlPath = decodeURIComponent(url.pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    if (server.intercept && server.intercept(req, res, urlPath)) return;
    const [prefix, root] = server.roots.find(([p]) => urlPath.startsWith(p));
    const file = inside(root, urlPath.slice(prefix.length));
    const st = file && fileStat(file);
    const record = { path: urlPath + url.search, status: 0, bytes: 0, encoding: null };
    server.sent.answers.push(record);
    if (server.sent.answers.length > 1000) server.sent.answers.shift();  // a long-running server keeps the latest
    if (!st) {
      record.status = 404;
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const v = chooseVariant(file, st, req.headers['accept-encoding']);
    const etag = `"${Math.floor(v.st.mtimeMs).toString(36)}-${v.st.size.toString(36)}${v.encoding ? '-' + v.encoding : ''}"`;
    const modified = new Date(Math.floor(st.mtimeMs / 1000) * 1000);
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': url.searchParams.has('v') ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: etag,
      'Last-Modified': modified.toUTCString(),
      Vary: 'Accept-Encoding',
    };
    if (v.encoding) headers['Content-Encoding'] = v.encoding;
    const ifNoneMatch = req.headers['if-none-match'];
    const ifModifiedSince = Date.parse(req.headers['if-modified-since'] || '');
    const fresh = ifNoneMatch !== undefined
      ? ifNoneMatch.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === etag || t === '*')
      : Number.isFinite(ifModifiedSince) && modified.getTime() <= ifModifiedSince;
    if (fresh && (req.method === 'GET' || req.method === 'HEAD')) {
      record.status = 304;
      res.writeHead(304, headers).end();
      return;
    }
    record.status = 200;
    record.encoding = v.encoding;
    headers['Content-Length'] = v.st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    const stream = createReadStream(v.path);
    stream.on('data', (chunk) => {
      record.bytes += chunk.length;
      server.sent.bytes += chunk.length;
    });
    stream.on('error', () => res.destroy());
    stream.pipe(res);
  });
  server.roots = roots;
  // Another build folder at / (the browser tests' update to a new build).
  server.setBuildDir = (dir) => (roots[roots.length - 1] = ['/', resolve(dir)]);
  server.intercept = null;
  server.resetCount = () => (server.sent = { bytes: 0, answers: [] });
  server.resetCount();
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

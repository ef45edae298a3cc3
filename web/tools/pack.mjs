// Readies the browser build for serving, after the games are linked:
//   node web/tools/pack.mjs PAGE_DIR BUILD_DIR
// - the page's files and its PNG icons into the build folder;
// - a hash of everything served (the build's name): index.html asks for each
//   file as FILE?v=BUILD, the service worker keeps them in a cache of that
//   name, the manifest names its icons so; index.html also carries each big
//   file's size, which the loading bar counts against;
// - a brotli (.br) and a gzip (.gz) copy of every file that compresses, which
//   web/serve.mjs (or any server told so) sends.
// Files whose content is unchanged keep their time, so their ETag stays.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { ICONS, pngIcon } from './icons.mjs';

const [pageDir, buildDir] = process.argv.slice(2);
if (!pageDir || !buildDir) {
  console.error('usage: pack.mjs PAGE_DIR BUILD_DIR');
  process.exit(2);
}

// Stamped with the build's name on the way (the others are copied as they are).
const TEMPLATES = ['index.html', 'sw.js', 'manifest.webmanifest'];
const PAGE = ['page.js', 'page.css', 'icon.svg'];
const PLAYER = ['dragrace.js', 'dragrace.wasm', 'dragrace.data'];
const SCRIPTED = ['dragrace-scripted.js', 'dragrace-scripted.wasm', 'dragrace-scripted.data'];
// The whole fonts, fetched only for a letter the cut ones lack.
const FONTS = ['fonts/DejaVuSans.ttf', 'fonts/DejaVuSans-Bold.ttf'];
// Kept for an offline start: the page, the player's game and its icons (the
// scripted game and the whole fonts are kept once fetched).
const KEEP = ['manifest.webmanifest', ...PAGE, ...Object.keys(ICONS), ...PLAYER];

function writeIfChanged(path, bytes) {
  if (existsSync(path) && readFileSync(path).equals(bytes)) return false;
  writeFileSync(path, bytes);
  return true;
}

for (const name of PAGE) {
  const to = join(buildDir, name);
  if (!existsSync(to) || !readFileSync(to).equals(readFileSync(join(pageDir, name)))) copyFileSync(join(pageDir, name), to);
}
for (const [name, [size, maskable]] of Object.entries(ICONS)) writeIfChanged(join(buildDir, name), pngIcon(size, { maskable }));

const missing = [...PLAYER, ...SCRIPTED, ...FONTS].filter((f) => !existsSync(join(buildDir, f)));
if (missing.length) {
  console.error('pack: the build has no ' + missing.join(', '));
  process.exit(1);
}

const hash = createHash('sha256');
for (const name of [...TEMPLATES.map((t) => join(pageDir, t)), ...[...PAGE, ...Object.keys(ICONS), ...PLAYER, ...SCRIPTED, ...FONTS].map((f) => join(buildDir, f))]) {
  hash.update(name.slice(name.lastIndexOf('/') + 1));
  hash.update(readFileSync(name));
}
const build = hash.digest('hex').slice(0, 16);
const sizes = {};
for (const f of [...PLAYER, ...SCRIPTED, ...FONTS]) sizes[f] = statSync(join(buildDir, f)).size;
const info = { id: build, sizes };

for (const name of TEMPLATES) {
  const text = readFileSync(join(pageDir, name), 'utf8')
    .replaceAll('@BUILD_INFO@', JSON.stringify(info))
    .replaceAll('@KEEP@', JSON.stringify(KEEP))
    .replaceAll('@BUILD@', build);
  writeIfChanged(join(buildDir, name), Buffer.from(text));
}

// Compressed copies, made again only when the file is newer than them.
let made = 0;
for (const name of [...TEMPLATES, ...PAGE, ...PLAYER, ...SCRIPTED, ...FONTS]) {
  const path = join(buildDir, name);
  const mtime = statSync(path).mtimeMs;
  const fresh = (p) => existsSync(p) && statSync(p).mtimeMs >= mtime;
  if (fresh(path + '.br') && fresh(path + '.gz')) continue;
  const bytes = readFileSync(path);
  writeFileSync(path + '.br', brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_LGWIN]: 24,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [constants.BROTLI_PARAM_MODE]: name.endsWith('.wasm') || name.endsWith('.data') || name.endsWith('.ttf')
        ? constants.BROTLI_MODE_GENERIC : constants.BROTLI_MODE_TEXT,
    },
  }));
  writeFileSync(path + '.gz', gzipSync(bytes, { level: 9 }));
  made++;
}
const wire = PLAYER.reduce((n, f) => n + statSync(join(buildDir, f + '.br')).size, 0);
console.log(`pack: build ${build}; the player's game is ${(wire / 1048576).toFixed(2)} MB as brotli` +
  (made ? ` (${made} files compressed)` : ''));

// Cuts a TrueType font down to the characters the game draws, for the
// browser build's download: the outlines of every other glyph are dropped,
// the character map lists only the kept characters, and the glyph numbers
// stay as they were, so the metrics and kerning tables need no rewriting;
// what stb_truetype never reads goes (names, hinting, a kern table beside
// GPOS, the dropped glyphs' metrics).
//   node web/tools/subset_font.mjs IN.ttf OUT.ttf [SOURCE_DIR...]
// Kept: printable ASCII, Latin-1 and Latin Extended-A letters (names), the
// replacement character, and every other character that the C++ sources
// under SOURCE_DIR spell out, as it is or as an escape (the game's own texts).
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// Tables that stb_truetype never reads (names, hinting programs, glyph
// classes, substitutions), and those remade below.
const DROPPED = new Set(['FFTM', 'GSUB', 'MATH', 'GDEF', 'name', 'cvt ', 'fpgm', 'prep', 'gasp', 'hdmx', 'LTSH', 'VDMX',
  'post', 'loca', 'glyf', 'cmap', 'hmtx']);

export function wantedCharacters(sourceDirs) {
  const want = new Set();
  for (let c = 0x20; c <= 0x7e; c++) want.add(c);
  for (let c = 0xa0; c <= 0x17f; c++) want.add(c);
  want.add(0xfffd);
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (['.cpp', '.h'].includes(extname(name))) {
        const text = readFileSync(path, 'utf8');
        for (const ch of text) {
          const c = ch.codePointAt(0);
          if (c > 0x7e && c !== 0xfeff) want.add(c);
        }
        // Characters spelt as escapes: \u2190, \U0001F3C1, and UTF-8 bytes "\xE2\x86\x90".
        for (const m of text.matchAll(/\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})/g)) want.add(parseInt(m[1] || m[2], 16));
        for (const m of text.matchAll(/(?:\\x[0-9A-Fa-f]{2})+/g)) {
          const bytes = Buffer.from(m[0].split('\\x').slice(1).map((h) => parseInt(h, 16)));
          for (const ch of bytes.toString('utf8')) {
            const c = ch.codePointAt(0);
            if (c > 0x7e && c !== 0xfffd) want.add(c);
          }
        }
      }
    }
  };
  for (const d of sourceDirs) if (existsSync(d)) walk(d);
  return want;
}

function tables(font) {
  const count = font.readUInt16BE(4);
  const out = new Map();
  for (let i = 0; i < count; i++) {
    const at = 12 + 16 * i;
    const tag = font.toString('latin1', at, at + 4);
    const offset = font.readUInt32BE(at + 8), length = font.readUInt32BE(at + 12);
    out.set(tag, font.subarray(offset, offset + length));
  }
  return out;
}

// Character -> glyph from the Unicode subtable (format 4 or 12).
function readCmap(cmap) {
  const map = new Map();
  const count = cmap.readUInt16BE(2);
  let best = null;
  for (let i = 0; i < count; i++) {
    const platform = cmap.readUInt16BE(4 + 8 * i), encoding = cmap.readUInt16BE(6 + 8 * i);
    const offset = cmap.readUInt32BE(8 + 8 * i);
    const format = cmap.readUInt16BE(offset);
    if ((platform === 3 && (encoding === 1 || encoding === 10)) || platform === 0)
      if (!best || format === 12) best = { offset, format };
  }
  if (!best) throw new Error('no Unicode character map');
  const t = cmap.subarray(best.offset);
  if (best.format === 12) {
    const groups = t.readUInt32BE(12);
    for (let g = 0; g < groups; g++) {
      const first = t.readUInt32BE(16 + 12 * g), last = t.readUInt32BE(20 + 12 * g), glyph = t.readUInt32BE(24 + 12 * g);
      for (let c = first; c <= last; c++) map.set(c, glyph + c - first);
    }
  } else if (best.format === 4) {
    const segs = t.readUInt16BE(6) / 2;
    const ends = 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
    for (let s = 0; s < segs; s++) {
      const end = t.readUInt16BE(ends + 2 * s), start = t.readUInt16BE(starts + 2 * s);
      const delta = t.readInt16BE(deltas + 2 * s), range = t.readUInt16BE(ranges + 2 * s);
      for (let c = start; c <= end && c !== 0xffff; c++) {
        let glyph;
        if (range === 0) glyph = (c + delta) & 0xffff;
        else {
          const at = ranges + 2 * s + range + 2 * (c - start);
          glyph = t.readUInt16BE(at);
          if (glyph !== 0) glyph = (glyph + delta) & 0xffff;
        }
        if (glyph !== 0) map.set(c, glyph);
      }
    }
  } else {
    throw new Error('character map format ' + best.format + ' is not read here');
  }
  return map;
}

// The glyphs a composite glyph is made of.
function components(glyph) {
  const out = [];
  if (glyph.length < 10 || glyph.readInt16BE(0) >= 0) return out;
  let at = 10;
  for (;;) {
    const flags = glyph.readUInt16BE(at);
    out.push(glyph.readUInt16BE(at + 2));
    at += 4 + (flags & 0x1 ? 4 : 2);
    if (flags & 0x8) at += 2;
    else if (flags & 0x40) at += 4;
    else if (flags & 0x80) at += 8;
    if (!(flags & 0x20)) return out;
  }
}

// A glyph without its hinting instructions, which stb_truetype never runs:
// a simple glyph's instruction bytes go, a composite's flag asking for them
// is cleared and the instructions after its last part go.
function withoutInstructions(glyph) {
  if (glyph.length < 10) return glyph;
  const contours = glyph.readInt16BE(0);
  if (contours >= 0) {
    const lengthAt = 10 + 2 * contours;
    const length = glyph.readUInt16BE(lengthAt);
    const out = Buffer.concat([glyph.subarray(0, lengthAt + 2), glyph.subarray(lengthAt + 2 + length)]);
    out.writeUInt16BE(0, lengthAt);
    return out;
  }
  const out = Buffer.from(glyph);
  let at = 10;
  for (;;) {
    const flags = out.readUInt16BE(at);
    out.writeUInt16BE(flags & ~0x100, at);
    at += 4 + (flags & 0x1 ? 4 : 2);
    if (flags & 0x8) at += 2;
    else if (flags & 0x40) at += 4;
    else if (flags & 0x80) at += 8;
    if (!(flags & 0x20)) return out.subarray(0, at);
  }
}

function checksum(buf) {
  let sum = 0;
  for (let i = 0; i < buf.length; i += 4) {
    const word = ((buf[i] << 24) | ((buf[i + 1] || 0) << 16) | ((buf[i + 2] || 0) << 8) | (buf[i + 3] || 0)) >>> 0;
    sum = (sum + word) >>> 0;
  }
  return sum;
}

const pad4 = (buf) => (buf.length % 4 ? Buffer.concat([buf, Buffer.alloc(4 - (buf.length % 4))]) : buf);

export function subsetFont(font, characters) {
  const t = tables(font);
  const head = Buffer.from(t.get('head'));
  const longLoca = head.readInt16BE(50) === 1;
  const glyphCount = t.get('maxp').readUInt16BE(4);
  const loca = t.get('loca'), glyf = t.get('glyf');
  const glyphAt = (g) => (longLoca ? loca.readUInt32BE(4 * g) : 2 * loca.readUInt16BE(2 * g));
  const glyphBytes = (g) => glyf.subarray(glyphAt(g), glyphAt(g + 1));

  const cmap = readCmap(t.get('cmap'));
  const kept = new Map();  // character -> glyph
  for (const c of [...characters].sort((a, b) => a - b)) if (cmap.has(c)) kept.set(c, cmap.get(c));
  const glyphs = new Set([0, ...kept.values()]);
  const pending = [...glyphs];
  while (pending.length) {
    for (const part of components(glyphBytes(pending.pop())))
      if (!glyphs.has(part)) {
        glyphs.add(part);
        pending.push(part);
      }
  }

  // Outlines of the kept glyphs only; the others are empty (a glyph with no contours).
  const parts = [];
  const newLoca = Buffer.alloc(4 * (glyphCount + 1));
  let size = 0;
  for (let g = 0; g < glyphCount; g++) {
    newLoca.writeUInt32BE(size, 4 * g);
    if (!glyphs.has(g)) continue;
    const bytes = pad4(withoutInstructions(Buffer.from(glyphBytes(g))));
    parts.push(bytes);
    size += bytes.length;
  }
  newLoca.writeUInt32BE(size, 4 * glyphCount);
  head.writeInt16BE(1, 50);  // long offsets
  head.writeUInt32BE(0, 8);  // checkSumAdjustment, set below

  // One format 12 subtable: runs of characters with consecutive glyphs.
  const groups = [];
  for (const [c, g] of kept) {
    const last = groups[groups.length - 1];
    if (last && c === last[1] + 1 && g === last[2] + (c - last[0])) last[1] = c;
    else groups.push([c, c, g]);
  }
  const sub = Buffer.alloc(16 + 12 * groups.length);
  sub.writeUInt16BE(12, 0);
  sub.writeUInt32BE(sub.length, 4);
  sub.writeUInt32BE(groups.length, 12);
  groups.forEach(([first, last, g], i) => {
    sub.writeUInt32BE(first, 16 + 12 * i);
    sub.writeUInt32BE(last, 20 + 12 * i);
    sub.writeUInt32BE(g, 24 + 12 * i);
  });
  const cmapHead = Buffer.alloc(12);
  cmapHead.writeUInt16BE(1, 2);
  cmapHead.writeUInt16BE(3, 4);
  cmapHead.writeUInt16BE(10, 6);
  cmapHead.writeUInt32BE(12, 8);

  // A post table of format 3: no glyph names.
  const post = Buffer.from(t.get('post').subarray(0, 32));
  post.writeUInt32BE(0x00030000, 0);

  // The metrics of the dropped glyphs are zero (they compress to nothing);
  // the glyph numbers stay, so the kerning needs no rewriting.
  const hmtx = Buffer.from(t.get('hmtx'));
  const longMetrics = t.get('hhea').readUInt16BE(34);
  for (let g = 0; g < glyphCount; g++) {
    if (glyphs.has(g)) continue;
    if (g < longMetrics) hmtx.writeUInt32BE(0, 4 * g);
    else hmtx.writeUInt16BE(0, 4 * longMetrics + 2 * (g - longMetrics));
  }

  const out = new Map();
  for (const [tag, data] of t) if (!DROPPED.has(tag)) out.set(tag, Buffer.from(data));
  // stb_truetype kerns from GPOS where a font has one, and never reads kern then.
  if (out.has('GPOS')) out.delete('kern');
  out.set('hmtx', hmtx);
  out.set('head', head);
  out.set('loca', newLoca);
  out.set('glyf', Buffer.concat(parts));
  out.set('cmap', Buffer.concat([cmapHead, sub]));
  out.set('post', post);

  const tags = [...out.keys()].sort();
  const n = tags.length;
  const dir = Buffer.alloc(12 + 16 * n);
  dir.writeUInt32BE(0x00010000, 0);
  dir.writeUInt16BE(n, 4);
  const power = 2 ** Math.floor(Math.log2(n));
  dir.writeUInt16BE(power * 16, 6);
  dir.writeUInt16BE(Math.log2(power), 8);
  dir.writeUInt16BE(n * 16 - power * 16, 10);
  let offset = dir.length;
  const bodies = [];
  tags.forEach((tag, i) => {
    const data = out.get(tag);
    const at = 12 + 16 * i;
    dir.write(tag, at, 'latin1');
    dir.writeUInt32BE(checksum(data), at + 4);
    dir.writeUInt32BE(offset, at + 8);
    dir.writeUInt32BE(data.length, at + 12);
    const padded = pad4(data);
    bodies.push(padded);
    offset += padded.length;
  });
  const result = Buffer.concat([dir, ...bodies]);
  const headAt = dir.readUInt32BE(12 + 16 * tags.indexOf('head') + 8);
  result.writeUInt32BE((0xb1b0afba - checksum(result)) >>> 0, headAt + 8);
  return { font: result, characters: kept.size, glyphs: glyphs.size };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const [input, output, ...dirs] = process.argv.slice(2);
  if (!input || !output) {
    console.error('usage: subset_font.mjs IN.ttf OUT.ttf [SOURCE_DIR...]');
    process.exit(2);
  }
  const source = readFileSync(input);
  const r = subsetFont(source, wantedCharacters(dirs));
  mkdirSync(dirname(output), { recursive: true });
  writeFileSync(output, r.font);
  console.log(`${output}: ${r.characters} characters, ${r.glyphs} glyphs, ${r.font.length} bytes (from ${source.length})`);
}

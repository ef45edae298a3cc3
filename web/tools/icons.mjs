// The home-screen icons as PNG pictures, drawn here from the shapes of
// web/page/icon.svg (a rev dial with its needle in the red): browsers and
// phones that take no SVG icon get these.
//   pngIcon(size, { maskable }) -> Buffer
// A maskable icon fills its square edge to edge and keeps the dial inside the
// middle 80 %, the part every launcher's mask shows.
import { deflateSync } from 'node:zlib';

const BACKGROUND = [0x0d, 0x11, 0x17], TRACK = [0x2b, 0x32, 0x3b], RED = [0xff, 0x3b, 0x30], WHITE = [0xf0, 0xf3, 0xf6];

// The dial, in the SVG's 512-unit square: an arc over the top of a circle, its
// last stretch red, and the needle from the hub into the red.
const CENTRE = [256, 433.3], RADIUS = 176;
const deg = (d) => (d * Math.PI) / 180;
const TRACK_ARC = [deg(204.6), deg(335.4)], RED_ARC = [deg(292), deg(335.4)];

function arcDistance(x, y, [from, to]) {
  const dx = x - CENTRE[0], dy = y - CENTRE[1];
  let a = Math.atan2(dy, dx);
  if (a < 0) a += 2 * Math.PI;
  if (a >= from && a <= to) return Math.abs(Math.hypot(dx, dy) - RADIUS);
  const end = (t) => Math.hypot(x - (CENTRE[0] + RADIUS * Math.cos(t)), y - (CENTRE[1] + RADIUS * Math.sin(t)));
  return Math.min(end(from), end(to));
}

function segmentDistance(x, y, [ax, ay], [bx, by]) {
  const vx = bx - ax, vy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)));
  return Math.hypot(x - (ax + t * vx), y - (ay + t * vy));
}

function roundedRectInside(x, y, r) {
  const qx = Math.max(Math.abs(x - 256) - (256 - r), 0), qy = Math.max(Math.abs(y - 256) - (256 - r), 0);
  return Math.hypot(qx, qy) <= r;
}

// The colour at a point of the 512 square, or null outside the icon.
function colourAt(x, y, maskable) {
  if (!maskable && !roundedRectInside(x, y, 96)) return null;
  // The maskable icon draws the dial at 80 % about the middle.
  const [ux, uy] = maskable ? [256 + (x - 256) / 0.8, 256 + (y - 256) / 0.8 + 24] : [x, y];
  if (Math.hypot(ux - 256, uy - 360) <= 28) return WHITE;
  if (segmentDistance(ux, uy, [256, 360], [372, 250]) <= 10) return WHITE;
  if (arcDistance(ux, uy, RED_ARC) <= 18) return RED;
  if (arcDistance(ux, uy, TRACK_ARC) <= 18) return TRACK;
  return BACKGROUND;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

export function pngIcon(size, { maskable = false } = {}) {
  const SAMPLES = 3;  // per side, for smooth edges
  const rows = Buffer.alloc(size * (1 + 4 * size));
  for (let py = 0; py < size; py++) {
    const row = py * (1 + 4 * size);
    rows[row] = 0;  // no filter
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < SAMPLES; sy++)
        for (let sx = 0; sx < SAMPLES; sx++) {
          const c = colourAt(((px + (sx + 0.5) / SAMPLES) * 512) / size, ((py + (sy + 0.5) / SAMPLES) * 512) / size, maskable);
          if (!c) continue;
          sum[0] += c[0];
          sum[1] += c[1];
          sum[2] += c[2];
          sum[3] += 255;
        }
      const n = SAMPLES * SAMPLES, covered = sum[3] / 255;
      const at = row + 1 + 4 * px;
      for (let i = 0; i < 3; i++) rows[at + i] = covered ? Math.round(sum[i] / covered) : 0;
      rows[at + 3] = Math.round(sum[3] / n);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 6;  // RGBA
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// name -> [size, maskable]
export const ICONS = {
  'icon-192.png': [192, false],
  'icon-512.png': [512, false],
  'icon-maskable-512.png': [512, true],
  'apple-touch-icon.png': [180, true],  // iOS rounds the corners itself and wants no transparency
};

#!/usr/bin/env python3
"""Compares what the X screen shows (an xwd dump of the root window) with the
game's own frame (its PNG screenshot): with --fullscreen filling the screen,
the frame is the screen's size and the screen shows it at every place.
   fullscreen_compare.py SCREEN.xwd FRAME.png WIDTH HEIGHT"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    header = struct.unpack('>25I', data[:100])
    header_size, _, _, _, width, height = header[0:6]
    bits_per_pixel, bytes_per_line = header[11], header[12]
    byte_order = header[7]
    ncolors = header[19]
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    if step not in (3, 4):
        sys.exit('xwd: %d bits a pixel' % bits_per_pixel)

    def pixel(x, y):
        i = offset + y * bytes_per_line + x * step
        word = data[i:i + step] + (b'\0' if step == 3 else b'')
        v = struct.unpack('<I' if byte_order == 0 else '>I', word if byte_order == 0 else (b'\0' + word[:3] if step == 3 else word))[0]
        return ((v >> 16) & 255, (v >> 8) & 255, v & 255)
    return width, height, pixel


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    i, idat, width, height, channels = 8, b'', 0, 0, 0
    while i < len(data):
        length, kind = struct.unpack('>I4s', data[i:i + 8])
        body = data[i + 8:i + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            channels = {2: 3, 6: 4}[colour]
            assert depth == 8
        elif kind == b'IDAT':
            idat += body
        i += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        prev = line

    def pixel(x, y):
        r = rows[y]
        return tuple(r[x * channels:x * channels + 3])
    return width, height, pixel


def main():
    screen_path, frame_path, want_w, want_h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    sw, sh, screen = read_xwd(screen_path)
    fw, fh, frame = read_png(frame_path)
    if (sw, sh) != (want_w, want_h):
        sys.exit('FAIL: the screen is %dx%d, not %dx%d' % (sw, sh, want_w, want_h))
    if (fw, fh) != (sw, sh):
        sys.exit('FAIL: the game draws %dx%d on a %dx%d screen' % (fw, fh, sw, sh))
    # A grid over the whole screen, its edges and corners included.
    points = [(min(sw - 1, sw * i // 24), min(sh - 1, sh * j // 16)) for i in range(25) for j in range(17)]
    close = sum(1 for (x, y) in points
                if max(abs(a - b) for a, b in zip(screen(x, y), frame(x, y))) <= 40)
    share = close / len(points)
    print('%dx%d: the screen shows the frame at %d of %d places' % (sw, sh, close, len(points)))
    if share < 0.9:
        sys.exit('FAIL: the screen does not show the game\'s frame (offset, or not covered)')


main()

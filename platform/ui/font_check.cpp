/*
 * Walks the bytes of a TrueType file and says whether the rasteriser can read them without leaving
 * the buffer, or why it cannot. The checks run from the outside in: the directory first, then the
 * header tables that give the glyph count and the offset format, then the tables whose contents
 * depend on those numbers. Later steps read without checking again what an earlier one proved, so
 * the order matters. A failed check throws, and the entry point turns that into the returned text.
 * Nothing is copied or altered: each view points into the caller's data, which must outlive the
 * check.
 */
#include "platform/ui/font_check.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <optional>

namespace eng {

namespace {

// A byte range of the file; reads outside it fail the check.
struct Span {
  const unsigned char* p = nullptr;
  size_t size = 0;
  // Compares by subtraction so that a huge offset or length cannot wrap round: with size 100, (90,
  // 10) passes and (90, 11) fails. An empty range at the very end passes.
  bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
  // The readers take big-endian values and do no bounds check of their own, so has() must have
  // covered the bytes first. The same goes for sub().
  uint16_t u16(size_t at) const { return static_cast<uint16_t>(p[at] << 8 | p[at + 1]); }
  int16_t s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }
  Span sub(size_t at, size_t n) const { return Span{p + at, n}; }
};

// Carries the reason from whichever check failed up to fontDataProblem, which catches it.
struct Problem {
  std::string what;
};

// Looks tables up by tag. Valid only after checkDirectory has passed, since neither the records
// nor the ranges they name are checked here.
struct Tables {
  Span file;
  std::optional<Span> find(const char* tag) const {
    const uint16_t n = file.u16(4);
    for (uint16_t i = 0; i < n; ++i) {
      // A record is 16 bytes after the 12-byte header: tag, checksum at +4, offset at +8, length
      // at +12. If a tag occurs twice, the first record wins.
      const size_t rec = 12 + 16u * i;
      if (std::memcmp(file.p + rec, tag, 4) == 0) return file.sub(file.u32(rec + 8), file.u32(rec + 12));
    }
    return std::nullopt;
  }
  // For tables a font cannot do without: absence ends the check, where find() leaves the choice to
  // the caller.
  Span need(const char* tag) const {
    auto t = find(tag);
    if (!t) throw Problem{std::string("no ") + tag + " table"};
    return *t;
  }
};

void require(bool ok, const char* what) {
  if (!ok) throw Problem{what};
}

void checkDirectory(Span file) {
  require(file.has(0, 12), "shorter than a font's header");
  const uint32_t version = file.u32(0);
  require(version == 0x00010000u || version == 0x74727565u /* 'true' */, "not a TrueType font");
  const uint16_t n = file.u16(4);
  // Ten tables, for example, need 12 + 160 = 172 bytes before the first record may be read.
  require(n > 0 && file.has(12, 16u * n), "its table directory runs past the end of the file");
  for (uint16_t i = 0; i < n; ++i) {
    const size_t rec = 12 + 16u * i;
    // Offsets count from the start of the file. Proving every range here is what lets find() hand
    // out spans unchecked.
    require(file.has(file.u32(rec + 8), file.u32(rec + 12)), "a table runs past the end of the file");
  }
}

// Every mapping of a Unicode cmap subtable reads inside it and gives a glyph
// the font has (the rasteriser reads metrics by that number unchecked).
void checkCmapSubtable(Span cmap, size_t at, uint16_t glyphs) {
  require(cmap.has(at, 4), "a cmap subtable lies outside its table");
  const uint16_t format = cmap.u16(at);
  auto glyphOk = [&](uint32_t g) { require(g < glyphs, "the cmap names a glyph the font lacks"); };
  switch (format) {
    case 0: {
      const uint16_t length = cmap.u16(at + 2);
      // The length counts the 6-byte header too, and each byte after it is one glyph number.
      require(length >= 6 && cmap.has(at, length), "a cmap subtable lies outside its table");
      for (size_t c = 6; c < length; ++c) glyphOk(cmap.p[at + c]);
      return;
    }
    case 6: {
      require(cmap.has(at, 10), "a cmap subtable lies outside its table");
      // The first character code, at +6, is not looked at: it shifts which characters map but not
      // which bytes are read.
      const uint16_t count = cmap.u16(at + 8);
      require(cmap.has(at + 10, 2u * count), "a cmap subtable lies outside its table");
      for (uint16_t k = 0; k < count; ++k) glyphOk(cmap.u16(at + 10 + 2u * k));
      return;
    }
    case 4: {
      require(cmap.has(at, 14), "a cmap subtable lies outside its table");
      // A stated length that passes the end of the cmap table is clipped to it. One shorter than
      // the 14-byte header still reads inside cmap here, and is refused by the t.has() check on
      // the four arrays below.
      const Span t = cmap.sub(at, std::min<size_t>(cmap.u16(at + 2), cmap.size - at));
      const uint16_t segX2 = t.u16(6), searchRange = t.u16(8), selector = t.u16(10), shift = t.u16(12);
      require(segX2 >= 2 && segX2 % 2 == 0, "a cmap subtable has no segments");
      const uint32_t segs = segX2 / 2u;
      // The rasteriser's search follows these three numbers: they must be the
      // ones the segment count gives.
      uint32_t power = 1, log = 0;
      // Finds the largest power of two not above the segment count. Five segments give power 4 and
      // log 2, so the range is 8 and the shift 10 - 8 = 2.
      while (power * 2 <= segs) {
        power *= 2;
        ++log;
      }
      const uint32_t range = 2 * power;
      require(searchRange == range && selector == log && shift == 2 * segs - range,
              "a cmap subtable's search numbers do not match its segments");
      // Four parallel arrays of two bytes a segment, with two bytes of padding after the first.
      // Five segments put them at 14, 26, 36 and 46. The offsets come last, so checking that array
      // covers the other three.
      const size_t ends = 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, offsets = deltas + 2 * segs;
      require(t.has(offsets, 2 * segs), "a cmap subtable lies outside its table");
      for (uint32_t s = 0; s < segs; ++s) {
        const uint16_t end = t.u16(ends + 2 * s), start = t.u16(starts + 2 * s);
        const uint16_t delta = t.u16(deltas + 2 * s), offset = t.u16(offsets + 2 * s);
        if (start > end) continue;  // never matched
        // c is wider than the 16-bit end on purpose: a segment ending at 0xFFFF would otherwise
        // wrap to 0 and loop for ever.
        for (uint32_t c = start; c <= end; ++c) {
          if (offset == 0) {
            // The sum is taken modulo 65536, which is how a delta can lower a number: 65 + 65500
            // gives glyph 29.
            const uint16_t g = static_cast<uint16_t>(c + delta);
            if (g != 0) glyphOk(g);
            continue;
          }
          // A non-zero offset counts from the position of its own entry in the offsets array, not
          // from the start of the subtable.
          const size_t where = offsets + 2 * s + offset + 2 * (c - start);
          require(t.has(where, 2), "a cmap subtable's glyph list runs past it");
          glyphOk(t.u16(where));
        }
      }
      return;
    }
    case 12:
    case 13: {
      require(cmap.has(at, 16), "a cmap subtable lies outside its table");
      const uint32_t groups = cmap.u32(at + 12);
      // Dividing the room left avoids multiplying an untested 32-bit count: 40 bytes after the
      // header allow at most 3 groups.
      require(groups <= (cmap.size - at - 16) / 12, "a cmap subtable lies outside its table");
      for (uint32_t k = 0; k < groups; ++k) {
        const size_t g = at + 16 + 12u * k;
        const uint32_t first = cmap.u32(g), last = cmap.u32(g + 4), glyph = cmap.u32(g + 8);
        require(first <= last, "a cmap group runs backwards");
        glyphOk(glyph);
        // Format 12 counts glyphs up along the group, while format 13 gives the whole group one
        // glyph. With 100 glyphs and a first glyph of 90, last - first may be at most 9. The
        // subtraction cannot wrap because glyphOk has passed.
        if (format == 12) require(last - first < glyphs - glyph, "the cmap names a glyph the font lacks");
      }
      return;
    }
    // One candidate subtable of another format refuses the whole font, even when its other
    // subtables can be read.
    default: throw Problem{"its cmap is of a kind the rasteriser cannot read"};
  }
}

void checkCmap(Span cmap, uint16_t glyphs) {
  require(cmap.has(0, 4), "its cmap table is cut short");
  const uint16_t n = cmap.u16(2);
  require(cmap.has(4, 8u * n), "its cmap table is cut short");
  bool unicode = false;
  for (uint16_t i = 0; i < n; ++i) {
    const size_t rec = 4 + 8u * i;
    const uint16_t platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
    // The subtables the rasteriser picks from: Unicode, or Microsoft's BMP and full Unicode.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      // Each candidate is checked, not just the first, and the offset counts from the start of the
      // cmap table. Subtables for other platforms are passed over unread.
      checkCmapSubtable(cmap, cmap.u32(rec + 4), glyphs);
      unicode = true;
    }
  }
  require(unicode, "no Unicode cmap");
}

// One glyph's outline, inside its range of glyf; composite glyphs' parts by number.
void checkGlyph(Span g, uint16_t glyphs, std::vector<uint16_t>& parts) {
  parts.clear();
  if (g.size == 0) return;  // no outline (a space)
  require(g.has(0, 10), "a glyph is cut short");
  // Its box sizes the glyph's picture: a box turned inside out has no size.
  require(g.s16(2) <= g.s16(6) && g.s16(4) <= g.s16(8), "a glyph's box is inside out");
  // A negative count marks a composite glyph, handled after this block.
  const int16_t contours = g.s16(0);
  if (contours >= 0) {
    const size_t ends = 10;
    // The 2 extra bytes are the instruction length, which follows the contour ends and is read
    // below.
    require(g.has(ends, 2u * contours + 2), "a glyph is cut short");
    uint32_t points = 0;
    for (int c = 0; c < contours; ++c) {
      // The file stores the index of each contour's last point, so ends of 3 and 7 mean 4 and then
      // 8 points. The last one gives the glyph's total.
      const uint32_t end = g.u16(ends + 2u * c) + 1u;
      require(end >= points, "a glyph's contours run backwards");
      points = end;
    }
    size_t at = ends + 2u * contours;
    // This may step past the end of the glyph. That is harmless because has() refuses such a
    // position, even when there are no points and the flag loop never runs.
    at += 2 + g.u16(at);  // the instructions
    // The rasteriser reads a flag a point (a flag may repeat for the
    // following points; repeats past the last point are ignored), then the
    // x offsets, then the y offsets, each 0, 1 or 2 bytes by its flag.
    size_t xBytes = 0, yBytes = 0;
    for (uint32_t p = 0; p < points;) {
      require(g.has(at, 1), "a glyph is cut short");
      const unsigned char flag = g.p[at++];
      uint32_t times = 1;
      if (flag & 8) {
        require(g.has(at, 1), "a glyph is cut short");
        times += g.p[at++];
      }
      // With 10 points, 7 of them done and a repeat byte of 5, the 6 points claimed become 3, so
      // the offset bytes are not overcounted.
      times = std::min(times, points - p);
      // The first bit means a one-byte offset; without it, the second means no bytes (same
      // coordinate as before), and neither means two. A flag of 2 for three points adds 3 bytes of
      // x and 6 of y.
      xBytes += ((flag & 2) ? 1 : (flag & 16) ? 0 : 2) * size_t{times};
      yBytes += ((flag & 4) ? 1 : (flag & 32) ? 0 : 2) * size_t{times};
      p += times;
    }
    require(g.has(at, xBytes + yBytes), "a glyph's points run past it");
    return;
  }
  size_t at = 10;
  for (bool more = true; more;) {
    require(g.has(at, 4), "a glyph is cut short");
    const uint16_t flags = g.u16(at);
    const uint16_t part = g.u16(at + 2);
    // A part is its flags and glyph number, then two arguments of one or two bytes each, then an
    // optional scale of 2, 4 or 8 bytes. Flags 0x21 take 8 bytes and announce another part.
    at += 4 + ((flags & 1) ? 4 : 2);
    at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    require(g.has(0, at), "a glyph is cut short");
    // Numbers past the glyph count are left out, because the walk in checkGlyphs uses these as
    // indices into its arrays.
    if (part < glyphs) parts.push_back(part);
    more = flags & 0x20;
  }
}

void checkGlyphs(const Tables& t, uint16_t glyphs, int16_t locFormat) {
  const Span loca = t.need("loca"), glyf = t.need("glyf");
  const size_t entry = locFormat ? 4 : 2;
  // One entry more than there are glyphs: a glyph ends where the next one starts, so the last
  // needs an end too.
  require(loca.has(0, entry * (glyphs + 1u)), "its loca table is cut short");
  // The short format stores half the byte offset, so an entry of 50 means byte 100.
  auto offset = [&](uint32_t i) -> size_t { return locFormat ? loca.u32(4 * i) : 2u * loca.u16(2 * i); };
  std::vector<std::vector<uint16_t>> parts(glyphs);
  for (uint32_t i = 0; i < glyphs; ++i) {
    const size_t from = offset(i), to = offset(i + 1);
    // An entry before the last one would still be read, as a glyph of unknown length.
    require(from <= to, "its loca table runs backwards");
    if (from == to) continue;  // no outline
    require(glyf.has(from, to - from), "a glyph lies outside its table");
    checkGlyph(glyf.sub(from, to - from), glyphs, parts[i]);
  }
  // Composite glyphs are drawn by drawing their parts: no part may contain
  // the glyph itself, or the drawing never ends.
  std::vector<uint8_t> state(glyphs, 0);  // 0 unseen, 1 on the path, 2 done
  // A depth-first walk with its own stack; each entry holds a glyph and the index of its next part
  // to visit.
  std::vector<std::pair<uint16_t, size_t>> stack;
  for (uint32_t root = 0; root < glyphs; ++root) {
    if (state[root]) continue;
    stack.push_back({static_cast<uint16_t>(root), 0});
    state[root] = 1;
    while (!stack.empty()) {
      auto& [g, next] = stack.back();
      require(stack.size() <= 32, "its composite glyphs nest too deep");
      if (next < parts[g].size()) {
        // next moves on before the push below, which may reallocate the stack and leave g and next
        // dangling. Neither may be used after that push.
        const uint16_t p = parts[g][next++];
        // If 5 uses 9 and 9 uses 5, the walk from 5 meets 5 again while it is still on the path. A
        // part shared by two glyphs is already done by the second meeting, so it passes and is not
        // walked again.
        require(state[p] != 1, "a composite glyph contains itself");
        if (state[p] == 0) {
          state[p] = 1;
          stack.push_back({p, 0});
        }
      } else {
        state[g] = 2;
        stack.pop_back();
      }
    }
  }
}

void checkKern(Span kern) {
  require(kern.has(0, 4), "its kern table is cut short");
  if (kern.u16(2) < 1) return;  // no subtables: the rasteriser reads nothing more
  require(kern.has(0, 18), "its kern table is cut short");
  if (kern.u16(8) != 1) return;  // a kind the rasteriser skips
  // Pairs take 6 bytes each from byte 18. Only the first subtable is looked at.
  require(kern.has(18, 6u * kern.u16(10)), "its kern table is cut short");
}

// Returns how many coverage indices the table can give, one past the highest, which checkGpos uses
// to size the pair set offsets.
size_t checkCoverage(Span c) {
  require(c.has(0, 4), "a GPOS coverage table is cut short");
  const uint16_t count = c.u16(2);
  if (c.u16(0) == 1) {
    require(c.has(4, 2u * count), "a GPOS coverage table is cut short");
    return count;
  }
  if (c.u16(0) == 2) {
    require(c.has(4, 6u * count), "a GPOS coverage table is cut short");
    size_t most = 0;
    for (uint16_t r = 0; r < count; ++r) {
      const size_t rec = 4 + 6u * r;
      const uint16_t first = c.u16(rec), last = c.u16(rec + 2);
      // A range of glyphs 10 to 14 whose first index is 3 reaches index 7, so it counts as 8. A
      // backwards range covers nothing.
      if (last >= first) most = std::max<size_t>(most, c.u16(rec + 4) + (last - first) + 1u);
    }
    return most;
  }
  return 0;  // a kind the rasteriser skips
}

// Format 1 lists a class per glyph in 2 bytes, format 2 lists ranges of 6 bytes. Any other format
// passes with nothing more read.
void checkClassDef(Span c) {
  require(c.has(0, 2), "a GPOS class table is cut short");
  if (c.u16(0) == 1) require(c.has(0, 6) && c.has(6, 2u * c.u16(4)), "a GPOS class table is cut short");
  if (c.u16(0) == 2) require(c.has(0, 4) && c.has(4, 6u * c.u16(2)), "a GPOS class table is cut short");
}

// These subtables do not state their length, so the span runs to the end of the parent. An offset
// exactly at the end gives an empty span, which the caller's next has() refuses.
Span at(Span s, size_t offset) {
  require(s.has(offset, 0), "a GPOS offset points outside its table");
  return s.sub(offset, s.size - offset);
}

// The pair adjustments the rasteriser reads for kerning, as it reads them.
void checkGpos(Span gpos) {
  require(gpos.has(0, 10), "its GPOS table is cut short");
  // Any version but 1.0 is accepted without reading further.
  if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return;
  const Span list = at(gpos, gpos.u16(8));
  require(list.has(0, 2) && list.has(2, 2u * list.u16(0)), "its GPOS lookups are cut short");
  for (uint16_t i = 0; i < list.u16(0); ++i) {
    const Span lookup = at(list, list.u16(2 + 2u * i));
    require(lookup.has(0, 6), "a GPOS lookup is cut short");
    if (lookup.u16(0) != 2) continue;
    require(lookup.has(6, 2u * lookup.u16(4)), "a GPOS lookup is cut short");
    for (uint16_t k = 0; k < lookup.u16(4); ++k) {
      const Span table = at(lookup, lookup.u16(6 + 2u * k));
      require(table.has(0, 8), "a GPOS pair table is cut short");
      // Coverage is checked before the value kinds, so it must be sound even in a table that is
      // then skipped.
      const size_t covered = checkCoverage(at(table, table.u16(2)));
      if (table.u16(4) != 4 || table.u16(6) != 0) continue;  // value kinds the rasteriser skips
      if (table.u16(0) == 1) {
        require(table.has(8, 2), "a GPOS pair table is cut short");
        // The rasteriser reads the pair set's offset before it compares the
        // index with the count: every covered glyph needs an offset.
        const uint16_t sets = table.u16(8);
        // With 3 sets but 5 covered glyphs, 5 offsets must be present, and each must lead to a
        // whole pair set.
        require(table.has(10, 2 * std::max<size_t>(sets, covered)), "a GPOS pair table is cut short");
        for (size_t s = 0; s < std::max<size_t>(sets, covered); ++s) {
          const Span pairs = at(table, table.u16(10 + 2 * s));
          require(pairs.has(0, 2) && pairs.has(2, 4u * pairs.u16(0)), "a GPOS pair set is cut short");
        }
      } else if (table.u16(0) == 2) {
        require(table.has(0, 16), "a GPOS pair table is cut short");
        checkClassDef(at(table, table.u16(8)));
        checkClassDef(at(table, table.u16(10)));
        require(table.has(16, 2u * table.u16(12) * table.u16(14)), "a GPOS class pair table is cut short");
      }
    }
  }
}

}  // namespace

// Returns an empty string when the data passes, otherwise a phrase naming the first problem found.
// Empty data is refused by the header check before a byte is read.
std::string fontDataProblem(const std::vector<unsigned char>& data) {
  try {
    const Span file{data.data(), data.size()};
    checkDirectory(file);
    const Tables t{file};
    const Span head = t.need("head"), maxp = t.need("maxp"), hhea = t.need("hhea"), hmtx = t.need("hmtx");
    require(head.has(0, 54), "its head table is cut short");
    const uint16_t unitsPerEm = head.u16(18);
    require(unitsPerEm >= 16 && unitsPerEm <= 16384, "its em size is out of range");
    const int16_t locFormat = head.s16(50);
    require(locFormat == 0 || locFormat == 1, "its loca format is unknown");
    require(maxp.has(0, 6), "its maxp table is cut short");
    // This count bounds the glyph numbers in all the checks below, so it has to be known before
    // them.
    const uint16_t glyphs = maxp.u16(4);
    require(glyphs > 0, "it has no glyphs");
    require(hhea.has(0, 36), "its hhea table is cut short");
    const uint16_t longMetrics = hhea.u16(34);
    require(longMetrics > 0 && longMetrics <= glyphs, "its horizontal metrics are miscounted");
    // The first longMetrics glyphs have 4 bytes each and the rest only 2: 100 glyphs with 90 long
    // entries need 360 + 20 = 380 bytes.
    require(hmtx.has(0, 4u * longMetrics + 2u * (glyphs - longMetrics)), "its hmtx table is cut short");
    checkCmap(t.need("cmap"), glyphs);
    checkGlyphs(t, glyphs, locFormat);
    // Kerning comes from GPOS when the font has it, else from kern.
    if (auto gpos = t.find("GPOS")) checkGpos(*gpos);
    else if (auto kern = t.find("kern")) checkKern(*kern);
    return "";
  } catch (const Problem& p) {
    return p.what;
  }
}

}  // namespace eng

// The frame record's memory columns: each frame's resident memory and the
// peak so far, in kB, so that the journey benchmark can tell in which frame
// and scene the process reached its peak. A frame that holds 48 MB at its end,
// a frame after they went back, and a frame that held 64 MB only for a moment
// within itself must read that way, the peak keeping the most.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/frame_times.h"
#include "platform/core/engine.h"

namespace {

struct Line {
  long frame = 0;
  std::string scene;
  double ms = 0, cpuMs = 0;
  long residentKb = 0, peakKb = 0;
};

std::vector<Line> readLines(const std::string& path) {
  std::vector<Line> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::vector<std::string> cols;
    std::istringstream l(text);
    for (std::string col; std::getline(l, col, '\t');) cols.push_back(col);
    EXPECT_EQ(cols.size(), 6u) << text;
    if (cols.size() != 6) continue;
    Line f;
    f.frame = std::stol(cols[0]);
    f.scene = cols[1];
    f.ms = std::stod(cols[2]);
    f.cpuMs = std::stod(cols[3]);
    f.residentKb = std::stol(cols[4]);
    f.peakKb = std::stol(cols[5]);
    lines.push_back(f);
  }
  return lines;
}

TEST(FrameTimes, EachFrameGivesItsResidentMemoryAndThePeakSoFar) {
  const std::string path = ::testing::TempDir() + "frame_times_test.frames";
  constexpr size_t kBytes = 48u << 20, kMomentBytes = 64u << 20;
  {
    eng::Engine engine;
    eng::FrameTimes times(path);
    times.start();
    times.frameDone(engine);
    void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 1, kBytes);
    times.frameDone(engine);
    munmap(block, kBytes);
    times.frameDone(engine);
    void* moment = mmap(nullptr, kMomentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(moment, MAP_FAILED);
    std::memset(moment, 1, kMomentBytes);
    munmap(moment, kMomentBytes);
    times.frameDone(engine);
    ASSERT_TRUE(times.write());
  }
  const std::vector<Line> lines = readLines(path);
  std::remove(path.c_str());
  ASSERT_EQ(lines.size(), 4u);
  const long blockKb = static_cast<long>(kBytes / 1024);
  struct Expected {
    const char* when;
    long minKb, maxKb;  // resident, from the first frame's figure
  };
  const Expected table[] = {
      {"with the block", blockKb - 1024, blockKb + 8192},
      {"after it went", -8192, 8192},
      {"after the moment's block", -8192, 8192},
  };
  for (size_t i = 0; i < 3; ++i) {
    const Line& l = lines[i + 1];
    const long grew = l.residentKb - lines[0].residentKb;
    EXPECT_GE(grew, table[i].minKb) << table[i].when;
    EXPECT_LE(grew, table[i].maxKb) << table[i].when;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_GE(lines[i].peakKb, lines[i].residentKb) << "frame " << i;
    if (i > 0) EXPECT_GE(lines[i].peakKb, lines[i - 1].peakKb) << "a peak never falls, frame " << i;
  }
  EXPECT_GE(lines[2].peakKb, lines[1].residentKb) << "the peak keeps the block's frame";
  EXPECT_GE(lines[3].peakKb - lines[0].residentKb, static_cast<long>(kMomentBytes / 1024) - 1024)
      << "the peak holds what a frame held only for a moment";
}

}  // namespace

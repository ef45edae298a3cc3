// Writes every synthesised clip to DIR as a 16-bit WAV file and prints its
// length, peak, loudness and (for loops) the step across the seam, so a
// sound can be checked by its numbers as well as by ear.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "scripts/state/roster.h"

namespace {

void put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool writeWav(const std::filesystem::path& path, const eng::AudioClip& clip) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  uint32_t bytes = static_cast<uint32_t>(clip.samples().size() * 2);
  uint16_t channels = static_cast<uint16_t>(clip.channels());
  f.write("RIFF", 4);
  put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, channels);
  put32(f, static_cast<uint32_t>(clip.sampleRate()));
  put32(f, static_cast<uint32_t>(clip.sampleRate()) * channels * 2);
  put16(f, static_cast<uint16_t>(channels * 2));
  put16(f, 16);
  f.write("data", 4);
  put32(f, bytes);
  f.write(reinterpret_cast<const char*>(clip.samples().data()), bytes);
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Entry {
    std::string file;
    std::function<eng::AudioClipPtr()> make;
    bool loops;
  };
  std::vector<Entry> entries = {
      {"click", sounds::click, false},         {"swipe", sounds::swipe, false},
      {"coins", sounds::coins, false},         {"countdownBeep", sounds::countdownBeep, false},
      {"startTone", sounds::startTone, false}, {"countdown", sounds::countdown, false},
      {"gearChange", sounds::gearChange, false}, {"shiftPerfect", sounds::shiftPerfect, false},
      {"shiftEarly", sounds::shiftEarly, false}, {"shiftLate", sounds::shiftLate, false}, {"boost", sounds::boost, false},
      {"tyreScreech", sounds::tyreScreech, true}, {"menuMusic", sounds::menuMusic, true},
  };
  for (const roster::Car& car : roster::kCars)
    entries.push_back({"engine_" + std::string(car.key), [&car] { return sounds::engineLoop(car.key, car.voice); }, true});

  std::printf("%-14s %7s %3s %6s %6s %7s %8s\n", "clip", "seconds", "ch", "peak", "rms", "seam", "made in");
  int failures = 0;
  for (const auto& e : entries) {
    auto t0 = std::chrono::steady_clock::now();
    eng::AudioClipPtr clip = e.make();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const auto& s = clip->samples();
    double peak = 0, sum = 0;
    for (int16_t v : s) {
      peak = std::max(peak, std::fabs(v / 32768.0));
      sum += (v / 32768.0) * (v / 32768.0);
    }
    int ch = clip->channels();
    // The jump from the last frame back to the first, on the first channel.
    double seam = e.loops ? std::fabs(s[s.size() - ch] - s[0]) / 32768.0 : 0.0;
    std::printf("%-14s %7.2f %3d %6.3f %6.3f %7.4f %6.1fms\n", e.file.c_str(), clip->length(), ch, peak,
                std::sqrt(sum / s.size()), seam, ms);
    if (!writeWav(dir / (e.file + ".wav"), *clip)) {
      std::fprintf(stderr, "could not write %s\n", (dir / (e.file + ".wav")).c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}

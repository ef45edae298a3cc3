// Races back to back in one process, the way a long evening of play goes:
// levels 1 to 10 in turn, the menu, both garages and the level select every
// fifth race, a two-player race every seventh. Every race must end, the run
// must end cleanly (under the sanitizers: with no report), the resident
// memory after the last race must be within 5 % of what it was after the
// twentieth, and the first ten races must not hold much more than the first
// did, since a level left frees what was its own. The heap settles over the
// first twenty (every level, two visits of each front-end screen, whose
// pictures are painted again each time): measured from the tenth, runs of 20
// to 200 races read 4 to 10 % growth; from the twentieth, 2.4 % over 200.
//
// `./dev test` runs a short soak; `./dev soak` runs 200 races
// (DRAGRACE_SOAK_RACES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/reliability/game_process.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr int kSettled = 20;  // races before the resident memory is the baseline

int races() {
  const char* env = std::getenv("DRAGRACE_SOAK_RACES");
  return env && std::atoi(env) >= kSettled ? std::atoi(env) : 2 * kSettled;
}

// Whether this build runs under the address sanitizer, whose quarantine keeps
// freed memory resident by design: there the memory figures are printed only.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

std::string soakScript(int n) {
  // The strongest car of the roster, so that no level stops for the
  // car-strength warning; a race ends frozen on its result either way.
  std::string s = "pref set PP int 1\npref set currentcar int 9\npref set p2car int 1\n";
  int level = 0;
  for (int race = 1; race <= n; ++race) {
    if (race % 7 == 0) {
      s += "load level11\nframes 1\nclick path:Canvas/Skip\nuntil AutoRace.st == true within 8\n"
           "bot shift perfect 1\nbot shift perfect 2\nuntil GameMngermul.mc == true within 60\n";
    } else {
      level = level % 10 + 1;
      s += "load level" + std::to_string(level) +
           "\nbot shift perfect\nbot drift on\nuntil timescale == 0 within 90\n";
    }
    s += "set timescale 1\nprint memory.rss\n";
    if (race % 5 == 0) s += "load menu\nframes 30\nload store\nframes 30\nkey right\nframes 80\nload storemul\nframes 30\n"
                          "load levels\nframes 30\n";
  }
  return s;
}

TEST(Soak, RacesBackToBackHoldTheirMemory) {
  const int n = races();
  std::string dir = (fs::temp_directory_path() / ("dragrace-soak-" + std::to_string(getpid()))).string();
  fs::remove_all(dir);
  fs::create_directory(dir);
  GameResult r = runGame({dir + "/prefs.sqlite3", soakScript(n)});
  fs::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.err.substr(0, 4000);
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err.substr(0, 4000);  // UBSan
  EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err.substr(0, 4000);

  std::vector<long> rss;
  std::regex line("memory\\.rss = ([0-9]+)");
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it)
    rss.push_back(std::stol((*it)[1]));
  ASSERT_EQ(static_cast<int>(rss.size()), n) << "a race did not end";
  ASSERT_GT(rss[9], 0) << "no resident memory figure";
  const double tenth = static_cast<double>(rss[9]), settled = static_cast<double>(rss[kSettled - 1]),
               last = static_cast<double>(rss.back());
  std::cout << "[  FIGURES ] soak of " << n << " races: resident " << rss[0] / 1024 << " MB after the first, "
            << rss[9] / 1024 << " MB after the tenth, " << rss[kSettled - 1] / 1024 << " MB after the twentieth, "
            << rss.back() / 1024 << " MB after the last (" << (last / settled - 1.0) * 100.0 << " %)"
            << (kSanitized ? ", under the address sanitizer" : "") << "\n";
  if (!kSanitized) {
    EXPECT_LE(last, settled * 1.05) << "resident memory grew over the soak";
    // Nine levels and a two-player race into the run, a level left holds
    // nothing: keeping every level's meshes made this 2.5 times the first.
    // The first race's figure swings with what else the machine runs (1.6
    // times was seen with eight copies at once), so the bound sits between.
    EXPECT_LE(tenth, static_cast<double>(rss[0]) * 2.0) << "the levels left behind keep their memory";
  }
}

}  // namespace
}  // namespace reliability

// The game killed (SIGKILL) at random moments while it races and writes its
// store: every write it acknowledged is in the store afterwards, and no store
// is ever found damaged and moved aside.
//
// Each workload is a script for one run and a check of one round. A new kind
// of write (a garage purchase, the daily reward claim) is one more row in
// kWorkloads: a script that prints the store's value after each write it
// makes (a script prints only once the write has returned, so a printed value
// is an acknowledged one) and a check of the store against what was printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <thread>

#include "tests/reliability/game_process.h"
#include "tests/reliability/store_reader.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// The last value printed as "pref:KEY = N", if any.
std::optional<long long> lastPrinted(const std::string& out, const std::string& key) {
  std::regex line("pref:" + key + " = (-?[0-9]+)");
  std::optional<long long> last;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) last = std::stoll((*it)[1]);
  return last;
}

int countPrinted(const std::string& out) {
  int n = 0;
  for (size_t at = out.find("pref:"); at != std::string::npos; at = out.find("pref:", at + 1)) ++n;
  return n;
}

struct Round {
  int index;
  GameResult result;
  std::map<std::string, std::string> before, after;
  int get(const std::map<std::string, std::string>& s, const std::string& key, int def) const {
    auto it = s.find(key);
    return it == s.end() ? def : std::stoi(it->second);
  }
};

struct Workload {
  const char* name;
  std::function<std::string(int round)> script;
  // "" when the round kept every acknowledged write, else what was lost.
  std::function<std::string(const Round&)> check;
};

// A run of plain writes: "writes" counts up through the run, one commit each.
const Workload kWrites{
    "store writes",
    [](int round) {
      std::string s = "pref set round int " + std::to_string(round) + "\nprint pref:round\n";
      for (int i = 1; i <= 60; ++i)
        s += "pref set writes int " + std::to_string(round * 1000 + i) + "\nprint pref:writes\n";
      return s;
    },
    [](const Round& r) -> std::string {
      int stored = r.get(r.after, "writes", -1);
      int previous = r.get(r.before, "writes", -1);
      auto acked = lastPrinted(r.result.out, "writes");
      // The last write may have landed without being printed: one more is fine.
      bool ok = acked ? (stored == *acked || stored == *acked + 1)
                      : (stored == previous || stored == r.index * 1000 + 1);
      if (!ok)
        return "writes is " + std::to_string(stored) + ", acknowledged " + (acked ? std::to_string(*acked) : "none") +
               ", before the round " + std::to_string(previous);
      if (lastPrinted(r.result.out, "round") && r.get(r.after, "round", -1) != r.index) return "round was lost";
      return "";
    }};

// A won level1 race: the reward lands in "cash", then one more write.
const Workload kRaces{
    "level1 races",
    [](int round) {
      return "pref set round int " + std::to_string(round) +
             "\nprint pref:round\nload level1\nbot shift perfect\nbot drift on\nuntil GameMnger.mc == true within 60\n"
             "print pref:cash\npref set after int " +
             std::to_string(round) + "\nprint pref:after\n";
    },
    [](const Round& r) -> std::string {
      int before = r.get(r.before, "cash", 0), after = r.get(r.after, "cash", 0);
      auto acked = lastPrinted(r.result.out, "cash");
      if (acked && (*acked != before + 8000 || after != *acked))
        return "cash acknowledged " + std::to_string(*acked) + " from " + std::to_string(before) + ", stored " +
               std::to_string(after);
      if (!acked && after != before && after != before + 8000)
        return "cash went from " + std::to_string(before) + " to " + std::to_string(after);
      if (lastPrinted(r.result.out, "after") && r.get(r.after, "after", -1) != r.index) return "after was lost";
      if (after != before && r.get(r.after, "unlockedlevel", 0) != 2 && lastPrinted(r.result.out, "after"))
        return "the unlocked level was lost";
      return "";
    }};

// The day of round r, from 2027-01-01: each round's claim is two days after the
// last one, so the reward is always ready.
std::string dayOf(int round) {
  using namespace std::chrono;
  const year_month_day d{sys_days{year{2027} / January / 1} + days{2 * round}};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT10:00:00", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// A daily reward claimed on the menu: the claim time, then 1.4 s later the
// 100 on "Currency", then one more write.
const Workload kDailyReward{
    "daily reward claims",
    [](int round) {
      const std::string r = std::to_string(round);
      return "pref set PP int 1\npref set round int " + r + "\nprint pref:round\nclock set " + dayOf(round) +
             "\nframes 2\nexpect scene == menu\nexpect path:Canvas/Menu/DailyReward.interactable == true\n"
             "click path:Canvas/Menu/DailyReward\nprint pref:LastTimeOpen\nseconds 1.5\nprint pref:Currency\n"
             "pref set after int " + r + "\nprint pref:after\n";
    },
    [](const Round& r) -> std::string {
      const int before = r.get(r.before, "Currency", 0), after = r.get(r.after, "Currency", 0);
      auto acked = lastPrinted(r.result.out, "Currency");
      if (acked && (*acked != before + 100 || after != *acked))
        return "Currency acknowledged " + std::to_string(*acked) + " from " + std::to_string(before) + ", stored " +
               std::to_string(after);
      if (!acked && after != before && after != before + 100)
        return "Currency went from " + std::to_string(before) + " to " + std::to_string(after);
      auto claimed = lastPrinted(r.result.out, "LastTimeOpen");
      auto stored = r.after.find("LastTimeOpen");
      if (claimed && (stored == r.after.end() || stored->second != std::to_string(*claimed)))
        return "the claim time " + std::to_string(*claimed) + " was lost";
      if (lastPrinted(r.result.out, "after") && r.get(r.after, "after", -1) != r.index) return "after was lost";
      return "";
    }};

// A purchase in the garage: the second car (25000) bought from 100000, the
// owned key, the chosen car and the balance after it, then one more write.
// A round that was killed before it printed must have bought all or nothing.
const Workload kPurchases{
    "garage purchases",
    [](int round) {
      const std::string r = std::to_string(round);
      return "pref set round int " + r + "\nprint pref:round\npref set skyline int 0\npref set currentcar int 0\n"
             "pref set cash int 100000\nprint pref:cash\nload store\nframes 1\nkey right\nframes 1\nseconds 1.1\n"
             "expect Store.i == 1\nkey return\nframes 1\nprint pref:skyline\nprint pref:currentcar\nprint pref:cash\n"
             "pref set after int " + r + "\nprint pref:after\n";
    },
    [](const Round& r) -> std::string {
      const int owned = r.get(r.after, "skyline", 0), cash = r.get(r.after, "cash", 0),
                car = r.get(r.after, "currentcar", 0);
      auto ackedOwned = lastPrinted(r.result.out, "skyline");
      const bool bought = owned == 1 && car == 1 && cash == 75000;
      const bool untouched = owned == 0 && cash == 100000;
      if (ackedOwned && !bought)
        return "the purchase was acknowledged, stored skyline " + std::to_string(owned) + " currentcar " +
               std::to_string(car) + " cash " + std::to_string(cash);
      // Before the setup was acknowledged the last round's values may stand.
      if (!ackedOwned && lastPrinted(r.result.out, "cash") && !bought && !untouched)
        return "half a purchase: skyline " + std::to_string(owned) + " currentcar " + std::to_string(car) + " cash " +
               std::to_string(cash);
      if (lastPrinted(r.result.out, "after") && r.get(r.after, "after", -1) != r.index) return "after was lost";
      return "";
    }};

int rounds() {
  const char* env = std::getenv("DRAGRACE_KILL_ROUNDS");  // more for a long soak by hand
  return env && std::atoi(env) > 0 ? std::atoi(env) : 16;
}

void runKills(const Workload& w) {
  std::string dir = (fs::temp_directory_path() / ("dragrace-kill-" + std::to_string(getpid()))).string();
  fs::remove_all(dir);
  fs::create_directory(dir);
  std::string store = dir + "/prefs.sqlite3";
  std::mt19937 rng(20261223);
  // Round 0 runs to its end and sets the spans the kills fall in, so that
  // they spread however busy the machine is: odd rounds anywhere in the run
  // (start-up, level loading, the writes), even rounds only once the script
  // has begun writing.
  int spanMs = 0, firstOutputMs = 0;
  int kills = 0, finished = 0, acknowledged = 0, lost = 0;
  auto msSince = [](std::chrono::steady_clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
  };
  for (int i = 0; i <= rounds(); ++i) {
    Round r{i, {}, readStore(store).value_or(std::map<std::string, std::string>{}), {}};
    {
      auto start = std::chrono::steady_clock::now();
      GameProcess game({store, w.script(i)});
      if (i == 0) {
        while (game.outputSoFar().empty() && msSince(start) < 10000)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        firstOutputMs = msSince(start);
      } else {
        int from = i % 2 ? 0 : firstOutputMs;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(from, std::max(from, spanMs))(rng)));
        game.kill();  // a run that already ended is only reaped
      }
      r.result = game.wait();
      if (i == 0) {
        spanMs = msSince(start);
        ASSERT_EQ(r.result.status, 0) << w.name << ": the unkilled run failed: " << r.result.err;
      }
    }
    r.result.signal == SIGKILL ? ++kills : ++finished;
    acknowledged += countPrinted(r.result.out);
    EXPECT_TRUE(setAsideFiles(dir).empty()) << w.name << " round " << i << ": a store was moved aside";
    auto after = readStore(store);
    // Killed before the store was first made: nothing to keep yet.
    if (!after && r.before.empty() && !lastPrinted(r.result.out, "round")) after.emplace();
    if (!after) {
      ADD_FAILURE() << w.name << " round " << i << ": the store cannot be read";
      ++lost;
      break;
    }
    r.after = *after;
    if (r.result.signal != SIGKILL) {
      EXPECT_EQ(r.result.status, 0) << r.result.err;
    }
    EXPECT_EQ(r.result.err.find("preferences:"), std::string::npos) << w.name << " round " << i << ": " << r.result.err;
    std::string problem = w.check(r);
    if (!problem.empty()) {
      ++lost;
      ADD_FAILURE() << w.name << " round " << i << " (killed after " << r.result.out.size() << " bytes of output): "
                    << problem;
    }
  }
  std::cout << "[  FIGURES ] " << w.name << ": " << kills << " kills, " << finished << " runs ended on their own, "
            << acknowledged << " acknowledged values, " << lost << " lost (kills spread over " << spanMs << " ms, writing from " << firstOutputMs << " ms)\n";
  EXPECT_GT(kills, 0) << "every run ended before its kill: the kills prove nothing";
  fs::remove_all(dir);
}

TEST(KillSafety, StoreWrites) { runKills(kWrites); }
TEST(KillSafety, Races) { runKills(kRaces); }
TEST(KillSafety, DailyRewardClaims) { runKills(kDailyReward); }
TEST(KillSafety, GaragePurchases) { runKills(kPurchases); }

}  // namespace
}  // namespace reliability

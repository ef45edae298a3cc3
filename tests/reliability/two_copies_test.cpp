// Two copies of the game started on one store: one holds it for its whole
// run; the other waits for it briefly, then is refused with a clear line.
// Nothing is ever called damaged, run on memory only, or lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tests/reliability/game_process.h"
#include "tests/reliability/store_reader.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

const char* kRefusal = "another copy of the game is using";

struct Scratch {
  std::string dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "dragrace-copies-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Scratch() { fs::remove_all(dir); }
  std::string store() const { return dir + "/prefs.sqlite3"; }
};

// A copy either ran its script to the end, or was refused before it began.
void expectRanOrWasRefused(const GameResult& r, const std::string& what) {
  EXPECT_EQ(r.signal, 0) << what;
  EXPECT_TRUE(r.status == 0 || r.status == 2) << what << ": " << r.err;
  if (r.status == 2) {
    EXPECT_NE(r.err.find(kRefusal), std::string::npos) << what << ": " << r.err;
  }
  EXPECT_EQ(r.err.find("damaged"), std::string::npos) << what << ": " << r.err;
  EXPECT_EQ(r.err.find("memory only"), std::string::npos) << what << ": " << r.err;
}

TEST(TwoCopies, StartedTogetherOnAStoreThatDoesNotExistYet) {
  constexpr int kTrials = 8;
  for (int t = 0; t < kTrials; ++t) {
    Scratch s;
    GameResult a, b;
    {
      GameProcess first({s.store(), "pref set a int 1\nprint pref:a\nframes 5\n"});
      GameProcess second({s.store(), "pref set b int 1\nprint pref:b\nframes 5\n"});
      a = first.wait();
      b = second.wait();
    }
    std::string trial = "trial " + std::to_string(t);
    expectRanOrWasRefused(a, trial + " first");
    expectRanOrWasRefused(b, trial + " second");
    EXPECT_TRUE(setAsideFiles(s.dir).empty()) << trial;
    auto rows = readStore(s.store());
    ASSERT_TRUE(rows) << trial;
    EXPECT_EQ(rows->count("a"), a.status == 0 ? 1u : 0u) << trial;
    EXPECT_EQ(rows->count("b"), b.status == 0 ? 1u : 0u) << trial;
  }
}

// Both copies win level1 (+8000 each) from 1000: every win that a copy
// played is in the store.
TEST(TwoCopies, BothWinARaceAndNeitherRewardIsLost) {
  Scratch s;
  ASSERT_EQ(runGame({s.store(), "pref set cash int 1000\n"}).status, 0);
  const std::string race =
      "load level1\nbot shift perfect\nbot drift on\nuntil GameMnger.mc == true within 60\nprint pref:cash\n";
  GameResult a, b;
  {
    GameProcess first({s.store(), race});
    GameProcess second({s.store(), race});
    a = first.wait();
    b = second.wait();
  }
  expectRanOrWasRefused(a, "first");
  expectRanOrWasRefused(b, "second");
  int played = (a.status == 0) + (b.status == 0);
  EXPECT_GE(played, 1);
  EXPECT_EQ(storedInt(s.store(), "cash", -1), 1000 + 8000 * played) << a.out << b.out;
}

TEST(TwoCopies, ACopyIsRefusedWhileAnotherHoldsTheStore) {
  Scratch s;
  eng::Log::setQuiet(true);
  eng::Prefs holder(s.store());  // this process plays the first copy
  holder.setInt("cash", 1000);
  std::string before = fileBytes(s.store()), journal = fileBytes(s.store() + "-wal");
  GameResult r = runGame({s.store(), "pref set cash int 5\n"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(kRefusal), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(s.store()), std::string::npos) << "the line names the store: " << r.err;
  EXPECT_TRUE(fileBytes(s.store()) == before) << "the store was changed";
  EXPECT_TRUE(fileBytes(s.store() + "-wal") == journal) << "the journal was changed";
  EXPECT_EQ(holder.getInt("cash"), 1000);
  holder.setInt("cash", 2000);
  EXPECT_TRUE(holder.persistent());
}

}  // namespace
}  // namespace reliability

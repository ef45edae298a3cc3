// The store's file on a bad day: damaged, unwritable, or failing mid-run.
// The game must keep going with one clear line and lose nothing it can keep.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/tests/temp_dir.h"

namespace eng {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;
namespace fs = std::filesystem;

// These cases log on purpose; the lines are checked through LogCapture.
class QuietLog : public ::testing::Environment {
  void SetUp() override { Log::setQuiet(true); }
  void TearDown() override { Log::setQuiet(false); }
};
[[maybe_unused]] auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// A saved store with enough rows to span several pages.
void saveStore(const std::string& path, int keys = 300) {
  Prefs p(path);
  p.setInt("cash", 8000);
  for (int i = 0; i < keys; ++i) p.setString("filler" + std::to_string(i), std::string(40, 'x'));
}

void foreignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::vector<fs::path> setAsideFiles(const TempDir& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().extension() != ".sqlite3-wal")
      out.push_back(e.path());
  return out;
}

TEST(PrefsDamaged, IsSetAsideWithOneLineAndTheStoreStartsAfresh) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"garbage bytes", [](const std::string& p) { writeFile(p, std::string(5000, '\xAB')); }},
      {"a short text file", [](const std::string& p) { writeFile(p, "cash=8000\n"); }},
      {"a store cut in half",
       [](const std::string& p) {
         saveStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"a store overwritten in the middle",
       [](const std::string& p) {
         saveStore(p);
         std::string bytes = readFile(p);
         for (size_t i = 4096; i < bytes.size() && i < 3 * 4096; ++i) bytes[i] = '\xFF';
         writeFile(p, bytes);
       }},
      {"another program's database", foreignDatabase},
      // Found by the store fuzz: every page reads, but the rows are out of key
      // order, so a write would land beside the old row and the old value
      // would still be read back after the write was acknowledged.
      {"a store with rows out of key order",
       [](const std::string& p) { writeFile(p, readFile(PREFS_TEST_DATA "/rows_out_of_key_order.sqlite3")); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir / "prefs.sqlite3";
    c.make(path);
    std::string original = readFile(path);
    {
      LogCapture log;
      Prefs p(path);
      ASSERT_EQ(log.lines().size(), 1u) << c.what;
      const std::string& line = log.lines()[0];
      auto aside = setAsideFiles(dir);
      ASSERT_EQ(aside.size(), 1u) << c.what << ": " << line;
      EXPECT_NE(line.find("damaged"), std::string::npos) << line;
      EXPECT_NE(line.find(aside[0].string()), std::string::npos) << c.what << ": " << line;
      EXPECT_EQ(readFile(aside[0]), original) << c.what;
      std::string stamp = aside[0].filename().string().substr(std::string("prefs.sqlite3.damaged-").size());
      EXPECT_EQ(stamp.size(), std::string("20261223-041500").size()) << stamp;

      EXPECT_TRUE(p.persistent()) << c.what;
      EXPECT_FALSE(p.hasKey("cash")) << c.what;
      p.setInt("cash", 5);
    }
    LogCapture log;
    Prefs again(path);
    EXPECT_EQ(again.getInt("cash"), 5) << c.what;
    EXPECT_TRUE(log.lines().empty()) << c.what;
  }
}

TEST(PrefsDamaged, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite3";
  writeFile(path, "first");
  { Prefs p(path); }
  writeFile(path, "second");
  { Prefs p(path); }
  auto aside = setAsideFiles(dir);
  ASSERT_EQ(aside.size(), 2u);
  std::string a = readFile(aside[0]), b = readFile(aside[1]);
  EXPECT_TRUE((a == "first" && b == "second") || (a == "second" && b == "first")) << a << " " << b;
}

// Checks that a store which cannot be written keeps working on memory.
void expectKeepsValuesInMemory(Prefs& p, LogCapture& log, const std::string& what) {
  EXPECT_FALSE(p.persistent()) << what;
  for (int i = 1; i <= 3; ++i) {
    p.setInt("cash", i * 1000);
    p.setString("p1", "name" + std::to_string(i));
  }
  EXPECT_EQ(p.getInt("cash"), 3000) << what;
  EXPECT_EQ(p.getString("p1"), "name3") << what;
  ASSERT_EQ(log.lines().size(), 1u) << what;
  EXPECT_NE(log.lines()[0].find(p.path()), std::string::npos) << log.lines()[0];
}

TEST(PrefsUnwritable, KeepsValuesInMemoryWithOneLine) {
  struct Case {
    const char* what;
    bool needsNonRoot;  // checked as an ordinary user
    std::function<std::string(const TempDir&)> make;  // returns the store's path
    int savedCash;      // what the store must still read (0: nothing readable)
  } cases[] = {
      {"parent is a regular file", false,
       [](const TempDir& d) {
         writeFile(d / "file", "x");
         return d / "file/prefs.sqlite3";
       },
       0},
      {"inside /proc", false, [](const TempDir&) { return std::string("/proc/dragrace-prefs-test/p.sqlite3"); }, 0},
      {"read-only directory", true,
       [](const TempDir& d) {
         fs::create_directory(d / "ro");
         saveStore(d / "ro/prefs.sqlite3", 1);
         chmod((d / "ro").c_str(), 0500);
         return d / "ro/prefs.sqlite3";
       },
       8000},
      {"read-only file", true,
       [](const TempDir& d) {
         saveStore(d / "prefs.sqlite3", 1);
         chmod((d / "prefs.sqlite3").c_str(), 0400);
         return d / "prefs.sqlite3";
       },
       8000},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = c.make(dir);
    if (c.needsNonRoot) {
      // Permission bits do not stop root: these rows run as an ordinary user.
      std::string failed = testing::asOrdinaryUser(dir, [&]() -> std::string {
        LogCapture log;
        Prefs p(path);
        int cash = p.getInt("cash");
        for (int i = 1; i <= 3; ++i) p.setInt("cash", i * 1000);
        std::string why;
        if (cash != c.savedCash) why += "started with cash " + std::to_string(cash) + "; ";
        if (p.persistent()) why += "claims to be writable; ";
        if (p.getInt("cash") != 3000) why += "lost a value held in memory; ";
        if (log.lines().size() != 1 || log.lines()[0].find(path) == std::string::npos)
          why += "expected one line naming the file, got " + std::to_string(log.lines().size());
        return why;
      });
      EXPECT_EQ(failed, "") << c.what;
      continue;
    }
    LogCapture log;
    Prefs p(path);
    EXPECT_EQ(p.getInt("cash"), c.savedCash) << c.what;
    expectKeepsValuesInMemory(p, log, c.what);
  }
}

// The disk fills up (or the file reaches a size limit) in the middle of a
// run. Works as root too: the file size limit applies to every user.
TEST(PrefsUnwritable, AWriteThatFailsMidRunSwitchesToMemory) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite3";
  LogCapture log;
  {
    Prefs p(path);
    p.setInt("cash", 8000);
    ASSERT_TRUE(p.persistent());

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 64 * 1024;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
    setrlimit(RLIMIT_FSIZE, &tight);
    p.setString("big", std::string(1 << 20, 'b'));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(p.getString("big").size(), size_t{1} << 20);
    EXPECT_EQ(p.getInt("cash"), 8000);
    expectKeepsValuesInMemory(p, log, "write past the size limit");
  }
  // What was committed before the failure is still there; the file is fine.
  LogCapture reopenLog;
  Prefs again(path);
  EXPECT_TRUE(reopenLog.lines().empty());
  EXPECT_EQ(again.getInt("cash"), 8000);
  EXPECT_FALSE(again.hasKey("big"));
  EXPECT_TRUE(again.persistent());
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(PrefsFileMode, OnlyTheOwnerMayReadTheStore) {
  struct Case {
    const char* what;
    bool existing;  // a file from before, made world-readable
    mode_t umaskValue;
  } cases[] = {
      {"new file, permissive umask", false, 0},
      {"new file, umask that takes the owner's write bit", false, 0277},
      {"existing world-readable file", true, 022},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir / "prefs.sqlite3";
    if (c.existing) {
      saveStore(path, 1);
      chmod(path.c_str(), 0644);
    }
    mode_t oldMask = umask(c.umaskValue);
    {
      Prefs p(path);
      p.setInt("cash", 1);
      EXPECT_EQ(modeOf(path), 0600u) << c.what;
      for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix)) {
          EXPECT_EQ(modeOf(path + suffix), 0600u) << c.what << suffix;
        }
      EXPECT_TRUE(fs::exists(path + "-wal")) << "the store runs on a WAL journal";
    }
    umask(oldMask);
  }
}


}  // namespace
}  // namespace eng

namespace eng {
namespace {

// What another reader of the file sees: key -> value text.
std::map<std::string, std::string> onDisk(const std::string& path) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT key, value FROM prefs",
        [](void* out, int, char** v, char**) {
          (*static_cast<std::map<std::string, std::string>*>(out))[v[0]] = v[1] ? v[1] : "";
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

TEST(PrefsGroup, TheWritesOfAGroupReachTheDiskTogether) {
  testing::TempDir dir;
  const std::string path = dir / "p.sqlite3";
  Prefs p(path);
  p.setInt("cash", 100000);
  {
    Prefs::Group outer(p);
    p.setInt("skyline", 1);
    {
      Prefs::Group inner(p);  // a group inside a group commits with the outer one
      p.setInt("currentcar", 1);
    }
    p.setInt("cash", 75000);
    EXPECT_EQ(p.getInt("cash"), 75000);  // the game reads its writes at once
    auto mid = onDisk(path);
    EXPECT_EQ(mid["cash"], "100000");
    EXPECT_EQ(mid.count("skyline"), 0u);
    EXPECT_EQ(mid.count("currentcar"), 0u);
  }
  auto after = onDisk(path);
  EXPECT_EQ(after["cash"], "75000");
  EXPECT_EQ(after["skyline"], "1");
  EXPECT_EQ(after["currentcar"], "1");
  p.setInt("cash", 5);  // and single writes commit on their own again
  EXPECT_EQ(onDisk(path)["cash"], "5");
  EXPECT_TRUE(p.persistent());
}


// Each change made whole counts once: a write on its own, or a whole group;
// writes that change nothing, and empty groups, count for nothing.
TEST(PrefsGroup, CommitsCountEachWholeChange) {
  struct Case {
    const char* what;
    std::function<void(Prefs&)> change;
    uint64_t commits;
  };
  const Case cases[] = {
      {"one write", [](Prefs& p) { p.setInt("cash", 1); }, 1},
      {"the value it holds", [](Prefs& p) { p.setInt("held", 7); }, 0},
      {"three writes", [](Prefs& p) { p.setInt("a", 1), p.setFloat("b", 2), p.setString("c", "3"); }, 3},
      {"a group of three",
       [](Prefs& p) {
         Prefs::Group g(p);
         p.setInt("a", 4), p.setFloat("b", 5), p.setString("c", "6");
       },
       1},
      {"groups within a group",
       [](Prefs& p) {
         Prefs::Group outer(p);
         p.setInt("a", 7);
         { Prefs::Group inner(p); p.setInt("b", 8); }
         { Prefs::Group inner(p); p.setInt("c", 9); }
       },
       1},
      {"an empty group", [](Prefs& p) { Prefs::Group g(p); }, 0},
      {"a group of the values it holds",
       [](Prefs& p) {
         Prefs::Group g(p);
         p.setInt("held", 7);
       },
       0},
  };
  testing::TempDir dir;
  Prefs file(dir / "p.sqlite3"), memory;
  for (Prefs* p : {&file, &memory}) {
    p->setInt("held", 7);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (p == &file ? " (file)" : " (memory)"));
      const uint64_t before = p->commits();
      c.change(*p);
      EXPECT_EQ(p->commits() - before, c.commits);
    }
  }
  EXPECT_EQ(onDisk(dir / "p.sqlite3")["c"], "9");
}

}  // namespace
}  // namespace eng

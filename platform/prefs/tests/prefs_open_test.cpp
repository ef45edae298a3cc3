// Opening the store when the file system is not on the game's side: another
// copy of the game on the same store, a read-only folder that still holds a
// journal, odd paths, and links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/tests/temp_dir.h"

namespace eng {
namespace {

using testing::asOrdinaryUser;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
namespace fs = std::filesystem;

// SetUp runs once before the first test of the program and TearDown once after the last, so the
// quiet setting holds for the tests of other files linked in as well.
class QuietLog : public ::testing::Environment {
  void SetUp() override { Log::setQuiet(true); }
  void TearDown() override { Log::setQuiet(false); }
};
// The variable exists only so that the registration runs during static initialisation, before the
// tests start. GoogleTest owns the environment and deletes it, so it must not be deleted here.
[[maybe_unused]] auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// stat follows links, so a link gives the mode of its target. A missing file gives 0, which fails
// a comparison with 0600 or 0644.
mode_t modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

TEST(PrefsLock, ASecondOpeningOfAHeldStoreIsRefusedAndTheFileLeftAlone) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite3";
  {
    Prefs first(path);
    first.setInt("cash", 1000);
    std::string before = readFile(path);
    // Opened below Prefs, because the test needs the state, reason and rows that
    // PrefsDatabase::open hands back. Both openings are in one process, so the refusal has to work
    // there too.
    PrefsDatabase::Opened second = PrefsDatabase::open(path, 0);
    EXPECT_EQ(second.state, PrefsDatabase::State::Busy) << second.reason;
    EXPECT_FALSE(second.db);
    EXPECT_TRUE(second.rows.empty());
    EXPECT_EQ(readFile(path), before);
    // The first copy goes on writing as if nothing happened.
    first.setInt("cash", 9000);
    EXPECT_TRUE(first.persistent());
  }
  // Closed: the lock went with it.
  PrefsDatabase::Opened again = PrefsDatabase::open(path, 0);
  EXPECT_EQ(again.state, PrefsDatabase::State::Ready) << again.reason;
  // An assertion, since the next line indexes rows[0]. The two writes to "cash" must have left one
  // row, not two.
  ASSERT_EQ(again.rows.size(), 1u);
  EXPECT_EQ(std::get<int>(again.rows[0].second), 9000);
}

TEST(PrefsLock, TheLockDiesWithAKilledCopy) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite3";
  // The child sends one byte once its write has returned. Without that wait the parent could try
  // the store before the child holds it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* p = new Prefs(path);  // never closed: the process is killed
    p->setInt("cash", 8000);
    if (write(ready[1], "x", 1) != 1) _exit(3);
    // The child must not fall through into the rest of the test, so it sleeps until SIGKILL ends
    // it.
    for (;;) pause();
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(PrefsDatabase::open(path, 0).state, PrefsDatabase::State::Busy);
  kill(child, SIGKILL);
  // Waiting until the child is gone matters: kill only sends the signal, and the lock may still be
  // held when it returns.
  waitpid(child, nullptr, 0);
  // Set up before the store is opened, so that a line logged during the opening is caught as well.
  LogCapture log;
  Prefs p(path);
  EXPECT_TRUE(p.persistent());
  EXPECT_FALSE(p.inUseElsewhere());
  EXPECT_EQ(p.getInt("cash"), 8000);
  EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
}

// A store saved at 1000 whose journal holds a later 9000 (a copy killed
// before it could fold the journal in), with no journal index left: the
// state a store is in after a crash on a folder later made read-only.
void storeWithCommittedJournal(const std::string& path) {
  {
    Prefs p(path);
    p.setInt("cash", 1000);
    p.setString("p1", "early");
  }
  pid_t child = fork();
  if (child == 0) {
    auto* p = new Prefs(path);
    p->setInt("cash", 9000);
    p->setString("p1", "late");
    // _exit skips destructors, so the store is not closed and 9000 and "late" stay in the journal,
    // while the main file keeps 1000 and "early" from the clean close above.
    _exit(p->persistent() ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ::unlink((path + "-shm").c_str());
}

// A read-only folder: the store is read, journal and all, from any path
// spelling, and the line says what was read.
TEST(PrefsReadOnlyFolder, StartsWithTheSavedValuesJournalIncluded) {
  // The last folder name holds characters with a meaning in a URI: "?" starts a query, "#" a
  // fragment, and "%41" decodes to "A". Pasted in unescaped, the path would name another file.
  struct Case {
    const char* what;
    bool journal;
    const char* folder;
    bool doubleSlash;  // the path spelled "//tmp/..."
  } cases[] = {
      {"journal holds the latest values", true, "ro", false},
      {"no journal", false, "ro", false},
      {"path starting with //", false, "ro", true},
      {"path starting with //, with a journal", true, "ro", true},
      {"folder name with URI characters", false, "r o?x#y%41", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string folder = dir / c.folder;
    fs::create_directory(folder);
    std::string path = folder + "/prefs.sqlite3";
    if (c.journal) {
      storeWithCommittedJournal(path);
      // Checks the setup: without a journal the case would pass and prove nothing about reading
      // one.
      ASSERT_TRUE(fs::exists(path + "-wal")) << c.what;
      ASSERT_FALSE(fs::exists(path + "-shm")) << c.what;
    } else {
      Prefs p(path);
      p.setInt("cash", 9000);
      p.setString("p1", "late");
    }
    // readFile gives "" for a file that is missing, so in the cases without a journal the later
    // comparison expects it to be still absent or empty.
    std::string mainBytes = readFile(path), journalBytes = readFile(path + "-wal");
    // Mode 0500 lets the owner list and enter the folder but not create files in it, so no new
    // journal or index can appear beside the store.
    chmod(folder.c_str(), 0500);
    std::string opened = c.doubleSlash ? "/" + path : path;
    // The check may run in a forked child, where a failed EXPECT would not reach this process.
    // Failures are therefore gathered as text and returned.
    std::string failed = asOrdinaryUser(dir, [&]() -> std::string {
      LogCapture log;
      Prefs p(opened);
      std::ostringstream why;
      if (p.getInt("cash") != 9000) why << "cash " << p.getInt("cash") << " ";
      if (p.getString("p1") != "late") why << "p1 \"" << p.getString("p1") << "\" ";
      if (p.persistent()) why << "claims to be writable ";
      if (log.lines().size() != 1 || log.lines()[0].find("starting with its saved values") == std::string::npos)
        why << "log: " << joined(log.lines());
      return why.str();
    });
    EXPECT_EQ(failed, "") << c.what;
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(readFile(path), mainBytes) << c.what << ": the store is left as it was";
    EXPECT_EQ(readFile(path + "-wal"), journalBytes) << c.what;
  }
}

TEST(PrefsLinks, AStoreReachedThroughALinkIsKeptPrivateWhereItLives) {
  TempDir dir;
  fs::create_directory(dir / "synced");
  std::string real = dir / "synced/prefs.sqlite3";
  { Prefs p(real); p.setInt("cash", 1000); }
  // Loosened on purpose, so that the 0600 expected below can only come from opening the store.
  chmod(real.c_str(), 0644);
  std::string link = dir / "prefs.sqlite3";
  fs::create_symlink(real, link);
  {
    Prefs p(link);
    EXPECT_EQ(p.getInt("cash"), 1000);
    p.setInt("cash", 9000);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(modeOf(real), 0600u);
    // Looked at while the store is open, because SQLite normally removes the journal when the last
    // connection closes.
    ASSERT_TRUE(fs::exists(real + "-wal")) << "the journal sits beside the real file";
    EXPECT_EQ(modeOf(real + "-wal"), 0600u);
  }
  // A save that put a new file in place of the path would have turned the link into a plain file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Prefs(real).getInt("cash"), 9000);
}

TEST(PrefsLinks, ALinkToSomethingElseIsNeverWrittenThrough) {
  struct Case {
    const char* what;
    bool targetExists;
  } cases[] = {{"a link to a text file", true}, {"a dangling link", false}};
  for (const Case& c : cases) {
    TempDir dir;
    std::string target = dir / "notes.txt";
    if (c.targetExists) {
      writeFile(target, "my notes\n");
      chmod(target.c_str(), 0644);
    }
    std::string link = dir / "prefs.sqlite3";
    fs::create_symlink(target, link);
    // Outlives the store, so lines logged while closing count towards the single one expected.
    LogCapture log;
    {
      Prefs p(link);
      p.setInt("cash", 5);
      // The value must still read back within the session, although nothing may be saved through
      // this link.
      EXPECT_EQ(p.getInt("cash"), 5) << c.what;
    }
    EXPECT_EQ(log.lines().size(), 1u) << c.what << "\n" << joined(log.lines());
    EXPECT_EQ(fs::exists(target), c.targetExists) << c.what << ": nothing is created through the link";
    if (c.targetExists) {
      EXPECT_EQ(readFile(target), "my notes\n") << c.what;
      EXPECT_EQ(modeOf(target), 0644u) << c.what << ": a file that is not a store keeps its mode";
    }
  }
}

}  // namespace
}  // namespace eng

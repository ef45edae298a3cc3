// The game started on a store that is damaged, hostile or unwritable, through
// the real binary: it starts and plays a race, says once what happened, and
// keeps the old file (moved aside, or left where it is).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tests/reliability/game_process.h"
#include "tests/reliability/store_reader.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// What happens to the old file.
enum class Kept { MovedAside, InPlace, Nothing };

struct Kind {
  const char* what;
  // Makes the bad store; returns the path to give the game.
  std::function<std::string(const std::string& dir)> make;
  Kept kept;
  int lines;               // "preferences:" lines the run must print
  const char* lineHolds;   // a part of that line
  bool ordinaryUser = false;
  long fileSizeLimit = -1;
  int cashAfter = 8000;    // what the race leaves the game holding
};

// A store saved by the game itself, with enough rows to span pages.
void savedStore(const std::string& path, int cash) {
  eng::Prefs p(path);
  p.setInt("cash", cash);
  for (int i = 0; i < 200; ++i) p.setString("filler" + std::to_string(i), std::string(40, 'x'));
}

std::string inDir(const std::string& dir, const char* name) { return dir + "/" + name; }

const Kind kKinds[] = {
    {"garbage", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       writeBytes(p, std::string(9000, '\x5A'));
       return p;
     }, Kept::MovedAside, 1, "damaged"},
    {"empty file", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       writeBytes(p, "");
       return p;
     }, Kept::Nothing, 0, ""},
    {"truncated store", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       savedStore(p, 1000);
       fs::resize_file(p, fs::file_size(p) / 2 + 100);
       return p;
     }, Kept::MovedAside, 1, "damaged"},
    {"another program's database", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES ('cash', 'lots');",
                    nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return p;
     }, Kept::MovedAside, 1, "not a preference store"},
    {"a directory", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       fs::create_directory(p);
       writeBytes(p + "/inside", "keep me");
       return p;
     }, Kept::InPlace, 1, "memory only"},
    {"a dangling symbolic link", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       fs::create_symlink(inDir(d, "gone/nowhere.sqlite3"), p);
       return p;
     }, Kept::InPlace, 1, "symbolic link to a missing file"},
    {"a read-only file", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       savedStore(p, 1000);
       chmod(p.c_str(), 0400);
       return p;
     }, Kept::InPlace, 1, "starting with its saved values", true, -1, 9000},
    {"a read-only folder", [](const std::string& d) {
       std::string ro = inDir(d, "ro");
       fs::create_directory(ro);
       savedStore(ro + "/prefs.sqlite3", 1000);
       chmod(ro.c_str(), 0500);
       return ro + "/prefs.sqlite3";
     }, Kept::InPlace, 1, "starting with its saved values", true, -1, 9000},
    {"a read-only folder whose journal holds the latest values", [](const std::string& d) {
       std::string ro = inDir(d, "ro");
       fs::create_directory(ro);
       std::string p = ro + "/prefs.sqlite3";
       savedStore(p, 500);
       // A copy that died before folding its journal in: 1000 is only in the -wal.
       if (pid_t child = fork(); child == 0) {
         auto* store = new eng::Prefs(p);
         store->setInt("cash", 1000);
         _exit(0);
       } else {
         waitpid(child, nullptr, 0);
       }
       unlink((p + "-shm").c_str());
       chmod(ro.c_str(), 0500);
       return p;
     }, Kept::InPlace, 1, "starting with its saved values", true, -1, 9000},
    {"a link to a text file", [](const std::string& d) {
       writeBytes(inDir(d, "notes.txt"), "my notes\n");
       std::string p = inDir(d, "prefs.sqlite3");
       fs::create_symlink(inDir(d, "notes.txt"), p);
       return p;
     }, Kept::MovedAside, 1, "damaged"},
    {"a full disk", [](const std::string& d) {
       std::string p = inDir(d, "prefs.sqlite3");
       savedStore(p, 1000);
       return p;
     }, Kept::InPlace, 1, "memory only", false, 4096, 9000},
};

int countLines(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DamagedStore, TheGameStartsPlaysSaysOnceAndKeepsTheOldFile) {
  eng::Log::setQuiet(true);
  const std::string race =
      "load level1\nbot shift perfect\nbot drift on\nuntil GameMnger.mc == true within 60\n"
      "expect path:Canvas/MissionComplete.active == true\nprint pref:cash\n";
  int tried = 0;
  for (const Kind& k : kKinds) {
    std::string pattern = (fs::temp_directory_path() / "dragrace-damaged-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    std::string dir = pattern;
    std::string store = k.make(dir);
    std::string old = fs::is_regular_file(store) ? fileBytes(store) : "";
    if (k.ordinaryUser && geteuid() == 0) {
      // Hand the folder to the user the game runs as.
      for (auto& e : fs::recursive_directory_iterator(dir)) lchown(e.path().c_str(), 65534, 65534);
      lchown(dir.c_str(), 65534, 65534);
    }
    GameOptions o{store, race, k.ordinaryUser, k.fileSizeLimit};
    GameResult r = runGame(o);
    ++tried;
    EXPECT_EQ(r.status, 0) << k.what << ": " << r.err << r.out;
    EXPECT_NE(r.out.find("pref:cash = " + std::to_string(k.cashAfter)), std::string::npos) << k.what << ": " << r.out;
    EXPECT_EQ(countLines(r.err, "preferences:"), k.lines) << k.what << ": " << r.err;
    if (k.lines > 0) {
      EXPECT_NE(r.err.find(k.lineHolds), std::string::npos) << k.what << ": " << r.err;
    }
    auto aside = setAsideFiles(fs::path(store).parent_path().string());
    switch (k.kept) {
      case Kept::MovedAside:
        ASSERT_EQ(aside.size(), 1u) << k.what;
        EXPECT_TRUE(fileBytes(aside[0]) == old) << k.what << ": the moved file differs from the old one";
        EXPECT_NE(r.err.find(aside[0]), std::string::npos) << k.what << ": the line names where it went";
        // The fresh store holds the race's reward.
        EXPECT_EQ(storedInt(store, "cash", -1), 8000) << k.what;
        break;
      case Kept::InPlace:
        EXPECT_TRUE(aside.empty()) << k.what;
        if (!old.empty()) {
          EXPECT_TRUE(fileBytes(store) == old) << k.what << ": the old file was changed";
          EXPECT_EQ(storedInt(store, "cash", -1), 1000) << k.what << ": the saved values are still there";
        }
        break;
      case Kept::Nothing:
        EXPECT_TRUE(aside.empty()) << k.what;
        EXPECT_EQ(storedInt(store, "cash", -1), 8000) << k.what;
        break;
    }
    EXPECT_TRUE(fs::is_directory(dir + "/prefs.sqlite3") || !fs::is_directory(store)) << k.what;
    if (std::string(k.what) == "a directory") {
      EXPECT_EQ(fileBytes(store + "/inside"), "keep me");
    }
    if (std::string(k.what) == "a link to a text file") {
      EXPECT_EQ(fileBytes(dir + "/notes.txt"), "my notes\n") << "the link's target is never written";
    }
    if (std::string(k.what) == "a dangling symbolic link") {
      EXPECT_TRUE(fs::is_symlink(store));
      EXPECT_FALSE(fs::exists(dir + "/gone")) << "nothing is created through the link";
    }
    for (auto& e : fs::recursive_directory_iterator(dir)) {
      std::error_code ec;
      fs::permissions(e.path(), fs::perms::owner_all, ec);
    }
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  std::cout << "[  FIGURES ] damaged-store kinds tried: " << tried << "\n";
}

}  // namespace
}  // namespace reliability

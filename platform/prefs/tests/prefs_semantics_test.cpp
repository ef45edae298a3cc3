// What a behaviour sees through the store: defaults, types, odd keys, and
// that every value survives a reopen and a crash of the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/tests/temp_dir.h"

namespace eng {
namespace {

using testing::TempDir;

// Would end the string and run a second statement if a key were pasted into SQL text instead of
// being bound.
const std::string kInjection = "a'b; DROP TABLE prefs; --";
const std::string kUnicode = "ключ 🚗 ß";
// The length is given because the constructor from a plain literal stops at the NUL: 3 + 1 + 3 = 7
// bytes, against just "nul" without it.
const std::string kNulKey("nul\0key", 7);
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// What the game writes before the checks. Later writes to the same key win.
void writeAll(Prefs& p) {
  // "cash" and "Cash" differ only in case and get different values, so a store that folds case
  // would fail one of the two reads.
  p.setInt("cash", 8000);
  p.setInt("Cash", -5);
  p.setFloat("sound", 0.1f);
  p.setFloat("negzero", -0.0f);
  p.setFloat("denorm", std::numeric_limits<float>::denorm_min());
  p.setFloat("huge", std::numeric_limits<float>::max());
  p.setFloat("inf", std::numeric_limits<float>::infinity());
  p.setFloat("nan", kNaN);
  p.setInt("intmax", INT_MAX);
  p.setInt("intmin", INT_MIN);
  p.setString("p1", "plyr1");
  p.setString("p2", "");
  p.setString(kInjection, "x'); DELETE FROM prefs; --");
  p.setInt(kUnicode, 7);
  p.setString("", "empty key");
  p.setString(kNulKey, std::string("a\0b", 3));
  // Written as text and then as an int. The later write must replace the type too, so afterwards a
  // string read gets its default.
  p.setString("retyped", "was text");
  p.setInt("retyped", 3);
  p.setFloat("rewritten", 0.5f);
  p.setFloat("rewritten", 0.25f);
}

// Picks the Prefs call that checkAll makes. The Default forms pass the row's def, the plain ones
// rely on the built-in default.
enum class Op { Int, IntDefault, Float, FloatDefault, String, StringDefault, Has };
using Expected = std::variant<int, float, std::string, bool>;
// One row of the table. The alternative held in expect, and in def where it is used, must match
// op, because checkAll takes it out with std::get, which throws on a mismatch: a float read needs
// 0.0f, not 0.
struct Read {
  const char* what;
  Op op;
  std::string key;
  Expected def;  // ignored by the reads without a default
  Expected expect;
};

// Built on the first call and then shared by the tests. Rows run in order, which matters for the
// last four: they look for keys that earlier rows read while missing.
const std::vector<Read>& reads() {
  static const std::vector<Read> table = {
      {"stored int", Op::Int, "cash", 0, 8000},
      {"stored int ignores the default", Op::IntDefault, "cash", 1, 8000},
      {"keys are case-sensitive", Op::Int, "Cash", 0, -5},
      {"a case variant that was never written", Op::IntDefault, "CASH", 42, 42},
      {"missing int", Op::Int, "unlockedlevel", 0, 0},
      {"missing int with default", Op::IntDefault, "gtr", 1, 1},
      {"missing float", Op::Float, "music", 0, 0.0f},
      {"missing float with default", Op::FloatDefault, "music", 0.75f, 0.75f},
      {"missing string", Op::String, "LastTimeOpen", "", std::string("")},
      {"missing string with default", Op::StringDefault, "LastTimeOpen", std::string("0"), std::string("0")},
      {"float keeps its bits", Op::Float, "sound", 0, 0.1f},
      {"negative zero", Op::Float, "negzero", 0, -0.0f},
      {"smallest denormal", Op::Float, "denorm", 0, std::numeric_limits<float>::denorm_min()},
      {"largest float", Op::Float, "huge", 0, std::numeric_limits<float>::max()},
      {"infinity", Op::Float, "inf", 0, std::numeric_limits<float>::infinity()},
      {"not a number", Op::Float, "nan", 0, kNaN},
      {"int max", Op::Int, "intmax", 0, INT_MAX},
      {"int min", Op::Int, "intmin", 0, INT_MIN},
      {"string", Op::String, "p1", "", std::string("plyr1")},
      {"empty string is stored, not missing", Op::StringDefault, "p2", std::string("d"), std::string("")},
      {"empty string key exists", Op::Has, "p2", false, true},
      {"quote and SQL in key and value", Op::String, kInjection, "", std::string("x'); DELETE FROM prefs; --")},
      {"unicode key", Op::Int, kUnicode, 0, 7},
      {"empty key", Op::String, "", "", std::string("empty key")},
      {"key with a NUL byte", Op::String, kNulKey, "", std::string("a\0b", 3)},
      {"key cut at the NUL is another key", Op::Has, "nul", false, false},
      {"int read of a float key", Op::IntDefault, "sound", 9, 9},
      {"int read of a string key", Op::IntDefault, "p1", 9, 9},
      {"float read of an int key", Op::FloatDefault, "cash", 2.5f, 2.5f},
      {"string read of an int key", Op::StringDefault, "cash", std::string("d"), std::string("d")},
      {"a key written again with another type", Op::IntDefault, "retyped", 9, 3},
      {"the old type no longer reads", Op::StringDefault, "retyped", std::string("d"), std::string("d")},
      {"last float write wins", Op::Float, "rewritten", 0, 0.25f},
      {"has a stored key of any type", Op::Has, "sound", false, true},
      // Every missing key above was read; none of them may exist now.
      {"reads never create a key (int)", Op::Has, "unlockedlevel", false, false},
      {"reads never create a key (float)", Op::Has, "music", false, false},
      {"reads never create a key (string)", Op::Has, "LastTimeOpen", false, false},
      {"reads never create a key (default)", Op::Has, "gtr", false, false},
  };
  return table;
}

// Compares bits, since == treats -0.0f and 0.0f as equal although their bits are 0x80000000 and 0.
// A NaN equals nothing, itself included, so there only being a NaN is asked for, not a particular
// bit pattern.
void expectSameFloat(float got, float want, const std::string& what) {
  if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << what;
  else EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << what << ": " << got;
}

// Takes the store as const and only reads, so it can run again on the same store or after a
// reopen. The store argument is just a label that tells in a failure message which pass went
// wrong.
void checkAll(const Prefs& p, const std::string& store) {
  for (const Read& r : reads()) {
    std::string what = store + ": " + r.what;
    switch (r.op) {
      case Op::Int: EXPECT_EQ(p.getInt(r.key), std::get<int>(r.expect)) << what; break;
      case Op::IntDefault: EXPECT_EQ(p.getInt(r.key, std::get<int>(r.def)), std::get<int>(r.expect)) << what; break;
      case Op::Float: expectSameFloat(p.getFloat(r.key), std::get<float>(r.expect), what); break;
      case Op::FloatDefault:
        expectSameFloat(p.getFloat(r.key, std::get<float>(r.def)), std::get<float>(r.expect), what);
        break;
      case Op::String: EXPECT_EQ(p.getString(r.key), std::get<std::string>(r.expect)) << what; break;
      case Op::StringDefault:
        EXPECT_EQ(p.getString(r.key, std::get<std::string>(r.def)), std::get<std::string>(r.expect)) << what;
        break;
      case Op::Has: EXPECT_EQ(p.hasKey(r.key), std::get<bool>(r.expect)) << what; break;
    }
  }
}

TEST(PrefsSemantics, MemoryStore) {
  Prefs p;
  writeAll(p);
  checkAll(p, "memory");
  EXPECT_FALSE(p.persistent());
}

TEST(PrefsSemantics, FileStoreBeforeAndAfterReopen) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite3";
  LogCapture log;
  {
    // The block closes this store before the next one opens the same path; a store that is still
    // held refuses a second opening.
    Prefs p(path);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.path(), path);
    writeAll(p);
    checkAll(p, "open");
  }
  Prefs again(path);
  checkAll(again, "reopened");
  EXPECT_TRUE(again.persistent());
  // The message is only built when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The game killed between two frames: no destructor, no checkpoint. Every
// write that returned must be in the file.
TEST(PrefsSemantics, AcknowledgedWritesSurviveAKilledProcess) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite3";
  constexpr int kKeys = 50;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* p = new Prefs(path);  // leaked on purpose: nothing gets to close it
    writeAll(*p);
    for (int i = 0; i < kKeys; ++i) p->setInt("k" + std::to_string(i), i);
    // Rewrites the first key after the other 49, so a lost final write would show as 0 instead of
    // -1.
    p->setInt("k0", -1);
    // _exit runs no destructors or exit handlers, so the store gets no chance to tidy up. Status 3
    // tells the parent that the child was not writing to the file at all.
    _exit(p->persistent() ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Stops here if the child failed, as the checks below would then blame the store for writes that
  // were never made.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  Prefs p(path);
  checkAll(p, "after the kill");
  // The default 99 was never written, so a missing key cannot pass for a stored one. The loop uses
  // -99 for the same reason and starts at 1 because k0 was overwritten.
  EXPECT_EQ(p.getInt("k0", 99), -1);
  for (int i = 1; i < kKeys; ++i) EXPECT_EQ(p.getInt("k" + std::to_string(i), -99), i) << i;
}

TEST(PrefsCurrent, FallsBackToMemoryAndFollowsTheInstalledStore) {
  LogCapture log;
  // Clears whatever store may be installed, so that current() has to hand out the fallback.
  Prefs::setCurrent(nullptr);
  Prefs& fallback = Prefs::current();
  fallback.setInt("cash", 12);
  EXPECT_EQ(Prefs::current().getInt("cash"), 12);
  EXPECT_FALSE(fallback.persistent());
  {
    // Has to be destroyed at the end of this block while still installed: the check after it
    // expects current() to return to the same fallback object.
    Prefs mine;
    Prefs::setCurrent(&mine);
    EXPECT_EQ(&Prefs::current(), &mine);
    // The fallback holds 12 under this key, so 0 shows that the two stores share no values.
    EXPECT_EQ(Prefs::current().getInt("cash"), 0);
  }
  // A store that goes away is no longer current: no dangling store.
  EXPECT_EQ(&Prefs::current(), &fallback);
  EXPECT_TRUE(log.lines().empty());
}

// Environment variables set for one case and put back afterwards.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer, so it must outlive the object; string literals do. The old
  // value is copied, because the text getenv returns may change once the variable is set again.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    // A null value removes the variable, which is a different case from setting it to an empty
    // string.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was not set before is removed again rather than left empty.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsDefaultPath, FollowsXdgDataHomeElseHomeAndCreatesTheFolder) {
  TempDir dir;
  // Neither folder is created here, so finding the parent directory later shows that defaultPath
  // made the missing levels itself.
  std::string xdg = dir / "xdg", home = dir / "home";
  // An empty or relative XDG_DATA_HOME must count as unset, so the last three cases all expect the
  // path under HOME.
  struct Case {
    const char* what;
    std::optional<std::string> xdgValue;
    std::string expect;
  } cases[] = {
      {"XDG_DATA_HOME set", xdg, xdg + "/dragrace/prefs.sqlite3"},
      {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/dragrace/prefs.sqlite3"},
      {"XDG_DATA_HOME empty", std::string(""), home + "/.local/share/dragrace/prefs.sqlite3"},
      {"XDG_DATA_HOME relative", std::string("relative/dir"), home + "/.local/share/dragrace/prefs.sqlite3"},
  };
  ScopedEnv h("HOME", home.c_str());
  for (const Case& c : cases) {
    // Destroyed at the end of each pass, so every case starts from the original environment. HOME
    // stays replaced for the whole loop.
    ScopedEnv x("XDG_DATA_HOME", c.xdgValue ? c.xdgValue->c_str() : nullptr);
    std::string path = Prefs::defaultPath();
    EXPECT_EQ(path, c.expect) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path())) << c.what;
  }
}

}  // namespace
}  // namespace eng

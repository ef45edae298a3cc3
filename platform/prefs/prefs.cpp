#include "platform/prefs/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/prefs/browser_storage.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/prefs_files.h"
#include "platform/prefs/prefs_value.h"

namespace eng {
namespace {

// Lets the cache be searched with a string_view without building a string.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  // Floats by their bits: -0 and 0 differ, a NaN equals itself.
  if (auto* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

std::string homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

Prefs* g_current = nullptr;

}  // namespace

// The in-memory map is the authority: reads never touch the disk, and a
// write updates the map first, so the game keeps its values whatever the
// disk does. The database only follows, while it can.
struct Prefs::Impl {
  std::string path;
  std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values;
  std::unique_ptr<PrefsDatabase> db;  // null: memory only
  bool inUseElsewhere = false;

  template <class T>
  const T* find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }

  void set(std::string_view key, PrefValue v) {
    auto it = values.find(key);
    if (it != values.end()) {
      // Nothing to commit: the disk already holds it (or cannot be written).
      if (sameValue(it->second, v)) return;
      it->second = std::move(v);
    } else {
      it = values.emplace(std::string(key), std::move(v)).first;
    }
    if (groups == 0) ++commits;
    else groupChanged = true;
    if (!db) return;
    // Inside a group the commit comes at its end, and so does the browser's copy.
    if (fail(db->write(key, it->second)) && groups == 0) writeBackBrowserStorage();
  }

  int groups = 0;  // Groups alive; the outermost one's writes are one commit
  bool groupChanged = false;
  uint64_t commits = 0;
  void beginGroup() {
    if (groups++ == 0 && db) fail(db->begin());
  }
  void endGroup() {
    if (--groups != 0) return;
    if (groupChanged) ++commits;
    groupChanged = false;
    if (db && fail(db->commit())) writeBackBrowserStorage();
  }

  // True when the database took the change; false once it has failed.
  bool fail(const std::string& err) {
    if (err.empty()) return true;
    // After one failed write the store stops trying: writing later values
    // while an earlier one is missing would leave a mix on disk that the
    // game never held. One line says so, not one per write. Closing drops
    // a group's uncommitted writes with it.
    db.reset();
    Log::warning("preferences: cannot write " + path + " (" + err +
                 "); this run's changes are kept in memory only and will not be saved");
    return false;
  }
};

uint64_t Prefs::commits() const { return impl_->commits; }

Prefs::Group::Group(Prefs& prefs) : prefs_(prefs) { prefs_.impl_->beginGroup(); }
Prefs::Group::~Group() { prefs_.impl_->endGroup(); }

Prefs::Prefs() : impl_(std::make_unique<Impl>()) {}

Prefs::Prefs(const std::string& path) : Prefs(path, PrefsDatabase::kLockWaitMs) {}

Prefs::Prefs(const std::string& path, int lockWaitMs) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  PrefsDatabase::Opened o = PrefsDatabase::open(path, lockWaitMs);
  // Where a damaged file went, for the one line that reports it.
  std::string setAsideNote;
  if (o.state == PrefsDatabase::State::Damaged) {
    if (o.setAsideTo.empty()) {
      Log::warning("preferences: " + path + " is damaged (" + o.reason + ") and could not be moved aside (" +
                   o.setAsideError + "); starting from defaults kept in memory only, the file is left untouched");
      return;
    }
    setAsideNote = path + " was damaged (" + o.reason + "); moved it to " + o.setAsideTo;
    o = PrefsDatabase::open(path, lockWaitMs);
  }
  for (auto& [key, value] : o.rows) impl_->values.insert_or_assign(std::move(key), std::move(value));
  impl_->db = std::move(o.db);
  // Opening may have created the file, or set a damaged one aside: once
  // written back, a reload finds the same.
  if (impl_->db) writeBackBrowserStorage();

  std::string prefix = setAsideNote.empty() ? "" : setAsideNote + "; ";
  switch (o.state) {
    case PrefsDatabase::State::Ready:
      if (!setAsideNote.empty()) Log::warning("preferences: " + setAsideNote + " and started from defaults");
      break;
    case PrefsDatabase::State::ReadOnly:
      Log::warning("preferences: " + prefix + "cannot write " + path + " (" + o.reason + "); starting with " +
                   (o.journalSkipped ? "the values saved before its last changes (its journal " + path +
                                           "-wal could not be read)"
                                     : std::string("its saved values")) +
                   ", changes this run are kept in memory only");
      break;
    case PrefsDatabase::State::Busy:
      impl_->inUseElsewhere = true;
      Log::warning("preferences: another copy of the game is using " + path +
                   "; close it first, or start this copy with --prefs FILE");
      break;
    default:
      Log::warning("preferences: " + prefix + "cannot open " + path + " (" + o.reason +
                   "); starting from defaults kept in memory only");
      break;
  }
}

Prefs::~Prefs() {
  if (g_current == this) g_current = nullptr;
}

std::string Prefs::defaultPath() {
  std::string base;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') base = xdg;
  else if (std::string home = homeDir(); !home.empty()) base = home + "/.local/share";
  else return "";
  std::string dir = base + "/dragrace";
  prefs_files::makeDirs(dir);  // a failure shows when the store opens
  return dir + "/prefs.sqlite3";
}

int Prefs::getInt(std::string_view key, int def) const {
  const int* v = impl_->find<int>(key);
  return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
  const float* v = impl_->find<float>(key);
  return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
  const std::string* v = impl_->find<std::string>(key);
  return v ? *v : std::string(def);
}

void Prefs::setInt(std::string_view key, int value) { impl_->set(key, value); }
void Prefs::setFloat(std::string_view key, float value) { impl_->set(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { impl_->set(key, std::string(value)); }
bool Prefs::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

bool Prefs::persistent() const { return impl_->db != nullptr; }
bool Prefs::inUseElsewhere() const { return impl_->inUseElsewhere; }
const std::string& Prefs::path() const { return impl_->path; }

Prefs& Prefs::current() {
  if (g_current) return *g_current;
  // Code that runs without a store installed still works, on memory.
  static Prefs fallback;
  return fallback;
}

void Prefs::setCurrent(Prefs* p) { g_current = p; }

}  // namespace eng

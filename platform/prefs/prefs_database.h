#pragma once
// The SQLite file behind the preference store: one table of (key, type,
// value) rows, WAL journal, every write its own committed transaction.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_lock.h"
#include "platform/prefs/prefs_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsDatabase {
 public:
  enum class State {
    Ready,     // readable and writable
    ReadOnly,  // the values could be read, but nothing can be written
    Damaged,   // the file is not a readable store
    Failed,    // the file could not be opened or read at all (left as it is)
    Busy,      // another copy of the game holds the store (left as it is)
  };
  struct Opened {
    State state = State::Failed;
    std::string reason;  // why, for every state but Ready
    // ReadOnly only: the latest changes, in the file's journal, could not be
    // read, so rows hold the values from before them.
    bool journalSkipped = false;
    // Damaged only: where the file was moved, or "" with the error.
    std::string setAsideTo, setAsideError;
    std::vector<std::pair<std::string, PrefValue>> rows;
    std::unique_ptr<PrefsDatabase> db;  // Ready only
  };

  // Creates the file (mode 0600) and its directory when missing. A store
  // that another copy of the game holds is waited for up to lockWaitMs.
  static Opened open(const std::string& path, int lockWaitMs = kLockWaitMs);
  // Long enough for a copy that is quitting to let go.
  static constexpr int kLockWaitMs = 2000;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Stores one value and commits; "" on success, else what went wrong.
  // Between begin() and commit() the writes are one transaction instead.
  std::string write(std::string_view key, const PrefValue& value);
  std::string begin();
  std::string commit();

 private:
  PrefsDatabase(sqlite3* db, sqlite3_stmt* upsert) : db_(db), upsert_(upsert) {}
  // Declared first so that it is let go last, after the connection closes:
  // closing any descriptor of the file would drop SQLite's own locks.
  StoreLock lock_;
  sqlite3* db_;
  sqlite3_stmt* upsert_;
};

}  // namespace eng

#pragma once
// The SQLite file behind the preference store: one table of (key, type,
// value) rows, WAL journal, every write its own committed transaction.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  };
  struct Opened {
    State state = State::Failed;
    std::string reason;  // why, for every state but Ready
    std::vector<std::pair<std::string, PrefValue>> rows;
    std::unique_ptr<PrefsDatabase> db;  // Ready only
  };

  // Creates the file (mode 0600) and its directory when missing.
  static Opened open(const std::string& path);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Stores one value and commits; "" on success, else what went wrong.
  std::string write(std::string_view key, const PrefValue& value);

 private:
  PrefsDatabase(sqlite3* db, sqlite3_stmt* upsert) : db_(db), upsert_(upsert) {}
  sqlite3* db_;
  sqlite3_stmt* upsert_;
};

}  // namespace eng

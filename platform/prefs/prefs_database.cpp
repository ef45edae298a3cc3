#include "platform/prefs/prefs_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/prefs/prefs_files.h"

namespace eng {
namespace {

// Marks a SQLite file as ours ("DRAG"), so another program's database is
// recognised as not being a store rather than read as an empty one.
constexpr int kApplicationId = 0x44524147;
constexpr int kFormatVersion = 1;
// A second copy of the game holding the write lock: wait this long, then
// count the write as failed.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value"
    ") WITHOUT ROWID;";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)";

// SQLite reads a null text pointer as SQL NULL; an empty view may have one.
const char* textPtr(std::string_view s) { return s.data() ? s.data() : ""; }

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The first failure of a sequence of statements, kept with its message.
struct Status {
  int rc = SQLITE_OK;
  std::string message;
  bool ok() const { return rc == SQLITE_OK; }
};

// SQLite's message, with the system's reason when there is one ("disk I/O
// error: No space left on device").
std::string describeError(sqlite3* db, int rc) {
  if (!db) return sqlite3_errstr(rc);
  std::string msg = sqlite3_errmsg(db);
  if (int e = sqlite3_system_errno(db); e != 0 && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)
    msg += std::string(": ") + std::strerror(e);
  return msg;
}

Status failure(sqlite3* db, int rc) { return Status{rc, describeError(db, rc)}; }

// Runs a query that yields one value in one row (pragmas, counts).
Status queryOne(sqlite3* db, const char* sql, std::string& text, long long* number = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc);
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    text = t ? reinterpret_cast<const char*>(t) : "";
    if (number) *number = sqlite3_column_int64(st, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    text.clear();
    rc = SQLITE_OK;
  }
  Status s = rc == SQLITE_OK ? Status{} : failure(db, rc);
  sqlite3_finalize(st);
  return s;
}

Status exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? Status{} : failure(db, rc);
}

// The WAL journal. The browser's file system has no shared memory for the
// WAL index, so there the one connection holds the file exclusively and
// keeps the index in its own memory.
Status useWal(sqlite3* db, std::string& mode) {
#ifdef __EMSCRIPTEN__
  std::string locking;
  Status s = queryOne(db, "PRAGMA locking_mode=EXCLUSIVE", locking);
  if (!s.ok()) return s;
#endif
  return queryOne(db, "PRAGMA journal_mode=WAL", mode);
}

PrefValue readValue(sqlite3_stmt* st, std::string_view type, bool& known) {
  known = true;
  if (type == "int") {
    long long v = sqlite3_column_int64(st, 2);
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
  }
  if (type == "float") {
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(st, 2) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(st, 2));
  }
  if (type == "string") {
    const unsigned char* t = sqlite3_column_text(st, 2);
    return std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(st, 2));
  }
  known = false;
  return 0;
}

Status loadRows(sqlite3* db, std::vector<std::pair<std::string, PrefValue>>& rows) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    std::string key(k ? reinterpret_cast<const char*>(k) : "", sqlite3_column_bytes(st, 0));
    const unsigned char* t = sqlite3_column_text(st, 1);
    bool known = false;
    PrefValue v = readValue(st, t ? reinterpret_cast<const char*>(t) : "", known);
    if (known) rows.emplace_back(std::move(key), std::move(v));
  }
  Status s = rc == SQLITE_DONE ? Status{} : failure(db, rc);
  sqlite3_finalize(st);
  return s;
}

// The check's report spans lines under a "*** in database main ***" banner;
// the log wants one line, and the first finding says enough.
std::string firstFinding(const std::string& report) {
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(start, end - start);
    if (!line.empty() && line.rfind("***", 0) != 0) return line;
    start = end + 1;
  }
  return "no detail";
}

// What a file holds: nothing yet, our store, or something else.
enum class Content { Empty, Store, Foreign };

Status inspect(sqlite3* db, Content& content) {
  std::string text;
  long long appId = 0, tables = 0;
  Status s = queryOne(db, "PRAGMA application_id", text, &appId);
  if (s.ok()) s = queryOne(db, "SELECT count(*) FROM sqlite_master", text, &tables);
  if (!s.ok()) return s;
  // A file cut short or overwritten in the middle still opens; the check
  // walks every page so the damage shows now, not at some later write.
  s = queryOne(db, "PRAGMA quick_check", text);
  if (!s.ok()) return s;
  if (text != "ok") return Status{SQLITE_CORRUPT, "integrity check failed: " + firstFinding(text)};
  if (appId == 0 && tables == 0) {
    content = Content::Empty;
    return {};
  }
  sqlite3_stmt* probe = nullptr;
  bool hasTable = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  content = appId == kApplicationId && hasTable ? Content::Store : Content::Foreign;
  return {};
}

// Opening read-write failed for a reason other than damage (a read-only
// directory cannot hold the WAL index): read the values once, treating the
// file as unchanging, so the player still starts with them.
Status salvage(const std::string& path, std::vector<std::pair<std::string, PrefValue>>& rows) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Status s = rc == SQLITE_OK ? Status{} : failure(db, rc);
  Content content = Content::Foreign;
  if (s.ok()) s = inspect(db, content);
  if (s.ok() && content == Content::Store) s = loadRows(db, rows);
  sqlite3_close(db);
  return s;
}

}  // namespace

PrefsDatabase::Opened PrefsDatabase::open(const std::string& path) {
  Opened out;
  if (path.empty()) {
    out.reason = "no file name";
    return out;
  }
  std::string err = prefs_files::makeDirs(prefs_files::parentDir(path));
  if (!err.empty()) {
    out.reason = err;
    return out;
  }
  // Create the file ourselves so it is private from its first byte; SQLite
  // gives its -wal and -shm files the database file's mode. An existing
  // file is fixed before SQLite opens its companions.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    err = prefs_files::createPrivate(path);
    if (!err.empty()) {
      out.reason = err;
      return out;
    }
  }
  prefs_files::restrictToOwner(path);

  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE: the file exists now, and one that vanished
  // in between is a failure, not a silent new store somewhere.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  Status s = rc == SQLITE_OK ? Status{} : failure(db, rc);
  if (s.ok()) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
  }
  Content content = Content::Foreign;
  if (s.ok()) s = inspect(db, content);
  bool readOnly = s.ok() && sqlite3_db_readonly(db, "main") == 1;

  if (s.ok() && content == Content::Foreign) {
    sqlite3_close(db);
    out.state = State::Damaged;
    out.reason = "it is not a preference store";
    return out;
  }
  if (s.ok() && content == Content::Empty && !readOnly) {
    // WAL first so that the schema is the first transaction in the journal.
    // synchronous=FULL syncs the WAL on every commit: an acknowledged write
    // survives a power cut, not only a crash of the game.
    std::string mode;
    s = useWal(db, mode);
    if (s.ok()) s = exec(db, "PRAGMA synchronous=FULL");
    if (s.ok()) {
      std::string sql = std::string("BEGIN; ") + kCreateSchema + " PRAGMA application_id=" +
                        std::to_string(kApplicationId) + "; PRAGMA user_version=" +
                        std::to_string(kFormatVersion) + "; COMMIT;";
      s = exec(db, sql.c_str());
      if (!s.ok()) exec(db, "ROLLBACK");
    }
  }
  if (s.ok() && content == Content::Store) s = loadRows(db, out.rows);

  if (!s.ok()) {
    sqlite3_close(db);
    if (isDamage(s.rc)) {
      out.rows.clear();
      out.state = State::Damaged;
      out.reason = s.message;
      return out;
    }
    out.rows.clear();
    out.reason = s.message;
    out.state = salvage(path, out.rows).ok() ? State::ReadOnly : State::Failed;
    return out;
  }
  if (readOnly) {
    sqlite3_close(db);
    out.state = State::ReadOnly;
    out.reason = "the file is read-only";
    return out;
  }

  std::string mode;
  s = useWal(db, mode);
  if (s.ok() && mode != "wal") s = Status{SQLITE_CANTOPEN, "cannot switch to the WAL journal"};
  if (s.ok()) s = exec(db, "PRAGMA synchronous=FULL");
  sqlite3_stmt* upsert = nullptr;
  if (s.ok()) {
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) s = failure(db, rc);
  }
  if (!s.ok()) {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    out.state = State::ReadOnly;
    out.reason = s.message;
    return out;
  }
  prefs_files::restrictToOwner(path);
  out.state = State::Ready;
  out.db.reset(new PrefsDatabase(db, upsert));
  return out;
}

PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(upsert_);
  // The last connection checkpoints the WAL into the main file and removes it.
  sqlite3_close(db_);
}

std::string PrefsDatabase::write(std::string_view key, const PrefValue& value) {
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, textPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_double(upsert_, 3, *f);  // a float widens to double exactly
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  int rc = sqlite3_step(upsert_);
  std::string err = rc == SQLITE_DONE ? "" : describeError(db_, rc);
  // Release the statement's hold on the WAL read snapshot and the bound text.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return err;
}

}  // namespace eng

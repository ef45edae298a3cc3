#include "platform/prefs/prefs_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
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
    "CREATE TABLE IF NOT EXISTS prefs("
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
  // The full check, not quick_check: rows out of key order pass the quick
  // one, and then a write lands beside the old row instead of over it, so
  // the store goes on reading the old value after a write it acknowledged.
  // On a store of a few dozen rows the difference costs nothing.
  s = queryOne(db, "PRAGMA integrity_check(1)", text);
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

// A path as an SQLite URI: absolute (a relative one would read as a host
// after "file://"), every byte but the plain ones percent-encoded, so that a
// path starting with "//", or holding '?', '#', '%' or spaces, names the file.
std::string fileUri(const std::string& path) {
  std::string abs = path;
  if (abs.empty() || abs[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) abs = std::string(cwd) + "/" + path;
  }
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : abs) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Reads the values of a store that opened read-only, inside one read
// transaction: nothing, our rows, or a reason.
Status readStore(sqlite3* db, std::vector<std::pair<std::string, PrefValue>>& rows) {
  Status s = exec(db, "BEGIN");
  Content content = Content::Foreign;
  if (s.ok()) s = inspect(db, content);
  if (s.ok() && content == Content::Foreign) s = Status{SQLITE_NOTADB, "it is not a preference store"};
  if (s.ok() && content == Content::Store) s = loadRows(db, rows);
  exec(db, "ROLLBACK");
  return s;
}

Status readImmutable(const std::string& path, std::vector<std::pair<std::string, PrefValue>>& rows) {
  std::string uri = fileUri(path) + "?immutable=1";
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Status s = rc == SQLITE_OK ? Status{} : failure(db, rc);
  if (s.ok()) s = readStore(db, rows);
  sqlite3_close(db);
  return s;
}

// Copies one file byte for byte; false on any failure.
bool copyFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = out >= 0;
  char buf[1 << 16];
  while (ok) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; ok && done < n;) {
      ssize_t w = ::write(out, buf + done, n - done);
      if (w < 0 && errno != EINTR) ok = false;
      if (w > 0) done += w;
    }
  }
  ::close(in);
  if (out >= 0) ::close(out);
  return ok;
}

// The store together with its journal, read from a private copy: SQLite
// cannot replay a journal in a folder where it may not create the journal's
// index, and an immutable open would silently skip the journal's changes.
Status readWithJournal(const std::string& path, std::vector<std::pair<std::string, PrefValue>>& rows) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/dragrace-store-XXXXXX";
  if (!::mkdtemp(pattern.data())) return Status{SQLITE_CANTOPEN, "no room for a private copy"};
  std::string copy = pattern + "/store";
  Status s;
  if (!copyFile(path, copy) || !copyFile(path + "-wal", copy + "-wal")) {
    s = Status{SQLITE_CANTOPEN, "cannot copy the store and its journal"};
  } else {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    s = rc == SQLITE_OK ? Status{} : failure(db, rc);
    if (s.ok()) s = readStore(db, rows);
    sqlite3_close(db);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((copy + suffix).c_str());
  ::rmdir(pattern.c_str());
  return s;
}

// Opening read-write failed for a reason other than damage (a read-only
// directory cannot hold the WAL index): read the values once, with the
// journal's changes where there is a journal, so the player still starts
// with them.
Status salvage(const std::string& path, std::vector<std::pair<std::string, PrefValue>>& rows, bool& journalSkipped) {
  journalSkipped = false;
  struct stat st;
  if (::stat((path + "-wal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    Status s = readWithJournal(path, rows);
    if (s.ok() || isDamage(s.rc)) return s;
    rows.clear();
    journalSkipped = true;
  }
  return readImmutable(path, rows);
}

// Makes an empty file a store, or checks that a file is one, and reads its
// rows: all in one write transaction, so a second process can never see the
// file half made (no table yet, or no id yet).
Status openStore(sqlite3* db, bool readOnly, std::vector<std::pair<std::string, PrefValue>>& rows) {
  Status s = exec(db, readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
  Content content = Content::Foreign;
  if (s.ok()) s = inspect(db, content);
  if (s.ok() && content == Content::Foreign) s = Status{SQLITE_NOTADB, "it is not a preference store"};
  if (s.ok() && content == Content::Empty && !readOnly) {
    std::string sql = std::string(kCreateSchema) + " PRAGMA application_id=" + std::to_string(kApplicationId) +
                      "; PRAGMA user_version=" + std::to_string(kFormatVersion) + ";";
    s = exec(db, sql.c_str());
  }
  if (s.ok() && content == Content::Store) s = loadRows(db, rows);
  if (s.ok()) s = exec(db, "COMMIT");
  if (!s.ok()) exec(db, "ROLLBACK");
  return s;
}

}  // namespace

PrefsDatabase::Opened PrefsDatabase::open(const std::string& path, int lockWaitMs) {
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
  // The lock comes first: from here on no other copy of the game creates,
  // checks or moves this file while this one does. Taking it also creates a
  // missing file, private from its first byte; SQLite gives its -wal and
  // -shm files the database file's mode.
  StoreLock lock;
  switch (lock.acquire(path, lockWaitMs, err)) {
    case StoreLock::Result::Held: break;
    case StoreLock::Result::Busy:
      out.state = State::Busy;
      out.reason = err;
      return out;
    case StoreLock::Result::Missing:
      out.reason = err;
      return out;
  }
  // A plain file is made private before SQLite opens its companions; one
  // behind a link only once it proves to be a store (below).
  prefs_files::restrictToOwner(path, false);

  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE: the file exists now, and one that vanished
  // in between is a failure, not a silent new store somewhere.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  Status s = rc == SQLITE_OK ? Status{} : failure(db, rc);
  if (s.ok()) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
  }
  bool readOnly = s.ok() && sqlite3_db_readonly(db, "main") == 1;
  struct stat st;
  if (s.ok() && !readOnly && ::stat(path.c_str(), &st) == 0 && st.st_size == 0) {
    // A new file: WAL first, so that even the schema goes through the journal.
    std::string mode;
    s = useWal(db, mode);
  }
  // synchronous=FULL syncs the WAL on every commit: an acknowledged write
  // survives a power cut, not only a crash of the game.
  if (s.ok()) s = exec(db, "PRAGMA synchronous=FULL");
  if (s.ok()) s = openStore(db, readOnly, out.rows);

  if (!s.ok()) {
    sqlite3_close(db);
    out.rows.clear();
    out.reason = s.message;
    if (!isDamage(s.rc)) {
      Status read = salvage(path, out.rows, out.journalSkipped);
      if (read.ok()) {
        out.state = State::ReadOnly;
        return out;
      }
      out.rows.clear();
      if (!isDamage(read.rc)) {
        out.state = State::Failed;
        return out;
      }
      out.reason = read.message;
    }
    // Moved aside while the lock is still held, so that no other copy can
    // be halfway through checking the same file.
    out.state = State::Damaged;
    out.setAsideTo = prefs_files::setAside(path, out.setAsideError);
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
  // It is our store: private, wherever a link puts it.
  prefs_files::restrictToOwner(path, true);
  out.state = State::Ready;
  out.db.reset(new PrefsDatabase(db, upsert));
  out.db->lock_.takeFrom(lock);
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

std::string PrefsDatabase::begin() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? "" : describeError(db_, rc);
}

std::string PrefsDatabase::commit() {
  int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? "" : describeError(db_, rc);
}

}  // namespace eng

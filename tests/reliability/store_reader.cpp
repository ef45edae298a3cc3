#include "tests/reliability/store_reader.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace reliability {

namespace {

std::optional<std::map<std::string, std::string>> readRows(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_stmt* st = nullptr;
  std::optional<std::map<std::string, std::string>> out;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    out.emplace();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(st, col);
        return std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(st, col));
      };
      (*out)[text(0)] = text(1);
    }
    if (rc != SQLITE_DONE) out.reset();
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

}  // namespace

std::optional<std::map<std::string, std::string>> readStore(const std::string& path) {
  if (auto rows = readRows(path)) return rows;
  // A store with a journal, in a folder the reader may not write (the player's
  // read-only folder): SQLite cannot make the journal's index beside it, so
  // the file and its journal are read from a private copy, as the game reads
  // them. Root may write anywhere, which is why only an ordinary user sees it.
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::string dir = (fs::temp_directory_path() / "dragrace-reader-XXXXXX").string();
  if (!mkdtemp(dir.data())) return std::nullopt;
  const std::string copy = dir + "/store";
  std::optional<std::map<std::string, std::string>> rows;
  if (fs::copy_file(path, copy, ec) && (!fs::exists(path + "-wal") || fs::copy_file(path + "-wal", copy + "-wal", ec)))
    rows = readRows(copy);
  fs::remove_all(dir, ec);
  return rows;
}

int storedInt(const std::string& path, const std::string& key, int fallback) {
  auto rows = readStore(path);
  if (!rows) return fallback;
  auto it = rows->find(key);
  return it == rows->end() ? fallback : std::stoi(it->second);
}

std::vector<std::string> setAsideFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    auto at = name.find(".damaged-");
    // The store itself, not the journal files that travel with it.
    if (at != std::string::npos && name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
      out.push_back(e.path().string());
  }
  return out;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace reliability

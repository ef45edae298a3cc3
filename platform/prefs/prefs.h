#pragma once
// The preference store: a persistent map from a case-sensitive key to an
// int, a float or a string. A read never creates a key; a missing key, or a
// key stored with another type, reads as the default. Each write is committed
// to disk before the call returns.
//
// Backed by one SQLite file (WAL mode, bound parameters only). A file that is
// not a readable store is moved aside as "<file>.damaged-<timestamp>" and the
// game starts from defaults; a store that cannot be written keeps every value
// in memory for the rest of the run. Either case logs one clear line. One
// copy of the game at a time holds a store (a lock for the whole run).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
 public:
  // Opens (or creates, mode 0600) the store at path. Never throws.
  explicit Prefs(const std::string& path);
  // The same, waiting this long for a copy that holds the store (the game
  // waits two seconds; a fuzzer cannot).
  Prefs(const std::string& path, int lockWaitMs);
  // A store that lives in memory only (tests of code above the store).
  Prefs();
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // $XDG_DATA_HOME/dragrace/prefs.sqlite3, else ~/.local/share/dragrace/...
  static std::string defaultPath();

  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;

  // False once a write could not reach the disk (values stay in memory).
  bool persistent() const;
  // Another copy of the game held the store for the whole wait at opening:
  // this one has no values and must not start on it.
  bool inUseElsewhere() const;
  const std::string& path() const;

  // Writes made while a Group lives reach the disk together, in one commit
  // when the outermost group ends: a purchase (the car, the choice, the
  // price) is stored whole or not at all. Reads see each write at once.
  class Group {
   public:
    explicit Group(Prefs& prefs);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    Prefs& prefs_;
  };

  // How many changes were made whole so far: each write that changed a value
  // outside a group, and each outermost group that changed one. A kill can
  // come between two of them, never inside one.
  uint64_t commits() const;

  // The store of this process (set by the runner; tests install their own).
  static Prefs& current();
  static void setCurrent(Prefs* p);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng

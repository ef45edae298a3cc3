#pragma once
// One copy of the game at a time per store. The lock is an flock on the
// store's own file, held for the whole run: the kernel drops it when the
// process ends however it ends (even killed), so it never goes stale.
// (SQLite's own locks are POSIX record locks; flock locks are separate and
// do not disturb them.)
#include <string>

namespace eng {

class StoreLock {
 public:
  enum class Result {
    Held,     // this process holds the store
    Busy,     // another process held it for the whole wait
    Missing,  // the file cannot be created or opened (reason says why)
  };

  StoreLock() = default;
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Creates the file (mode 0600, never through a dangling symbolic link) when
  // missing, then takes the lock, waiting up to waitMs for a copy that is
  // closing. reason is set for every result but Held.
  Result acquire(const std::string& path, int waitMs, std::string& reason);
  // Lets go: a damaged file is about to be moved aside, or the run ends.
  void release();
  bool held() const { return fd_ >= 0; }
  // Moves other's hold into this one (the store that keeps it for the run).
  void takeFrom(StoreLock& other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace eng

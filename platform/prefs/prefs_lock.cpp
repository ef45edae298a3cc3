#include "platform/prefs/prefs_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/prefs/prefs_files.h"

namespace eng {
namespace {

// Opens the store for locking: read-write when it may be, else read-only (an
// flock needs no write access). -1 with reason set when neither works.
int openForLock(const std::string& path, std::string& reason) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno != ENOENT) {
      reason = std::strerror(errno);
      return -1;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
      // A link to nothing: creating its target would write wherever the
      // link points, so the store is left alone.
      if (S_ISLNK(st.st_mode)) {
        reason = "it is a symbolic link to a missing file";
        return -1;
      }
      continue;  // another copy made the file since the open above: open it
    }
    reason = prefs_files::createPrivate(path);
    if (!reason.empty()) return -1;
  }
  reason = "the file vanished while it was being opened";
  return -1;
}

// The file at path is still the one fd holds: it was not moved aside or
// replaced while this process waited for the lock.
bool stillAtPath(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

StoreLock::~StoreLock() { release(); }

void StoreLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

StoreLock::Result StoreLock::acquire(const std::string& path, int waitMs, std::string& reason) {
  release();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int fd = openForLock(path, reason);
    if (fd < 0) return Result::Missing;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (stillAtPath(fd, path)) {
        fd_ = fd;
        reason.clear();
        return Result::Held;
      }
      // The holder moved a damaged file aside and made a new one: lock that.
      ::close(fd);
      continue;
    }
    int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK && err != EINTR) {
      // A file system without flock (some network mounts): the store still
      // works, unguarded against a second copy, rather than not at all.
      if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) {
        fd_ = openForLock(path, reason);
        if (fd_ >= 0) return Result::Held;
        return Result::Missing;
      }
      reason = std::strerror(err);
      return Result::Missing;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      reason = "another copy of the game is using it";
      return Result::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace eng

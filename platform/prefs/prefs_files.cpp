#include "platform/prefs/prefs_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace eng::prefs_files {
namespace {

constexpr mode_t kDirMode = 0700;
constexpr mode_t kFileMode = 0600;

bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

std::string localTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::string parentDir(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string makeDirs(const std::string& dir) {
  if (dir.empty()) return "";
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : dir + " is not a directory";
  std::string parent = parentDir(dir);
  if (!parent.empty() && parent != dir) {
    std::string err = makeDirs(parent);
    if (!err.empty()) return err;
  }
  if (::mkdir(dir.c_str(), kDirMode) != 0) {
    if (errno == EEXIST) return "";
    return "cannot create " + dir + ": " + std::strerror(errno);
  }
  ::chmod(dir.c_str(), kDirMode);  // the umask may have taken the owner's bits too
  return "";
}

std::string createPrivate(const std::string& path) {
  int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kFileMode);
  if (fd < 0) return errno == EEXIST ? "" : "cannot create the file: " + std::string(std::strerror(errno));
  // Explicitly: the umask may have taken bits away, even the owner's.
  ::fchmod(fd, kFileMode);
  ::close(fd);
  return "";
}

void restrictToOwner(const std::string& path, bool followLink) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  std::string real = path;
  if (S_ISLNK(st.st_mode)) {
    // The player linked the store somewhere (a synced folder): it stays
    // private there. Only a regular file of this user's is changed, and
    // only once it has proved to be a store, never a file the link happens
    // to name.
    if (!followLink) return;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return;
    real = resolved;
    std::free(resolved);
    if (::lstat(real.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return;
  }
  if (!S_ISREG(st.st_mode)) return;
  // Group and others lose access; the owner's bits stay, so a store the
  // player made read-only stays read-only.
  mode_t mode = st.st_mode & 0700;
  if ((st.st_mode & 0777) != mode) ::chmod(real.c_str(), mode);
  // The -wal and -shm files follow the store. One left read-only by a run
  // on a read-only store would otherwise make the next run's writes fail.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string p = real + suffix;
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != mode)
      ::chmod(p.c_str(), mode);
  }
}

std::string setAside(const std::string& path, std::string& error) {
  std::string base = path + ".damaged-" + localTimestamp();
  std::string target = base;
  for (int n = 2; exists(target) || exists(target + "-wal") || exists(target + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return "";
  }
  // A stale -wal left beside a fresh store would be replayed into it, so the
  // companions go with the damaged file; one that will not move is removed.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path + suffix;
    if (exists(from) && ::rename(from.c_str(), (target + suffix).c_str()) != 0) ::unlink(from.c_str());
  }
  return target;
}

}  // namespace eng::prefs_files

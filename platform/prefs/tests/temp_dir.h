#pragma once
// A private scratch directory per test, removed afterwards (permissions put
// back first, so a test that made it read-only still cleans up).
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace eng::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dragrace-prefs-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
      if (e.is_directory(ec)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs check as an ordinary user, so that permission bits hold even when the
// tests run as root (who may write anywhere): as root, dir is handed to the
// user "nobody" and check runs in a child process with that user's ids.
// check returns "" when it passed, else what failed.
inline std::string asOrdinaryUser(const TempDir& dir, const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  auto handOver = [&](uid_t uid) {
    ::lchown(dir.path().c_str(), uid, uid);
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path(), ec))
      ::lchown(e.path().c_str(), uid, uid);
  };
  handOver(kNobody);
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string result = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0
                             ? check()
                             : "cannot switch to the user nobody";
    if (::write(fds[1], result.data(), result.size()) < 0) _exit(3);
    _exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  handOver(0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check's process ended badly: " + std::to_string(status);
  return result;
}

}  // namespace eng::testing

// libFuzzer target: bytes as the store's file, opened the way the game opens
// its store, in one of the situations a player's folder can be in. The first
// byte says which: bit 0, the next four bytes give the file's length
// (little-endian) and the bytes after the file are its journal; bits 1-2,
// 0 as it is, 1 in a folder the game cannot write (the journal then cannot
// be folded in), 2 with another copy of the game holding the store's lock,
// 3 with no file to be had (bit 3: a link to nothing, else a file where the
// folder should be). Whatever the bytes, opening must not crash; a store held
// elsewhere must say so and start on nothing; one that cannot be written must
// not say it is persistent; and one that says it is persistent must keep its
// writes across a reopen.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

std::string g_dir;
// The user a read-only folder is opened as, when the fuzzer runs as root
// (to whom every folder is writable): nobody.
constexpr uid_t kNobody = 65534;

enum Situation { kAsItIs = 0, kReadOnlyFolder = 1, kHeldElsewhere = 2, kNoFile = 3 };

void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

// Empties a folder, and the folder inside it that the read-only case uses
// (made writable again first). Nobody may pass through them.
void clearDir(const std::string& dir) {
  ::chmod(dir.c_str(), 0755);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string p = dir + "/" + name;
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      clearDir(p);
      ::rmdir(p.c_str());
    } else {
      ::unlink(p.c_str());
    }
  }
  ::closedir(d);
}

// Opens the store as the game would, as nobody where the folder is to be
// read-only to a process that runs as root.
struct AsUser {
  bool switched = false;
  explicit AsUser(bool readOnly) {
    if (readOnly && ::geteuid() == 0) switched = ::seteuid(kNobody) == 0;
  }
  ~AsUser() {
    if (switched && ::seteuid(0) != 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setQuiet(true);
  // Memory-backed when there is one: thousands of stores a second.
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/dragrace-store-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  g_dir = pattern;
  ::chmod(g_dir.c_str(), 0755);  // nobody may reach the folders inside
  std::atexit([] {
    clearDir(g_dir);
    ::rmdir(g_dir.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearDir(g_dir);
  const Situation situation = size > 0 ? static_cast<Situation>((data[0] >> 1) & 3) : kAsItIs;
  const bool linkToNothing = size > 0 && (data[0] & 8);
  std::string folder = g_dir;
  if (situation == kReadOnlyFolder) {
    folder = g_dir + "/ro";
    if (::mkdir(folder.c_str(), 0755) != 0) std::abort();
  }
  std::string path = folder + "/prefs.sqlite3";
  bool withJournal = size >= 5 && (data[0] & 1);
  size_t skip = withJournal ? 5 : size > 0 ? 1 : 0;
  size_t mainEnd = size;
  if (withJournal) {
    size_t len = data[1] | data[2] << 8 | data[3] << 16 | static_cast<size_t>(data[4]) << 24;
    mainEnd = skip + std::min(len, size - skip);
  }
  if (situation == kNoFile) {
    if (linkToNothing) {
      if (::symlink((g_dir + "/gone/nowhere.sqlite3").c_str(), path.c_str()) != 0) std::abort();
    } else {
      writeBytes(g_dir + "/notafolder", data + skip, mainEnd - skip);
      path = g_dir + "/notafolder/prefs.sqlite3";
    }
  } else {
    writeBytes(path, data + skip, mainEnd - skip);
    if (withJournal) writeBytes(path + "-wal", data + mainEnd, size - mainEnd);
  }
  if (situation == kReadOnlyFolder) ::chmod(folder.c_str(), 0555);
  // Another copy's lock: an flock on its own open of the file conflicts with
  // the store's, in this process as in another.
  int holder = -1;
  if (situation == kHeldElsewhere) {
    holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (holder < 0 || ::flock(holder, LOCK_EX | LOCK_NB) != 0) std::abort();
  }

  bool persistent = false;
  int written = 0;
  {
    AsUser user(situation == kReadOnlyFolder);
    eng::Prefs p(path, 0);
    if (situation == kHeldElsewhere && !p.inUseElsewhere()) std::abort();
    // Reads of every type, then writes that must stick.
    (void)p.getFloat("sound", 1.0f);
    (void)p.getString("p1");
    (void)p.hasKey("unlockedlevel");
    written = p.getInt("cash") == 12345 ? 54321 : 12345;
    {
      eng::Prefs::Group purchase(p);
      p.setInt("cash", written);
      p.setString("p1", "fuzz");
    }
    persistent = p.persistent();
    const bool unwritable = (situation == kReadOnlyFolder && (user.switched || ::geteuid() != 0)) ||
                            situation == kNoFile || situation == kHeldElsewhere;
    if (persistent && unwritable) std::abort();
  }
  if (holder >= 0) ::close(holder);
  if (persistent) {
    eng::Prefs again(path, 0);
    if (!again.persistent() || again.getInt("cash") != written || again.getString("p1") != "fuzz") std::abort();
  }
  return 0;
}

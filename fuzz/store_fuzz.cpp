// libFuzzer target: bytes as the store's file (and, when the first byte is
// odd, the next four bytes give the file's length, little-endian, and the
// bytes after the file are its journal), opened the way the game
// opens its store. Whatever the bytes, opening must not crash, and a store
// that says it is persistent must keep its writes across a reopen.
#include <dirent.h>
#include <fcntl.h>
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

void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

// Empties the scratch folder: the store, its journal, the damaged copies.
void clearDir() {
  DIR* d = ::opendir(g_dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") ::unlink((g_dir + "/" + name).c_str());
  }
  ::closedir(d);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setQuiet(true);
  // Memory-backed when there is one: thousands of stores a second.
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/dragrace-store-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  g_dir = pattern;
  std::atexit([] {
    clearDir();
    ::rmdir(g_dir.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearDir();
  std::string path = g_dir + "/prefs.sqlite3";
  bool withJournal = size >= 5 && (data[0] & 1);
  size_t skip = withJournal ? 5 : size > 0 ? 1 : 0;
  size_t mainEnd = size;
  if (withJournal) {
    size_t len = data[1] | data[2] << 8 | data[3] << 16 | static_cast<size_t>(data[4]) << 24;
    mainEnd = skip + std::min(len, size - skip);
  }
  writeBytes(path, data + skip, mainEnd - skip);
  if (withJournal) writeBytes(path + "-wal", data + mainEnd, size - mainEnd);

  bool persistent = false;
  int written = 0;
  {
    eng::Prefs p(path);
    // Reads of every type, then writes that must stick.
    (void)p.getFloat("sound", 1.0f);
    (void)p.getString("p1");
    (void)p.hasKey("unlockedlevel");
    written = p.getInt("cash") == 12345 ? 54321 : 12345;
    p.setInt("cash", written);
    p.setString("p1", "fuzz");
    persistent = p.persistent();
  }
  if (persistent) {
    eng::Prefs again(path);
    if (!again.persistent() || again.getInt("cash") != written || again.getString("p1") != "fuzz") std::abort();
  }
  return 0;
}

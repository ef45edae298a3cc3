#include "platform/app/run_log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/log.h"

namespace eng {

namespace {

constexpr int kMaxLines = 400;   // the log lines kept: a short log, whatever a run prints
constexpr int kMaxFrames = 64;   // the backtrace's depth
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The handler may use only what was ready before the crash: the open file
// and its path as plain characters.
int gFd = -1;
char gPath[4096];
int gLines = 0;

void writeAll(int fd, const char* text, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}
void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void writeNumber(int fd, long v) {
  char buf[24];
  int i = sizeof buf;
  bool negative = v < 0;
  unsigned long u = negative ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    buf[--i] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u > 0 && i > 1);
  if (negative) buf[--i] = '-';
  writeAll(fd, buf + i, sizeof buf - i);
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV, a bad memory access";
    case SIGBUS: return "SIGBUS, a bad memory access";
    case SIGFPE: return "SIGFPE, an arithmetic fault";
    case SIGILL: return "SIGILL, an illegal instruction";
    case SIGABRT: return "SIGABRT, the program aborted";
    default: return "a fatal signal";
  }
}

void onCrash(int sig) {
  if (gFd >= 0) {
    writeText(gFd, "crashed: signal ");
    writeNumber(gFd, sig);
    writeText(gFd, " (");
    writeText(gFd, signalName(sig));
    writeText(gFd, ")\nbacktrace (addr2line -f -C -e BINARY +OFFSET names the lines):\n");
    void* frames[kMaxFrames];
    int n = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, n, gFd);
    ::fsync(gFd);
    writeText(STDERR_FILENO, "dragrace: crashed; the log of this run, with a backtrace, is in ");
    writeText(STDERR_FILENO, gPath);
    writeText(STDERR_FILENO, "\n");
  }
  // The handler was reset on entry: the signal now ends the process as it
  // would have, with its core dump where the system keeps them.
  raise(sig);
}

std::string utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

void writeLine(const std::string& line) {
  if (gFd < 0) return;
  std::string text = line + "\n";
  writeAll(gFd, text.data(), text.size());
}

bool makeDirs(const std::string& dir) {
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    std::string part = dir.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string RunLog::path() {
  std::string base;
  if (const char* s = std::getenv("XDG_STATE_HOME"); s && s[0] == '/') base = s;
  else if (const char* h = std::getenv("HOME"); h && h[0] == '/') base = std::string(h) + "/.local/state";
  else return "";
  return base + "/dragrace/last-run.log";
}

void RunLog::start(const std::string& version, int argc, char** argv) {
  const std::string file = path();
  if (file.empty() || file.size() >= sizeof gPath) return;
  if (!makeDirs(file.substr(0, file.rfind('/')))) return;
  // O_NOFOLLOW: the log is never written through a link someone left there.
  gFd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (gFd < 0) return;
  std::memcpy(gPath, file.c_str(), file.size() + 1);
  std::string command;
  for (int i = 0; i < argc; ++i) command += (i ? " " : "") + std::string(argv[i]);
  writeLine("Redline " + version + ", started " + utcNow());
  writeLine("command: " + command);
  Log::addSink([](LogLevel level, const std::string& line) {
    if (gLines == kMaxLines) writeLine("(the rest of the run's log lines are left out)");
    if (gLines++ >= kMaxLines) return;
    writeLine(std::string(level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "") + line);
  });
  // backtrace() loads its unwinder on first use; done now, the handler
  // never has to.
  void* frame[1];
  backtrace(frame, 1);
  // A stack of its own: a crash from running out of stack can still report.
  static char altStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa{};
  sa.sa_handler = onCrash;
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
}

void RunLog::finish(int status) {
  writeLine("ended " + utcNow() + ", exit status " + std::to_string(status));
}

}  // namespace eng

#include "tests/reliability/game_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace reliability {
namespace {

constexpr uid_t kNobody = 65534;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The command line that starts the game: the binary, behind the emulator a
// build for another machine runs under (qemu, which the kernel here would not
// start by itself).
std::vector<std::string> gameCommand(const std::string& binary, const std::string& prefs, const std::string& script) {
  std::vector<std::string> argv;
  std::istringstream emulator(DRAGRACE_EMULATOR);
  for (std::string word; emulator >> word;) argv.push_back(word);
  for (const char* a : {binary.c_str(), "--headless", "--prefs", prefs.c_str(), "--script", script.c_str()})
    argv.emplace_back(a);
  return argv;
}

// The game as "nobody" starts it: a checkout under a folder only root may
// enter (root's own home) holds a binary nobody else can reach, so a copy of
// it goes where anyone may run it, once a test process.
std::string binaryForNobody() {
  struct Copy {
    std::string dir, binary;
    Copy() {
      dir = (std::filesystem::temp_directory_path() / ("dragrace-nobody-" + std::to_string(getpid()))).string();
      std::filesystem::create_directories(dir);
      chmod(dir.c_str(), 0755);
      binary = dir + "/dragrace";
      std::filesystem::copy_file(gameBinary(), binary, std::filesystem::copy_options::overwrite_existing);
      chmod(binary.c_str(), 0755);
    }
    ~Copy() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Copy copy;
  return copy.binary;
}

}  // namespace

const char* gameBinary() { return DRAGRACE_BINARY; }

GameProcess::GameProcess(const GameOptions& o) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dragrace-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::ofstream(dir_ + "/run.script") << o.script;
  if (o.asOrdinaryUser && geteuid() == 0) {
    chmod(dir_.c_str(), 0755);
    chmod((dir_ + "/run.script").c_str(), 0644);
  }
  // Built before the fork: the child only redirects and starts the game.
  const bool asNobody = o.asOrdinaryUser && geteuid() == 0;
  std::vector<std::string> command =
      gameCommand(asNobody ? binaryForNobody() : std::string(gameBinary()), o.prefs, dir_ + "/run.script");
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int out = open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(120);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (o.fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the game
      rlimit lim{static_cast<rlim_t>(o.fileSizeLimit), static_cast<rlim_t>(o.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    if (o.asOrdinaryUser && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(121);
    }
    setenv("ALSOFT_DRIVERS", "null", 1);
    execvp(argv[0], argv.data());
    _exit(122);
  }
}

GameProcess::~GameProcess() {
  if (!result_) {
    kill();
    wait();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string GameProcess::outputSoFar() const { return slurp(dir_ + "/out"); }

void GameProcess::kill() {
  if (!result_ && pid_ > 0) ::kill(pid_, SIGKILL);
}

GameResult GameProcess::wait() {
  if (result_) return *result_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  GameResult r;
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = slurp(dir_ + "/out");
  r.err = slurp(dir_ + "/err");
  result_ = r;
  return r;
}

GameResult runGame(const GameOptions& options) {
  GameProcess p(options);
  return p.wait();
}

}  // namespace reliability

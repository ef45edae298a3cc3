#pragma once
// The real game binary as a child process, the way a player's launcher or a
// crash would treat it: started with a store and a script, watched, killed.
#include <sys/types.h>

#include <optional>
#include <string>

namespace reliability {

struct GameOptions {
  std::string prefs;            // --prefs FILE
  std::string script;           // the script's text (written to a file)
  bool asOrdinaryUser = false;  // as root: run as "nobody" (permission bits hold)
  long fileSizeLimit = -1;      // bytes (RLIMIT_FSIZE), -1 for none: a full disk
};

// What a finished (or killed) run left behind.
struct GameResult {
  int status = -1;      // exit status, or -1 when killed by a signal
  int signal = 0;       // the signal that ended it
  std::string out, err; // everything it printed
};

class GameProcess {
 public:
  explicit GameProcess(const GameOptions& options);
  ~GameProcess();  // kills and reaps a run still going
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  void kill();           // SIGKILL, now
  std::string outputSoFar() const;  // what it has printed to stdout yet
  GameResult wait();     // until it ends
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string dir_;      // script and captured output
  std::optional<GameResult> result_;
};

// The binary under test (set at build time).
const char* gameBinary();
// Runs a script to the end.
GameResult runGame(const GameOptions& options);

}  // namespace reliability

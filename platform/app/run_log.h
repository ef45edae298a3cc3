#pragma once
// The log of the game's last windowed run, for a player to attach to a bug
// report: $XDG_STATE_HOME/dragrace/last-run.log (by default
// ~/.local/state/dragrace/last-run.log). It holds the version and the
// command line, the run's log lines (the first few hundred), and how the run
// ended: its exit status, or the signal that crashed it with a backtrace.
// Each windowed run on the player's own store starts it afresh; headless
// runs, runs given --prefs and the tools, which tests and scripts start by
// the thousand, leave it alone.
#include <string>

namespace eng {

class RunLog {
 public:
  // Where the log goes: XDG_STATE_HOME when it is an absolute path, else
  // HOME's .local/state; "" when neither is set.
  static std::string path();
  // Opens the log, writes its head and catches the signals of a crash. A log
  // that cannot be written leaves the game running without one.
  static void start(const std::string& version, int argc, char** argv);
  // The run's last line; the signal handlers stay (a crash on the way out).
  static void finish(int status);
};

}  // namespace eng

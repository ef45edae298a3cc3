#pragma once
// The automation script: one command a line, '#' starts a comment.
//
//   load NAME | load #N           frames N | seconds S
//   until COND [within S]         call Class.op
//   print EXPR                    expect EXPR OP VALUE
//   pref set KEY int|float|string VALUE
//   dump [TARGET]                 set TARGET VALUE
//   watch EXPR OP VALUE | unwatch [EXPR]
//   expect log TEXT               expect sound NAME (from the audio glue)
//   clock set ISO-TIME | clock advance S
//
// EXPR and TARGET: Class.field, Class.static, tag:Player, path:Canvas/Pause,
// then .active .position .euler .local.position .name .tag, or any field of a
// behaviour on the object (.text, .interactable); also scene, scene.index,
// timescale, volume, time, frame, pref:KEY, and the names other modules add.
//
// Other modules add commands (click, touch, key, bot, ...) and names through
// the registry below.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace eng {

class Engine;
class Object;

// A script error: the message already names what was wrong; the runner adds
// the line number. Exit status: 1 for a failed expect/until, 2 for usage or parse.
struct ScriptError {
  std::string message;
  int exitCode = 2;
};

// An invariant of `watch EXPR OP VALUE`, checked after every frame.
struct ScriptWatch {
  std::string expr, op, value;
};

struct ScriptContext {
  Engine& engine;
  std::ostream& out;
  float frameTime;                      // the runner's fixed frame time
  std::function<void(int)> runFrames;   // runs N frames (hooks before each, watches after)
  std::vector<ScriptWatch>* watches = nullptr;
};

class ScriptRegistry {
 public:
  using Command = std::function<void(ScriptContext&, const std::vector<std::string>& args)>;
  using Name = std::function<std::optional<Value>(Engine&)>;
  // A command by its first word; throws ScriptError on bad arguments.
  static void addCommand(const std::string& word, Command c);
  // A name usable in EXPR, like "ads.interstitials".
  static void addName(const std::string& name, Name n);
  static const Command* command(const std::string& word);
  static const Name* name(const std::string& name);
  // Called before each frame the script runs (bots, scripted input).
  // Returns an id for removeFrameHook.
  static int addFrameHook(std::function<void(Engine&)> before);
  static void removeFrameHook(int id);
  static void runFrameHooks(Engine& engine);
};

// Resolves EXPR to a value, or throws ScriptError naming the part not found.
Value evaluate(Engine& engine, const std::string& expr);
// Resolves TARGET to an object (tag:, path:, Class.field holding an object, Class).
Object* resolveObject(Engine& engine, const std::string& target);

// Runs one frame of the game; false once the game has quit. Headless runs use
// engine.frame(frameTime); the window loop passes its own (events, present).
using FrameFn = std::function<bool()>;

// Called with each command's words before it runs (the window finishes its
// loading there).
using BeforeCommandFn = std::function<void(const std::vector<std::string>& words)>;

// Runs a whole script; returns the exit status (0, 1 or 2) after printing one
// line "script:LINE: message" to err on failure.
int runScript(Engine& engine, const std::string& text, const std::string& scriptName, std::ostream& out,
              std::ostream& err, float frameTime, FrameFn frame = {}, BeforeCommandFn beforeCommand = {});

// Splits a script line into words; "double quotes" keep spaces in one word,
// and inside them \n is a new line, \" a quote and \\ a backslash.
std::vector<std::string> splitWords(const std::string& line);

// Text as it goes into a one-line message: line breaks, tabs and other
// control characters written as \n, \t, \xHH, so that every error is one line.
std::string oneLine(std::string_view text);

// `expect log` looks at the lines logged since the journal started: the
// game's main starts it before the first scene; a run starts it if nobody
// did. fresh: forget what it holds (a test's fresh start).
void startLogJournal(bool fresh = true);

}  // namespace eng

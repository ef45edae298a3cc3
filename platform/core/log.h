#pragma once
// The diagnostic log: one line per message, to stderr, and to any sinks a test
// or the game adds (for example to check that a damaged store was reported).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static void write(LogLevel level, std::string_view line);
  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }

  // Returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Quiet stops the stderr copy (tests that expect noise); sinks still see it.
  static void setQuiet(bool quiet);

  // A fault in the game's own wiring (a control or a timed call naming an
  // operation its class does not have): the game logs it as an error, once
  // per message; under a handler (EngineTest installs one) it fails the test
  // that made it instead.
  using WiringHandler = std::function<void(const std::string&)>;
  static void wiringError(std::string_view line);
  static void setWiringHandler(WiringHandler handler);  // empty: back to logging
};

// Collects log lines for the lifetime of the object (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view part) const;

 private:
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace eng

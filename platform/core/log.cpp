#include "platform/core/log.h"

#include <cstdio>
#include <map>
#include <set>

namespace eng {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  Log::WiringHandler wiring;
  std::set<std::string> wiringLogged;
  int nextId = 1;
  bool quiet = false;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  std::string text(line);
  if (!state().quiet) std::fprintf(stderr, "dragrace: %s%s\n", prefix(level), text.c_str());
  // Copy: a sink may remove itself.
  auto sinks = state().sinks;
  for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::addSink(Sink sink) {
  int id = state().nextId++;
  state().sinks[id] = std::move(sink);
  return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }
void Log::setQuiet(bool quiet) { state().quiet = quiet; }

void Log::wiringError(std::string_view line) {
  std::string text(line);
  if (auto handler = state().wiring) {
    handler(text);
    return;
  }
  if (state().wiringLogged.insert(text).second) error(text);
}

void Log::setWiringHandler(WiringHandler handler) { state().wiring = std::move(handler); }

LogCapture::LogCapture() {
  id_ = Log::addSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }
bool LogCapture::contains(std::string_view part) const {
  for (auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace eng

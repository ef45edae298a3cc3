#include "platform/app/script.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include <unistd.h>

#include "platform/app/resident_memory.h"
#include "platform/core/clock.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace eng {

namespace {
struct Registry {
  std::map<std::string, ScriptRegistry::Command> commands;
  std::map<std::string, ScriptRegistry::Name> names;
  std::map<int, std::function<void(Engine&)>> hooks;
  int nextHook = 1;
};
Registry& registry() {
  static Registry r;
  return r;
}

// The lines the game logged since the journal started or the last `expect log`.
struct LogJournal {
  int sink = 0;
  std::vector<std::string> lines;
};
LogJournal& logJournal() {
  static LogJournal j;
  return j;
}

// Commands that come with the input, UI, race and window modules.
const char* const kLaterCommands[] = {"click", "touch", "mouse", "key", "type", "slide", "bot", "screenshot"};

[[noreturn]] void fail(std::string message, int code = 2) { throw ScriptError{std::move(message), code}; }

std::vector<std::string> splitDots(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '.') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string join(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) s += (i > from ? "." : "") + parts[i];
  return s;
}

Value prefValue(const std::string& key) {
  Prefs& p = Prefs::current();
  // The store reads a key of another type as the default, which tells the
  // key's type apart without a type query.
  constexpr int kNoInt = -2147483647 - 1;
  int i = p.getInt(key, kNoInt);
  if (i != kNoInt || (p.hasKey(key) && p.getInt(key, 0) == kNoInt)) return i;
  float f = p.getFloat(key, NAN);
  if (!std::isnan(f)) return f;
  if (p.hasKey(key)) return p.getString(key);
  return std::monostate{};  // missing: compares as "none"
}

// A property of an object: the transform and flags, else a field of one of
// its behaviours (".text" of a label, ".interactable" of a button).
std::optional<Value> objectProperty(Object& o, const std::string& prop) {
  if (prop == "active") return o.activeInHierarchy();
  if (prop == "activeSelf") return o.activeSelf();
  if (prop == "name") return o.name;
  if (prop == "tag") return o.tag;
  if (prop == "position") return o.transform.position();
  if (prop == "euler") return o.transform.eulerAngles();
  if (prop == "local.position") return o.transform.localPosition();
  if (prop == "local.euler") return o.transform.localEulerAngles();
  if (prop == "local.scale" || prop == "scale") return o.transform.localScale();
  if (prop == "children") return static_cast<int>(o.children().size());
  for (auto& b : o.behaviours())
    if (!b->isDestroyed())
      if (auto f = findField(*b, prop)) return f->get();
  return std::nullopt;
}

Object* asObject(const Value& v) {
  if (auto* ov = std::get_if<ObjectValue>(&v)) {
    auto p = ov->object.lock();
    return p && !p->isDestroyed() ? p.get() : nullptr;
  }
  return nullptr;
}

// Applies ".a.b" to a value that may be an object.
Value followProperties(Value v, const std::vector<std::string>& parts, size_t from, const std::string& expr) {
  for (size_t i = from; i < parts.size(); ++i) {
    // One axis of a vector: tag:Player.position.z
    if (auto* vec = std::get_if<glm::vec3>(&v); vec && parts[i].size() == 1 && i + 1 == parts.size()) {
      const char axis = parts[i][0];
      if (axis == 'x' || axis == 'y' || axis == 'z') return (*vec)[axis - 'x'];
    }
    Object* o = asObject(v);
    if (!o) {
      if (std::holds_alternative<ObjectValue>(v)) fail("\"" + join(parts, 0, i) + "\" is missing (destroyed or not set) in " + expr);
      fail("\"" + join(parts, 0, i) + "\" is not an object, it has no ." + parts[i]);
    }
    // Two-word properties first (local.position).
    if (i + 1 < parts.size() && parts[i] == "local") {
      if (auto p = objectProperty(*o, "local." + parts[i + 1])) {
        v = *p;
        ++i;
        continue;
      }
    }
    auto p = objectProperty(*o, parts[i]);
    if (!p) fail("object \"" + o->name + "\" has no property or field \"" + parts[i] + "\" (in " + expr + ")");
    v = *p;
  }
  return v;
}

// Longest "A/B/C" (names may hold dots) that names an object.
Object* longestPath(Engine& e, const std::vector<std::string>& parts, size_t& used) {
  for (size_t n = parts.size(); n >= 1; --n) {
    if (Object* o = e.findPath(join(parts, 0, n))) {
      used = n;
      return o;
    }
  }
  return nullptr;
}
}  // namespace

void ScriptRegistry::addCommand(const std::string& word, Command c) { registry().commands[word] = std::move(c); }
void ScriptRegistry::addName(const std::string& name, Name n) { registry().names[name] = std::move(n); }
const ScriptRegistry::Command* ScriptRegistry::command(const std::string& word) {
  auto it = registry().commands.find(word);
  return it == registry().commands.end() ? nullptr : &it->second;
}
const ScriptRegistry::Name* ScriptRegistry::name(const std::string& name) {
  auto it = registry().names.find(name);
  return it == registry().names.end() ? nullptr : &it->second;
}
int ScriptRegistry::addFrameHook(std::function<void(Engine&)> before) {
  int id = registry().nextHook++;
  registry().hooks[id] = std::move(before);
  return id;
}
void ScriptRegistry::removeFrameHook(int id) { registry().hooks.erase(id); }
void ScriptRegistry::runFrameHooks(Engine& engine) {
  auto hooks = registry().hooks;  // a hook may remove itself
  for (auto& [id, hook] : hooks) hook(engine);
}

void startLogJournal(bool fresh) {
  LogJournal& j = logJournal();
  if (j.sink && !fresh) return;
  j.lines.clear();
  if (!j.sink)
    j.sink = Log::addSink([](LogLevel, const std::string& line) {
      // The latest lines only: a long run (or a fuzzer's million) stays small.
      constexpr size_t kKeep = 2000;
      auto& lines = logJournal().lines;
      if (lines.size() >= kKeep) lines.erase(lines.begin(), lines.begin() + kKeep / 2);
      lines.push_back(line);
    });
}

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool inQuote = false, have = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuote && c == '\\' && i + 1 < line.size()) {
      // Inside quotes: \n a new line, \" a quote, \\ a backslash.
      const char n = line[++i];
      if (n == 'n') cur += '\n';
      else if (n == '"' || n == '\\') cur += n;
      else fail(std::string("unknown escape \"\\") + n + "\" (use \\n, \\\" or \\\\)");
    } else if (c == '"') {
      inQuote = !inQuote;
      have = true;
    } else if (!inQuote && (c == ' ' || c == '\t' || c == '\r')) {
      if (have) words.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (inQuote) fail("a quote is not closed");
  if (have) words.push_back(cur);
  return words;
}

namespace {
// The local wall clock as "2026-12-23T10:00:00", the form `clock set` reads.
std::string localIso() {
  const int64_t micros = clock::localMicros();
  int64_t secs = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  const int64_t inDay = secs - days * 86400;
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(inDay / 3600),
                static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
  return buf;
}

}  // namespace

Value evaluate(Engine& e, const std::string& expr) {
  if (expr.empty()) fail("an expression is missing");
  if (expr == "clock") return localIso();
  if (expr == "scene") return e.scenes.activeName();
  if (expr == "scene.index") return e.scenes.activeIndex();
  if (expr == "timescale") return e.time.timeScale();
  if (expr == "volume") return e.volume();
  if (expr == "time") return e.time.time();
  if (expr == "frame") return static_cast<int>(e.time.frameCount());
  if (expr == "memory.rss") return static_cast<int>(residentKb());
  if (expr.rfind("pref:", 0) == 0) return prefValue(expr.substr(5));
  if (auto* n = ScriptRegistry::name(expr)) {
    if (auto v = (*n)(e)) return *v;
    fail("\"" + expr + "\" has no value now");
  }
  if (expr.rfind("tag:", 0) == 0) {
    auto parts = splitDots(expr.substr(4));
    Object* o = e.findWithTag(parts[0]);
    if (!o) fail("no active object tagged \"" + parts[0] + "\"");
    return followProperties(ObjectValue{o->weak_from_this()}, parts, 1, expr);
  }
  if (expr.rfind("path:", 0) == 0) {
    auto parts = splitDots(expr.substr(5));
    size_t used = 0;
    Object* o = longestPath(e, parts, used);
    if (!o) fail("no object at path \"" + parts[0] + "\"");
    return followProperties(ObjectValue{o->weak_from_this()}, parts, used, expr);
  }
  auto parts = splitDots(expr);
  if (parts.size() < 2) fail("unknown name \"" + expr + "\"");
  const std::string& cls = parts[0];
  if (Behaviour* b = e.findBehaviour(cls)) {
    if (auto f = findField(*b, parts[1])) return followProperties(f->get(), parts, 2, expr);
    if (parts[1] == "enabled") return b->isEnabled();
    if (!Statics::find(cls, parts[1])) fail("class " + cls + " has no field \"" + parts[1] + "\"");
  }
  if (Statics::hasClass(cls)) {
    if (auto f = Statics::find(cls, parts[1])) return followProperties(f->get(), parts, 2, expr);
    fail("class " + cls + " has no static \"" + parts[1] + "\"");
  }
  fail("no behaviour of class " + cls + " in the scene (in " + expr + ")");
}

Object* resolveObject(Engine& e, const std::string& target) {
  if (target.rfind("tag:", 0) != 0 && target.rfind("path:", 0) != 0 && target.find('.') == std::string::npos) {
    if (Behaviour* b = e.findBehaviour(target)) return &b->object();
    fail("no behaviour of class " + target + " in the scene");
  }
  Value v = evaluate(e, target);
  Object* o = asObject(v);
  if (!o) fail("\"" + target + "\" is not an object");
  return o;
}

namespace {

void dumpObject(std::ostream& out, Object& o, int depth) {
  out << std::string(depth * 2, ' ') << o.name;
  if (o.tag != "Untagged") out << " [" << o.tag << "]";
  if (!o.activeSelf()) out << " (inactive)";
  bool first = true;
  for (auto& b : o.behaviours()) {
    if (b->isDestroyed()) continue;
    out << (first ? " : " : ", ") << b->className();
    if (!b->isEnabled()) out << " (disabled)";
    if (auto t = findField(*b, "text")) out << " \"" << toString(t->get()) << "\"";
    first = false;
  }
  out << "\n";
  for (auto& c : o.children()) dumpObject(out, *c, depth + 1);
}

bool compareHolds(const Value& actual, const std::string& op, const std::string& text) {
  Value want;
  if (!parseAs(actual, text, want)) want = text;
  if (std::holds_alternative<std::monostate>(actual)) want = text == "none" ? Value{} : Value{text};
  int c = compareValues(actual, want);
  if (op == "==") return c == 0;
  if (op == "!=") return c != 0;
  if (c == 2) return false;
  if (op == "<") return c < 0;
  if (op == "<=") return c <= 0;
  if (op == ">") return c > 0;
  if (op == ">=") return c >= 0;
  fail("unknown comparison \"" + op + "\" (use == != < <= > >=)");
}

// Floats with every digit they carry (%.9g reads back to the same bits), so
// two runs can be compared to the last bit.
std::string exactString(const Value& v) {
  auto one = [](float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return std::string(buf);
  };
  if (auto* f = std::get_if<float>(&v)) return one(*f);
  if (auto* p = std::get_if<glm::vec3>(&v)) return "(" + one(p->x) + ", " + one(p->y) + ", " + one(p->z) + ")";
  return toString(v);
}

}  // namespace

std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += ch;
  }
  return out;
}

namespace {

bool isComparison(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

constexpr int kMaxFrames = 100000000;  // a bound for frames, seconds and until

int parseCount(const std::string& s, const char* what) {
  char* end = nullptr;
  long n = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end || n < 0 || n > kMaxFrames) fail(std::string("\"") + s + "\" is not a " + what);
  return static_cast<int>(n);
}

// Seconds, in double precision: a number too large for a float is as much
// too long as any other past the bound below, never "not a number".
double parseSeconds(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end || !std::isfinite(v) || v < 0) fail("\"" + s + "\" is not a number of seconds");
  return v;
}

// Seconds as a whole number of frames at this frame time, refused past
// kMaxFrames (where the count would leave the int range or run for days).
// The longest time the message names is one that is accepted.
int framesFor(double seconds, float frameTime, const std::string& text, double slack = 1e-4) {
  const double n = std::ceil(seconds / frameTime - slack);
  if (!(n <= kMaxFrames)) {
    char most[32];
    std::snprintf(most, sizeof most, "%.3f", std::floor(kMaxFrames * static_cast<double>(frameTime) * 1000.0) / 1000.0);
    fail("\"" + text + "\" seconds is too long: at most " + most + " s (" + std::to_string(kMaxFrames) +
         " frames of " + std::to_string(frameTime) + " s)");
  }
  return static_cast<int>(std::max(0.0, n));
}

std::string describeWatch(const ScriptWatch& w) { return w.expr + " " + w.op + " " + w.value; }

void checkWatches(Engine& e, const std::vector<ScriptWatch>& watches) {
  for (const ScriptWatch& w : watches) {
    Value v;
    try {
      v = evaluate(e, w.expr);
    } catch (const ScriptError& err) {
      fail("watch " + describeWatch(w) + " at frame " + std::to_string(e.time.frameCount()) + ": " + err.message,
           err.exitCode);
    }
    if (!compareHolds(v, w.op, w.value))
      fail("watch " + describeWatch(w) + " broke at frame " + std::to_string(e.time.frameCount()) + ": " + w.expr +
               " is " + toString(v) + ", expected " + w.op + " " + w.value,
           1);
  }
}

// `set TARGET VALUE`: a field of a behaviour or a static, written as a scene
// or another behaviour would write it, in the field's own type.
void setCommand(Engine& e, const std::string& target, const std::string& text) {
  auto number = [&](float lo, float hi) {
    Value v;
    if (!parseAs(Value{0.0f}, text, v) || !(std::get<float>(v) >= lo && std::get<float>(v) <= hi))
      fail("set " + target + ": \"" + text + "\" is not a number from " + toString(Value{lo}) + " to " +
           toString(Value{hi}));
    return std::get<float>(v);
  };
  if (target == "timescale") return e.time.setTimeScale(number(0.0f, 100.0f));
  if (target == "volume") return e.setVolume(number(0.0f, 1.0f));
  const auto dot = target.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
    fail("usage: set Class.field VALUE, set Class.static VALUE, set tag:T.field VALUE, set timescale|volume VALUE");
  const std::string owner = target.substr(0, dot), field = target.substr(dot + 1);
  std::optional<FieldRef> ref;
  const bool plainClass = owner.find('.') == std::string::npos && owner.rfind("tag:", 0) != 0 &&
                          owner.rfind("path:", 0) != 0;
  if (plainClass) {
    Behaviour* b = e.findBehaviour(owner);
    if (b) ref = findField(*b, field);
    if (!ref && Statics::hasClass(owner)) ref = Statics::find(owner, field);
    if (!ref) {
      if (b) fail("class " + owner + " has no field \"" + field + "\"");
      if (Statics::hasClass(owner)) fail("class " + owner + " has no static \"" + field + "\"");
      fail("no behaviour of class " + owner + " in the scene (in " + target + ")");
    }
  } else {
    Object* o = asObject(evaluate(e, owner));
    if (!o) fail("\"" + owner + "\" is not an object (in " + target + ")");
    if (field == "active") {
      Value v;
      if (!parseAs(Value{false}, text, v)) fail("set " + target + ": \"" + text + "\" is not true or false");
      o->setActive(std::get<bool>(v));
      return;
    }
    for (auto& b : o->behaviours())
      if (!b->isDestroyed())
        if ((ref = findField(*b, field))) break;
    if (!ref) fail("object \"" + o->name + "\" has no field \"" + field + "\" (in " + target + ")");
  }
  if (!ref->set) fail(target + " is read only");
  const Value like = ref->get();
  Value v;
  if (!parseAs(like, text, v)) fail("set " + target + ": \"" + text + "\" does not fit the field (it holds " + toString(like) + ")");
  if (!ref->set(v)) fail("set " + target + ": the field does not take \"" + text + "\"");
}

void clockCommand(const std::vector<std::string>& w) {
  if (w.size() == 3 && w[1] == "set") {
    int64_t t = 0;
    if (!clock::parseIso(w[2].c_str(), t))
      fail("clock set: \"" + w[2] + "\" is not a time like 2026-12-23T10:00:00 (local), ...Z or ...+01:00");
    clock::set(t);
  } else if (w.size() == 3 && w[1] == "advance") {
    char* end = nullptr;
    const double d = std::strtod(w[2].c_str(), &end);
    // Up to a thousand years either way: far enough for any waiting period.
    if (w[2].empty() || *end || !std::isfinite(d) || std::abs(d) > 3.2e10)
      fail("clock advance: \"" + w[2] + "\" is not a number of seconds");
    clock::advance(d);
  } else {
    fail("usage: clock set ISO-TIME | clock advance SECONDS");
  }
}

void expectLog(const std::string& text) {
  LogJournal& j = logJournal();
  for (const std::string& line : j.lines)
    if (line.find(text) != std::string::npos) {
      j.lines.clear();
      return;
    }
  std::string seen = j.lines.empty() ? "nothing was logged" : "the last line is \"" + j.lines.back() + "\"";
  fail("expect log \"" + text + "\" failed: no such line since the start or the last expect log (" +
           std::to_string(j.lines.size()) + " lines; " + seen + ")",
       1);
}

void runCommand(ScriptContext& ctx, const std::vector<std::string>& w) {
  Engine& e = ctx.engine;
  const std::string& cmd = w[0];
  auto need = [&](size_t n, const char* usage) {
    if (w.size() != n) fail(std::string("usage: ") + usage);
  };
  if (cmd == "load") {
    need(2, "load NAME | load #N");
    bool ok = w[1][0] == '#' ? e.scenes.load(parseCount(w[1].substr(1), "build index")) : e.scenes.load(w[1]);
    if (!ok) fail("no scene \"" + w[1] + "\" in the build list");
    ctx.runFrames(1);
  } else if (cmd == "frames") {
    need(2, "frames N");
    ctx.runFrames(parseCount(w[1], "frame count"));
  } else if (cmd == "seconds") {
    need(2, "seconds S");
    ctx.runFrames(framesFor(parseSeconds(w[1]), ctx.frameTime, w[1]));
  } else if (cmd == "until") {
    if (!(w.size() == 4 || (w.size() == 6 && w[4] == "within")) || !isComparison(w[2]))
      fail("usage: until EXPR OP VALUE [within SECONDS]");
    const double limit = w.size() == 6 ? parseSeconds(w[5]) : 120.0;
    int maxFrames = framesFor(limit, ctx.frameTime, w.size() == 6 ? w[5] : "120", 0.0);
    for (int i = 0;; ++i) {
      if (compareHolds(evaluate(e, w[1]), w[2], w[3])) break;
      if (i >= maxFrames || e.quitRequested())
        fail("until " + w[1] + " " + w[2] + " " + w[3] + " did not hold within " + w[1 + 4 * (w.size() == 6)] +
                 (w.size() == 6 ? " s" : "120 s") + "; it is " + toString(evaluate(e, w[1])),
             1);
      ctx.runFrames(1);
    }
  } else if (cmd == "call") {
    need(2, "call Class.op");
    auto dot = w[1].find('.');
    if (dot == std::string::npos) fail("usage: call Class.op");
    std::string cls = w[1].substr(0, dot), op = w[1].substr(dot + 1);
    Behaviour* b = e.findBehaviour(cls);
    if (!b) fail("no behaviour of class " + cls + " in the scene");
    auto fn = findOp(*b, op);
    if (!fn) fail("class " + cls + " has no operation \"" + op + "\"");
    fn();
  } else if (cmd == "print") {
    if (w.size() == 3 && w[2] == "exact") {
      ctx.out << w[1] << " = " << exactString(evaluate(e, w[1])) << "\n";
      return;
    }
    need(2, "print EXPR [exact]");
    ctx.out << w[1] << " = " << toString(evaluate(e, w[1])) << "\n";
  } else if (cmd == "expect" && w.size() == 3 && w[1] == "log") {
    expectLog(w[2]);
  } else if (cmd == "expect" && w.size() == 3 && ScriptRegistry::command("expect " + w[1])) {
    (*ScriptRegistry::command("expect " + w[1]))(ctx, w);  // expect sound NAME, from its module
  } else if (cmd == "expect") {
    if (w.size() != 4 || !isComparison(w[2]))
      fail("usage: expect EXPR OP VALUE, expect log TEXT or expect sound NAME");
    Value v = evaluate(e, w[1]);
    if (!compareHolds(v, w[2], w[3]))
      fail("expect " + w[1] + " " + w[2] + " " + w[3] + " failed: " + w[1] + " is " + toString(v), 1);
  } else if (cmd == "pref") {
    if (w.size() != 5 || w[1] != "set") fail("usage: pref set KEY int|float|string VALUE");
    Prefs& p = Prefs::current();
    Value v;
    if (w[3] == "int") {
      if (!parseAs(Value{0}, w[4], v)) fail("\"" + w[4] + "\" is not an int");
      p.setInt(w[2], std::get<int>(v));
    } else if (w[3] == "float") {
      if (!parseAs(Value{0.0f}, w[4], v)) fail("\"" + w[4] + "\" is not a float");
      p.setFloat(w[2], std::get<float>(v));
    } else if (w[3] == "string") {
      p.setString(w[2], w[4]);
    } else {
      fail("pref type must be int, float or string, not \"" + w[3] + "\"");
    }
  } else if (cmd == "set") {
    need(3, "set TARGET VALUE");
    setCommand(e, w[1], w[2]);
  } else if (cmd == "watch") {
    if (w.size() != 4 || !isComparison(w[2])) fail("usage: watch EXPR OP VALUE");
    ScriptWatch watch{w[1], w[2], w[3]};
    checkWatches(e, {watch});  // it must hold from the start
    ctx.watches->push_back(std::move(watch));
  } else if (cmd == "unwatch") {
    if (w.size() > 2) fail("usage: unwatch [EXPR]");
    const size_t before = ctx.watches->size();
    std::erase_if(*ctx.watches, [&](const ScriptWatch& x) { return w.size() == 1 || x.expr == w[1]; });
    if (w.size() == 2 && ctx.watches->size() == before) fail("unwatch: nothing watches " + w[1]);
  } else if (cmd == "clock") {
    clockCommand(w);
  } else if (cmd == "dump") {
    if (w.size() > 2) fail("usage: dump [TARGET]");
    if (w.size() == 2) {
      dumpObject(ctx.out, *resolveObject(e, w[1]), 0);
    } else {
      ctx.out << "scene " << e.scenes.activeName() << "\n";
      for (auto& r : e.allRoots()) dumpObject(ctx.out, *r, 0);
    }
  } else if (auto* c = ScriptRegistry::command(cmd)) {
    (*c)(ctx, w);
  } else {
    for (const char* later : kLaterCommands)
      if (cmd == later) fail("command \"" + cmd + "\" is not available yet in this build");
    fail("unknown command \"" + cmd + "\"");
  }
}
}  // namespace

int runScript(Engine& engine, const std::string& text, const std::string& scriptName, std::ostream& out,
              std::ostream& err, float frameTime, FrameFn frame, BeforeCommandFn beforeCommand) {
  startLogJournal(false);
  std::vector<ScriptWatch> watches;
  ScriptContext ctx{engine, out, frameTime, {}, &watches};
  ctx.runFrames = [&](int n) {
    for (int i = 0; i < n && !engine.quitRequested(); ++i) {
      ScriptRegistry::runFrameHooks(engine);
      if (frame) {
        if (!frame()) break;
      } else {
        engine.frame(frameTime);
      }
      checkWatches(engine, watches);
    }
  };
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    try {
      // '#' starts a comment, outside quotes.
      bool inQuote = false;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') inQuote = !inQuote;
        // ...at the start of a word, except "#N" (a build index).
        bool wordStart = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        bool buildIndex = i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
        if (line[i] == '#' && !inQuote && wordStart && !buildIndex) {
          line.resize(i);
          break;
        }
      }
      auto words = splitWords(line);
      if (words.empty()) continue;
      if (beforeCommand) beforeCommand(words);
      runCommand(ctx, words);
      out.flush();
    } catch (const ScriptError& e) {
      out.flush();
      err << oneLine(scriptName) << ":" << lineNo << ": " << oneLine(e.message) << "\n";
      return e.exitCode;
    }
    if (engine.quitRequested()) break;
  }
  return 0;
}

}  // namespace eng

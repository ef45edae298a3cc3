/*
 * Finds fields and operations by name by running describe() with a Describer that keeps what
 * matches, so there is no stored table for each behaviour. Classes with static fields are
 * registered in a map together with the values those fields held at that moment, and resetAll()
 * runs their describe functions again to write the values back.
 */
#include "platform/core/describe.h"

#include <map>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace eng {

std::weak_ptr<Object> objectWeak(const Behaviour& b) { return b.object().weak_from_this(); }

template <class T>
static FieldRef plainField(T& v) {
  // Both lambdas refer to the field itself, so reads are live and the FieldRef must not outlive
  // the field's owner. A value of another type is refused with false and changes nothing.
  return FieldRef{[&v]() -> Value { return v; },
                  [&v](const Value& in) {
                    if (auto* p = std::get_if<T>(&in)) {
                      v = *p;
                      return true;
                    }
                    return false;
                  }};
}

FieldRef fieldRef(bool& v) { return plainField(v); }
FieldRef fieldRef(int& v) { return plainField(v); }
FieldRef fieldRef(std::string& v) { return plainField(v); }
FieldRef fieldRef(glm::vec3& v) { return plainField(v); }
FieldRef fieldRef(float& v) {
  // Also takes a whole number, so setting 2 stores 2.0f.
  return FieldRef{[&v]() -> Value { return v; },
                  [&v](const Value& in) {
                    if (auto* f = std::get_if<float>(&in)) v = *f;
                    else if (auto* i = std::get_if<int>(&in)) v = static_cast<float>(*i);
                    else return false;
                    return true;
                  }};
}
FieldRef fieldRef(Ref<Object>& v) {
  // The empty setter makes object references read-only here. The value holds a weak pointer, so
  // keeping it does not keep the object alive.
  return FieldRef{[&v]() -> Value {
                    Object* o = v.get();
                    return o ? Value{ObjectValue{o->weak_from_this()}} : Value{ObjectValue{}};
                  },
                  {}};
}

void describeBehaviour(Behaviour& b, Describer& d) {
  // Set before describe() runs, because the entries are handed over during that call.
  d.self_ = &b;
  b.describe(d);
}

namespace {
// Visits the list and keeps what matches one name, or (listing) every name.
// A lookup keeps no names: the script looks fields up every frame.
class Finder : public Describer {
 public:
  explicit Finder(std::string_view want, bool listing = false) : want_(want), listing_(listing) {}
  bool wants(std::string_view name) const override { return listing_ || name == want_; }
  void field(std::string_view name, FieldRef ref) override {
    if (listing_) fields.emplace_back(name);
    // The first entry of a name wins; a later duplicate is ignored.
    if (name == want_ && !fieldFound) fieldFound = std::move(ref);
  }
  void op(std::string_view name, std::function<void()> fn) override {
    if (listing_) ops.emplace_back(name);
    if (name == want_ && !opFound) opFound = std::move(fn);
  }
  using Describer::field;
  using Describer::op;
  // A view, not a copy: the name must outlive the Finder, which here lives only for one lookup.
  std::string_view want_;
  bool listing_;
  std::optional<FieldRef> fieldFound;
  std::function<void()> opFound;
  std::vector<std::string> fields, ops;
};
}  // namespace

// Returns an empty function when nothing matches, so test it before calling; calling an empty
// std::function throws.
std::function<void()> findOp(Behaviour& b, std::string_view name) {
  Finder f(name);
  describeBehaviour(b, f);
  return f.opFound;
}
std::optional<FieldRef> findField(Behaviour& b, std::string_view name) {
  Finder f(name);
  describeBehaviour(b, f);
  return f.fieldFound;
}
bool hasField(Behaviour& b, std::string_view name) { return findField(b, name).has_value(); }
std::vector<std::string> fieldNames(Behaviour& b) {
  Finder f("", true);
  describeBehaviour(b, f);
  return f.fields;
}
std::vector<std::string> opNames(Behaviour& b) {
  Finder f("", true);
  describeBehaviour(b, f);
  return f.ops;
}

namespace {
struct StaticClass {
  Statics::DescribeFn describe;
  std::vector<std::pair<std::string, Value>> startValues;
};
// Built on first use, so classes can register during static initialisation whatever the order of
// the source files. std::less<> allows lookup by string_view without making a string.
std::map<std::string, StaticClass, std::less<>>& staticClasses() {
  static std::map<std::string, StaticClass, std::less<>> m;
  return m;
}
class StaticsRecorder : public Describer {
 public:
  // Calls the getter now and keeps the value, not the reference.
  void field(std::string_view name, FieldRef ref) override { values.emplace_back(std::string(name), ref.get()); }
  void op(std::string_view, std::function<void()>) override {}
  using Describer::field;
  std::vector<std::pair<std::string, Value>> values;
};
class StaticsResetter : public Describer {
 public:
  explicit StaticsResetter(const StaticClass& c) : c_(c) {}
  void field(std::string_view name, FieldRef ref) override {
    for (auto& [n, v] : c_.startValues)
      if (n == name && ref.set) ref.set(v);
  }
  void op(std::string_view, std::function<void()>) override {}
  using Describer::field;
  const StaticClass& c_;
};
}  // namespace

// Whatever the fields hold during this call becomes their start values, so it must run before
// anything changes them. Adding the same name again replaces the earlier entry.
bool Statics::add(const char* className, DescribeFn describe) {
  StaticsRecorder rec;
  describe(rec);
  staticClasses()[className] = StaticClass{describe, std::move(rec.values)};
  return true;
}

std::optional<FieldRef> Statics::find(std::string_view className, std::string_view name) {
  auto it = staticClasses().find(className);
  if (it == staticClasses().end()) return std::nullopt;
  Finder f(name);
  // No behaviour is involved, so the describe function is called directly, without
  // describeBehaviour.
  it->second.describe(f);
  return f.fieldFound;
}

bool Statics::hasClass(std::string_view className) { return staticClasses().count(className) > 0; }

void Statics::resetAll() {
  for (auto& [name, c] : staticClasses()) {
    StaticsResetter r(c);
    c.describe(r);
  }
}

}  // namespace eng

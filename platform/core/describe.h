#pragma once
// Reflection: each behaviour lists its fields and operations once, in
// describe(Describer&). That single list serves timed calls by operation name,
// control bindings in the scene builders, the scene dump and the automation
// script, so the names given here are the game's own names, letter for letter.
//
//   void describe(eng::Describer& d) override {
//     d.field("MissionComplete", MissionComplete);
//     d.op("pause", &GameMnger::pause);
//   }
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace eng {

class Behaviour;
class Object;

// A readable (and usually writable) field.
struct FieldRef {
  std::function<Value()> get;
  std::function<bool(const Value&)> set;  // empty: read-only
};

std::weak_ptr<Object> objectWeak(const Behaviour& b);

FieldRef fieldRef(bool& v);
FieldRef fieldRef(int& v);
FieldRef fieldRef(float& v);
FieldRef fieldRef(std::string& v);
FieldRef fieldRef(glm::vec3& v);
FieldRef fieldRef(Ref<Object>& v);
template <class T>
FieldRef fieldRef(Ref<T>& v) {  // a reference to a behaviour reads as its object
  return FieldRef{[&v]() -> Value {
                    T* t = v.get();
                    return t ? Value{ObjectValue{objectWeak(*t)}} : Value{ObjectValue{}};
                  },
                  {}};
}

class Describer {
 public:
  virtual ~Describer() = default;
  virtual void field(std::string_view name, FieldRef ref) = 0;
  virtual void op(std::string_view name, std::function<void()> fn) = 0;

  // Whether this describer takes the field or operation of that name: a
  // lookup of one name (the script's, every frame) makes no handles for the
  // others.
  virtual bool wants(std::string_view /*name*/) const { return true; }

  template <class T>
  void field(std::string_view name, T& v) {
    if (wants(name)) field(name, fieldRef(v));
  }
  template <class C>
  void op(std::string_view name, void (C::*fn)()) {
    if (!wants(name)) return;
    C* self = static_cast<C*>(self_);
    op(name, [self, fn] { (self->*fn)(); });
  }

  // The behaviour being described; set by describeBehaviour.
  Behaviour* self_ = nullptr;
};

void describeBehaviour(Behaviour& b, Describer& d);

// Lookups built on describe.
std::function<void()> findOp(Behaviour& b, std::string_view name);
bool hasField(Behaviour& b, std::string_view name);
std::optional<FieldRef> findField(Behaviour& b, std::string_view name);
std::vector<std::string> fieldNames(Behaviour& b);
std::vector<std::string> opNames(Behaviour& b);

// Statics that the game keeps across scenes are real static members of the
// classes that own them; each owning class registers them once so that the
// script can read them ("AutoRace.st") and tests can put every one back to its
// start-of-application value.
class Statics {
 public:
  using DescribeFn = void (*)(Describer&);
  // Called from a static initialiser; records the start values.
  static bool add(const char* className, DescribeFn describe);
  static std::optional<FieldRef> find(std::string_view className, std::string_view name);
  static bool hasClass(std::string_view className);
  static void resetAll();
};

}  // namespace eng

#define ENG_CONCAT2(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT2(a, b)
// In the class's .cpp: ENG_STATICS(AutoRace, [](eng::Describer& d) { d.field("st", AutoRace::st); })
#define ENG_STATICS(Class, fn) \
  static const bool ENG_CONCAT(kStatics_, Class) = ::eng::Statics::add(#Class, fn)

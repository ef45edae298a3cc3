#pragma once
// A behaviour: a component of an object with lifecycle steps. The game's
// classes and the engine's own components (bodies, colliders, cameras, UI
// controls, audio sources) all derive from it.
//
// Lifecycle, in the order the engine runs it (see Engine::frame):
//   created     when the object first becomes active in the hierarchy (all
//               creations of a scene load run before any start step);
//               also for a disabled behaviour
//   enabled     after created, and whenever it is enabled again while active
//   disabled    on disable, on deactivation and before destruction
//   start       once, before the first update, only while enabled
//   fixedStep   each fixed step (0.02 s of game time)
//   update      every frame
//   afterUpdate every frame after all updates, timed calls and routines
//   gui         the GUI pass
//   destroyed   at the end of the frame in which it was destroyed
//   quitting    when the application quits
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/routine.h"

namespace eng {

class Object;
class Transform;
class Engine;
class Describer;
class Collider;   // platform/physics
struct Collision;  // platform/physics

class Behaviour : public std::enable_shared_from_this<Behaviour> {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  // The game's class name ("GameMnger"); set with ENG_BEHAVIOUR.
  virtual const char* className() const = 0;
  // Fields and operations, once (see describe.h).
  virtual void describe(Describer&) {}

  virtual void created() {}
  virtual void enabled() {}
  virtual void disabled() {}
  virtual void start() {}
  // The per-frame steps. The base ones do nothing; the first call of one
  // marks this behaviour as not having that step, and the frame loop stops
  // visiting it there (most components have no per-frame work). An
  // override must not call them.
  virtual void fixedStep() { idleSteps_ |= kIdleFixedStep; }
  virtual void update() { idleSteps_ |= kIdleUpdate; }
  virtual void afterUpdate() { idleSteps_ |= kIdleAfterUpdate; }
  virtual void triggerEntered(Collider&) {}
  virtual void collided(const Collision&) {}
  virtual void gui() { idleSteps_ |= kIdleGui; }
  virtual void destroyed() {}
  virtual void quitting() {}

  Object& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  // Timed calls of one of this behaviour's own operations, by name, in game
  // time. A name that describe() does not list is reported in the log.
  void invoke(std::string_view op, float delay);
  void invokeRepeating(std::string_view op, float delay, float rate);
  void cancelInvoke(std::string_view op);
  void cancelInvoke();  // all of this behaviour's
  bool isInvoking(std::string_view op) const;

  // Routines: start runs the routine at once up to its first wait. A named
  // routine can be stopped by name. Deactivating the object or destroying the
  // behaviour stops its routines.
  void startRoutine(Routine routine, std::string name = {});
  void stopRoutine(std::string_view name);
  void stopAllRoutines();

  std::shared_ptr<Behaviour> sharedFromThisBase() { return weak_from_this().lock(); }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;  // enabled() ran and disabled() has not yet
  bool started_ = false;
  enum : uint8_t { kIdleFixedStep = 1, kIdleUpdate = 2, kIdleAfterUpdate = 4, kIdleGui = 8 };
  uint8_t idleSteps_ = 0;  // the steps this behaviour turned out not to have
  bool destroyed_ = false;
  bool destroyPending_ = false;
};

}  // namespace eng

// Inside a behaviour class: ENG_BEHAVIOUR(GameMnger)
#define ENG_BEHAVIOUR(Class)                          \
 public:                                              \
  static const char* staticClassName() { return #Class; } \
  const char* className() const override { return #Class; }

#pragma once
// The engine: the live objects, the frame loop, time, scenes, timed calls and
// routines, and the application-wide settings (time scale, global volume)
// that survive scene loads.
//
// One frame, in order:
//   read input; advance time; load a requested scene; pending start steps;
//   fixed steps (each: fixedStep callbacks, physics step, trigger and
//   collision callbacks); updates; due timed calls and resumed routines;
//   afterUpdate steps; render; GUI pass; end-of-frame routines; deferred
//   destruction.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/subsystem.h"
#include "platform/core/scenes.h"
#include "platform/core/time.h"

namespace eng {

// A template: a function that fills a fresh object (the engine's form of a
// prefab). Instantiation runs its lifecycle like any object that turns active.
using Template = std::function<void(Object& root)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; behaviours reach it through engine().
  static Engine& current();
  static bool exists();

  Time time;
  Scenes scenes;
  Application app;
  std::mt19937 random{12345};  // the camera shake draws from it; from the seed again at each load
  // The seed (--seed): now, and at every scene load.
  void seedRandom(uint32_t seed) {
    seed_ = seed;
    random.seed(seed);
  }
  float randomRange(float lo, float hi);

  // Global volume (listener gain), kept across scene loads.
  float volume() const { return volume_; }
  void setVolume(float v);

  // Objects. New objects are roots of the current scene unless a parent is given.
  Object& createObject(std::string name, Object* parent = nullptr);
  Object& instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);
  void destroy(Object& o);     // deferred to the end of the frame
  void destroy(Behaviour& b);  // deferred to the end of the frame
  void dontDestroyOnLoad(Object& o);

  // Lookups over the live objects (the scene and the persistent ones).
  Object* findWithTag(std::string_view tag) const;  // active objects only
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  Object* findPath(std::string_view path) const;  // "Canvas/Pause", including inactive
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    // Over both lists in place, as the tag searches: a HUD asks every frame.
    for (const auto* list : {&roots_, &persistent_})
      for (auto& r : *list)
        if (includeInactive || r->activeSelf())
          if (T* t = r->template getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Behaviour* findBehaviour(std::string_view className) const;  // also on inactive objects
  std::vector<std::shared_ptr<Object>> allRoots() const;
  const std::vector<std::shared_ptr<Object>>& sceneRoots() const { return roots_; }

  // Frame loop.
  void frame(float realDt);
  // Loads a scene at once (tests and the runner's first scene); the normal way
  // is scenes.load, which takes effect at the start of the next frame.
  void loadNow(int buildIndex);
  void quit();  // runs every quitting step once; the runner stops after this frame
  bool quitRequested() const { return quit_; }

  // Services of the frame loop. subsystem<T>() finds the engine's T or makes
  // one (T(Engine&)) owned by this engine, so each engine gets its own world.
  void addSubsystem(Subsystem* s);
  void removeSubsystem(Subsystem* s);
  // Behaviours ask for their services every frame (Input::of, PhysicsWorld::of);
  // each type's answer is kept until the list of services changes, so the
  // dynamic_cast walk runs once per type, not once per ask.
  template <class T>
  T* findSubsystem() const {
    const std::type_info* key = &typeid(T);
    for (const FoundSubsystem& f : found_)
      if (f.type == key) return static_cast<T*>(f.subsystem);
    T* found = nullptr;
    for (auto* s : subsystems_)
      if ((found = dynamic_cast<T*>(s))) break;
    found_.push_back({key, found});
    return found;
  }
  template <class T>
  T& subsystem() {
    if (T* t = findSubsystem<T>()) return *t;
    auto p = std::make_unique<T>(*this);
    T& ref = *p;
    adopt(std::move(p));
    return ref;
  }
  void adopt(std::unique_ptr<Subsystem> s);

  // Timed calls (Behaviour::invoke and friends land here).
  void scheduleCall(Behaviour& b, std::string_view op, float delay, float rate);
  void cancelCalls(const Behaviour& b, std::string_view op);  // "" cancels all of b
  bool hasCall(const Behaviour& b, std::string_view op) const;
  size_t pendingCalls() const;

  // Routines (Behaviour::startRoutine and friends land here).
  void startRoutine(Behaviour& b, Routine r, std::string name);
  void stopRoutines(const Behaviour* b, const Object* under, std::string_view name);

  // Used by Object and Behaviour while building and activating.
  bool lifecycleLive() const { return live_; }
  void objectBecameActive(Object& o);
  void objectBecameInactive(Object& o);
  void behaviourAdded(Behaviour& b);
  void behaviourEnabledChanged(Behaviour& b);
  void detachRoot(Object& o);
  void attachRoot(std::shared_ptr<Object> o);

  // Per-behaviour steps, for subsystems that dispatch callbacks (physics).
  void forEachLive(const std::function<void(Behaviour&)>& fn);

 private:
  // One per-frame step over the live list, skipping the behaviours that
  // turned out not to have it.
  enum Step { kFixedStepList, kUpdateList, kAfterUpdateList, kGuiList, kStepLists };
  template <class Fn>
  void eachLiveStep(Step step, uint8_t idleMark, Fn&& fn);

 private:
  struct TimedCall;
  struct RoutineSlot;
  template <class Fn>
  void eachSubsystem(Fn&& fn);
  void runLifecycleOnActivation(Object& o);
  void runCreated(Behaviour& b);
  void callEnabled(Behaviour& b);
  void callDisabled(Behaviour& b);
  void runPendingStarts();
  bool updateHold();  // true while a subsystem holds the game
  void heldFrame(float realDt);
  void runTimedCalls();
  void resumeRoutines(WaitKind kind);
  void resume(RoutineSlot& slot);
  void runDestruction();
  void destroyNow(Object& o);
  void destroyBehaviourNow(Behaviour& b);
  void unloadScene();
  void startSceneClock();
  void compactLive();

  std::vector<std::shared_ptr<Object>> roots_;
  std::vector<std::shared_ptr<Object>> persistent_;
  std::vector<Behaviour*> liveList_;  // created and not destroyed, in creation order
  bool liveDirty_ = false;
  // Per step, the live behaviours that have it (in live-list order); made
  // again from the live list when it changed or a behaviour turned out idle.
  std::vector<Behaviour*> stepLists_[kStepLists];
  bool stepListsStale_ = true;
  std::vector<std::weak_ptr<Behaviour>> pendingStarts_;
  std::vector<std::weak_ptr<Object>> pendingDestroyObjects_;
  std::vector<std::weak_ptr<Behaviour>> pendingDestroyBehaviours_;
  std::vector<Subsystem*> subsystems_;
  struct FoundSubsystem {
    const std::type_info* type;
    void* subsystem;  // the T* found (null: none), as findSubsystem<T> cast it
  };
  mutable std::vector<FoundSubsystem> found_;  // emptied whenever subsystems_ changes
  std::vector<std::unique_ptr<Subsystem>> owned_;
  // Destroyed this frame; freed after the live list is compacted.
  std::vector<std::shared_ptr<Object>> graveyard_;
  std::vector<std::shared_ptr<Behaviour>> keepBehaviours_;
  std::vector<TimedCall> calls_;  // a binary heap on (due, seq)
  uint64_t callSeq_ = 0;
  uint32_t seed_ = 12345;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  bool live_ = true;
  bool quit_ = false;
  bool held_ = false;  // an advert card stops the game (Subsystem::holdsGame)
  float volume_ = 1.0f;
};

}  // namespace eng

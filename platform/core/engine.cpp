#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/log.h"

namespace eng {

namespace {
// Engines alive, oldest first; the newest is current. An engine made inside
// another's life (a tool that runs races of its own) hands "current" back to
// the outer one when it goes, whatever order they are destroyed in.
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

// One pending call, held in the calls_ heap. The target is weak, so a waiting call does not keep
// its behaviour alive, and the operation is kept by name and looked up again when it falls due.
struct Engine::TimedCall {
  double due;
  uint64_t seq;
  std::weak_ptr<Behaviour> target;
  std::string op;
  float rate;  // < 0: once
  bool cancelled;
};

// One running coroutine and what it waits for. The slot owns the handle: the frame is destroyed in
// resumeRoutines, in startRoutine when refused, or in the engine's destructor, while other code
// only sets dead.
struct Engine::RoutineSlot {
  std::weak_ptr<Behaviour> owner;
  Routine::Handle handle;
  std::string name;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  // The first frame in which the routine may be resumed, whatever it waits for; resume() sets it.
  long readyFrame = 0;
  bool dead = false;
  // True while the coroutine is on the call stack; its frame must not be destroyed then, even if
  // it has just stopped itself.
  bool running = false;
};

namespace {
// Min-heap on (due, seq): earlier first, and in scheduling order on a tie.
auto laterCall = [](const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; };
}  // namespace

Engine::Engine() { liveEngines().push_back(this); }

Engine::~Engine() {
  unloadScene();
  // A copy: each destruction takes its object off the persistent list.
  const auto persistent = persistent_;
  for (auto& p : persistent) destroyNow(*p);
  persistent_.clear();
  compactLive();
  // Coroutine frames are not freed by dropping their handles, so each one still held is destroyed
  // by hand.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  subsystems_.clear();
  // The cached answers point at services about to be destroyed, so they go before the services do.
  found_.clear();
  while (!owned_.empty()) owned_.pop_back();  // newest first
  // Last, so that hooks and service destructors run above can still reach this engine through
  // current().
  std::erase(liveEngines(), this);
}

// Needs at least one live engine; exists() tells whether there is one.
Engine& Engine::current() { return *liveEngines().back(); }
bool Engine::exists() { return !liveEngines().empty(); }

// Draws from the half-open range from lo up to hi, and needs lo <= hi. Each draw advances the
// sequence shared with other users of random.
float Engine::randomRange(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

void Engine::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

// ---- objects ---------------------------------------------------------------

Object& Engine::createObject(std::string name, Object* parent) {
  auto o = std::make_shared<Object>(*this, std::move(name));
  o->parent_ = parent;
  // The parent's child list or the root list holds the owning pointer; the reference returned
  // stays valid only as long as something owns the object.
  if (parent) parent->children_.push_back(o);
  else roots_.push_back(o);
  o->refreshActive(parent ? parent->activeInHierarchy_ : true);
  return *o;
}

Object& Engine::instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
  // The template fills the object before any of its behaviours is created,
  // as a scene load does.
  bool wasLive = live_;
  // With live_ off, behaviourAdded does nothing, so hooks wait until the object is filled and
  // placed. The old value is restored afterwards, not true: inside a scene build the hooks must
  // still wait for loadNow's own walk.
  live_ = false;
  Object& o = createObject("Object", parent);
  if (t) t(o);
  o.transform.setPosition(position);
  o.transform.setRotation(rotation);
  live_ = wasLive;
  if (live_ && o.activeInHierarchy_) runLifecycleOnActivation(o);
  return o;
}

void Engine::runLifecycleOnActivation(Object& o) {
  if (!o.activeInHierarchy_) return;
  objectBecameActive(o);
  // Hooks may add, move or destroy children, hence the copy. The parent_ test below skips a child
  // that has left this object since the copy was made.
  auto kids = o.children_;
  for (auto& c : kids)
    if (c->parent_ == &o) runLifecycleOnActivation(*c);
}

void Engine::destroy(Object& o) {
  // The pending flag lets an object enter the queue only once, however often it is asked for in a
  // frame.
  if (o.destroyPending_ || o.destroyed_) return;
  o.destroyPending_ = true;
  pendingDestroyObjects_.push_back(o.weak_from_this());
}

void Engine::destroy(Behaviour& b) {
  if (b.destroyPending_ || b.destroyed_) return;
  b.destroyPending_ = true;
  pendingDestroyBehaviours_.push_back(b.weak_from_this());
}

void Engine::dontDestroyOnLoad(Object& o) {
  // The whole tree moves, not just o: persistence belongs to roots, and unloadScene destroys what
  // is left in roots_.
  Object& r = o.root();
  if (r.persistent_) return;
  auto self = r.shared_from_this();
  auto it = std::find(roots_.begin(), roots_.end(), self);
  if (it != roots_.end()) roots_.erase(it);
  r.persistent_ = true;
  persistent_.push_back(self);
}

// Erasing from the list may release the last owner, and o is written to afterwards, so the caller
// must hold a shared_ptr to it, as destroyNow does.
void Engine::detachRoot(Object& o) {
  auto& list = o.persistent_ ? persistent_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
  if (it != list.end()) list.erase(it);
  o.persistent_ = false;
}

void Engine::attachRoot(std::shared_ptr<Object> o) { roots_.push_back(std::move(o)); }

std::vector<std::shared_ptr<Object>> Engine::allRoots() const {
  std::vector<std::shared_ptr<Object>> all = roots_;
  all.insert(all.end(), persistent_.begin(), persistent_.end());
  return all;
}

namespace {
Object* findTagIn(Object& o, std::string_view tag) {
  if (!o.activeInHierarchy() || o.isDestroyed()) return nullptr;
  if (o.tag == tag) return &o;
  for (auto& c : o.children())
    if (Object* f = findTagIn(*c, tag)) return f;
  return nullptr;
}
void findAllTagIn(Object& o, std::string_view tag, std::vector<Object*>& out) {
  if (!o.activeInHierarchy() || o.isDestroyed()) return;
  if (o.tag == tag) out.push_back(&o);
  for (auto& c : o.children()) findAllTagIn(*c, tag, out);
}
// Depth-first; with activeOnly, inactive objects and everything below them
// are skipped.
Behaviour* findClassIn(Object& o, std::string_view cls, bool activeOnly) {
  // The object's own flag is enough here: the descent starts at a root, so an inactive ancestor
  // has already cut off the branch.
  if (o.isDestroyed() || (activeOnly && !o.activeSelf())) return nullptr;
  if (Behaviour* b = o.findBehaviour(cls)) return b;
  for (auto& c : o.children())
    if (Behaviour* b = findClassIn(*c, cls, activeOnly)) return b;
  return nullptr;
}
}  // namespace

Object* Engine::findWithTag(std::string_view tag) const {
  // Straight over both lists: a search changes nothing, and copying the
  // roots would cost more than the search itself.
  for (const auto* list : {&roots_, &persistent_})
    for (auto& r : *list)
      if (Object* f = findTagIn(*r, tag)) return f;
  return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto* list : {&roots_, &persistent_})
    for (auto& r : *list) findAllTagIn(*r, tag, out);
  return out;
}

Object* Engine::findPath(std::string_view path) const {
  // "Canvas/Pause" splits into the root name "Canvas" and the rest "Pause". Without a slash the
  // whole path is the root name. If the rest is not found, the search goes on to other roots of
  // the same name.
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto* list : {&roots_, &persistent_})
    for (auto& r : *list) {
      if (r->name != head || r->isDestroyed()) continue;
      if (slash == std::string_view::npos) return r.get();
      if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

Behaviour* Engine::findBehaviour(std::string_view className) const {
  // Active objects first: the behaviour that is playing is the one meant.
  const auto roots = allRoots();
  for (bool activeOnly : {true, false})
    for (auto& r : roots)
      if (Behaviour* b = findClassIn(*r, className, activeOnly)) return b;
  return nullptr;
}

// ---- lifecycle -------------------------------------------------------------

void Engine::runCreated(Behaviour& b) {
  // Set before the hook, so that an activation set off from inside created() does not run it a
  // second time.
  b.created_ = true;
  liveList_.push_back(&b);
  stepListsStale_ = true;
  b.created();
}

void Engine::callEnabled(Behaviour& b) {
  // Set before the hook: if enabled() switches the behaviour off again, behaviourEnabledChanged
  // sees the flag and calls disabled(), keeping the pair balanced.
  b.enabledCalled_ = true;
  if (!b.started_) pendingStarts_.push_back(b.weak_from_this());
  b.enabled();
}

void Engine::callDisabled(Behaviour& b) {
  b.enabledCalled_ = false;
  b.disabled();
}

void Engine::objectBecameActive(Object& o) {
  auto list = o.behaviours_;
  for (auto& b : list) {
    // Checked again for each behaviour, since a hook of an earlier one may have destroyed this one
    // or switched the object off.
    if (b->destroyed_ || !o.activeInHierarchy_) continue;
    if (!b->created_) runCreated(*b);
    if (b->enabled_ && !b->enabledCalled_ && o.activeInHierarchy_) callEnabled(*b);
  }
}

void Engine::objectBecameInactive(Object& o) {
  auto list = o.behaviours_;
  for (auto& b : list)
    if (b->enabledCalled_) callDisabled(*b);
  // Routines end when their object goes inactive, but not when only their behaviour is disabled.
  // Timed calls are left alone in both cases.
  stopRoutines(nullptr, &o, "");
}

void Engine::behaviourAdded(Behaviour& b) {
  // A behaviour added during a build or to an inactive object gets nothing yet; objectBecameActive
  // finds it later by its unset created_.
  if (!live_ || !b.object_->activeInHierarchy_) return;
  runCreated(b);
  if (b.enabled_) callEnabled(b);
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
  if (!live_ || !b.created_ || b.destroyed_ || !b.object_->activeInHierarchy_) return;
  if (b.enabled_ && !b.enabledCalled_) callEnabled(b);
  else if (!b.enabled_ && b.enabledCalled_) callDisabled(b);
}

void Engine::runPendingStarts() {
  // Starts may enable more behaviours; those start in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    auto b = pendingStarts_[i].lock();
    // One that is disabled now simply leaves the queue. It is not lost: callEnabled queues it
    // again as long as started_ is false. The started_ test also covers one queued twice by being
    // switched off and on.
    if (!b || b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->start();
  }
  pendingStarts_.clear();
}

void Engine::forEachLive(const std::function<void(Behaviour&)>& fn) {
  // The count is fixed first, so behaviours created by fn are not visited in this pass.
  size_t n = liveList_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = liveList_[i];
    if (b->started_ && b->isActiveAndEnabled()) fn(*b);
  }
}

template <class Fn>
void Engine::eachLiveStep(Step step, uint8_t idleMark, Fn&& fn) {
  if (stepListsStale_) {
    // Must stay in the order of the Step enum, since the step number indexes both this table and
    // stepLists_.
    static constexpr uint8_t kMarks[kStepLists] = {Behaviour::kIdleFixedStep, Behaviour::kIdleUpdate,
                                                   Behaviour::kIdleAfterUpdate, Behaviour::kIdleGui};
    for (int s = 0; s < kStepLists; ++s) {
      stepLists_[s].clear();
      for (Behaviour* b : liveList_)
        if (!(b->idleSteps_ & kMarks[s])) stepLists_[s].push_back(b);
    }
    stepListsStale_ = false;
  }
  // By index over this pass's list: behaviours created during the pass have
  // not started and wait for the next one (the list is made again then).
  const std::vector<Behaviour*>& list = stepLists_[step];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    // Disabled behaviours stay in the lists and are filtered here, so switching one on or off
    // needs no rebuild.
    if (!b->started_ || !b->isActiveAndEnabled()) continue;
    fn(*b);
    // Only marks the lists stale, because this one is still being walked; the next eachLiveStep
    // call rebuilds them without the idle behaviour.
    if (b->idleSteps_ & idleMark) stepListsStale_ = true;
  }
}

// ---- the frame -------------------------------------------------------------

// By index: a hook may add a subsystem (the first sound made lazily adds the
// audio service), which a range-for over the vector would not survive.
template <class Fn>
void Engine::eachSubsystem(Fn&& fn) {
  for (size_t i = 0; i < subsystems_.size(); ++i) fn(subsystems_[i]);
}

void Engine::frame(float realDt) {
  eachSubsystem([&](Subsystem* s) { s->readInput(); });
  // A load asked for last frame happens before this frame's time, so that
  // the new scene's first frame is the same whether it was loaded from
  // inside a frame or before the first one.
  int due = scenes.takeDueLoad();
  if (due >= 0) loadNow(due);
  if (updateHold()) {
    heldFrame(realDt);
    return;
  }
  int fixedSteps = time.beginFrame(realDt);

  runPendingStarts();

  for (int i = 0; i < fixedSteps; ++i) {
    time.beginFixedStep();
    eachLiveStep(kFixedStepList, Behaviour::kIdleFixedStep, [](Behaviour& b) { b.fixedStep(); });
    eachSubsystem([&](Subsystem* s) { s->physicsStep(Time::kFixedStep); });
    eachSubsystem([&](Subsystem* s) { s->afterPhysicsStep(); });
    time.endFixedStep();
  }

  eachLiveStep(kUpdateList, Behaviour::kIdleUpdate, [](Behaviour& b) { b.update(); });
  runTimedCalls();
  resumeRoutines(WaitKind::NextFrame);
  eachLiveStep(kAfterUpdateList, Behaviour::kIdleAfterUpdate, [](Behaviour& b) { b.afterUpdate(); });
  eachSubsystem([&](Subsystem* s) { s->render(); });
  eachLiveStep(kGuiList, Behaviour::kIdleGui, [](Behaviour& b) { b.gui(); });
  eachSubsystem([&](Subsystem* s) { s->guiPass(); });
  resumeRoutines(WaitKind::EndOfFrame);
  eachSubsystem([&](Subsystem* s) { s->endOfFrame(); });
  runDestruction();
}

bool Engine::updateHold() {
  bool held = false;
  eachSubsystem([&](Subsystem* s) { held = held || s->holdsGame(); });
  if (held != held_) {
    held_ = held;
    eachSubsystem([&](Subsystem* s) { s->gameHeld(held); });
  }
  return held;
}

// A held frame draws the scene where it stands and lets the subsystems that
// hold it (the advert card) run on real time; nothing of the game moves. A
// scene asked for before the hold is still built, so it waits under the card
// at its first frame. We chose to stop the steps rather than run them at a
// zero frame time: behaviours that read real or unscaled time would
// otherwise run on behind the card.
void Engine::heldFrame(float realDt) {
  time.beginHeldFrame(realDt);
  eachSubsystem([&](Subsystem* s) { s->render(); });
  eachSubsystem([&](Subsystem* s) { s->guiPass(); });
  eachSubsystem([&](Subsystem* s) { s->endOfFrame(); });
  runDestruction();
}

void Engine::loadNow(int buildIndex) {
  const SceneBuilder* build = scenes.builder(buildIndex);
  if (!build) {
    Log::error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  eachSubsystem([&](Subsystem* s) { s->sceneUnloading(); });
  scenes.setComing(buildIndex);
  unloadScene();
  scenes.setComing(-1);
  // What only the old scene used goes before the new scene is built, so
  // the two are never held at once.
  eachSubsystem([&](Subsystem* s) { s->sceneUnloaded(); });
  startSceneClock();
  scenes.setActive(buildIndex);
  live_ = false;
  (*build)(*this);
  live_ = true;
  auto roots = roots_;
  for (auto& r : roots) runLifecycleOnActivation(*r);
  eachSubsystem([&](Subsystem* s) { s->sceneLoaded(); });
}

// Every scene starts from the same clock and the same random sequence, so
// the same inputs give the same scene, however many ran before it. What
// survives the load (a persistent object's timed calls and waits) keeps its
// time to go.
void Engine::startSceneClock() {
  // A call due at 43 when the old scene stands at 40 becomes due at 3 on the new clock. All calls
  // shift by the same amount, so the heap is not rebuilt.
  const double elapsed = time.sceneTime();
  for (auto& c : calls_) c.due -= elapsed;
  for (auto& r : routines_) r->resumeAt -= elapsed;
  time.startScene();
  random.seed(seed_);
}

void Engine::unloadScene() {
  // A copy, because destroyNow takes each root out of roots_ as it goes.
  auto roots = roots_;
  for (auto& r : roots) destroyNow(*r);
  roots_.clear();
  compactLive();
}

void Engine::quit() {
  if (quit_) return;
  // Set before the hooks run, so a quitting() step that calls quit() again returns at once.
  quit_ = true;
  forEachLive([](Behaviour& b) { b.quitting(); });
}

void Engine::runDestruction() {
  // Hooks run here may queue more destruction, so the loop takes the queues whole and repeats
  // until both stay empty.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyBehaviours_.empty()) {
    auto objects = std::move(pendingDestroyObjects_);
    auto behaviours = std::move(pendingDestroyBehaviours_);
    pendingDestroyObjects_.clear();
    pendingDestroyBehaviours_.clear();
    for (auto& w : behaviours)
      if (auto b = w.lock()) destroyBehaviourNow(*b);
    for (auto& w : objects)
      if (auto o = w.lock()) destroyNow(*o);
  }
  compactLive();
}

void Engine::destroyBehaviourNow(Behaviour& b) {
  if (b.destroyed_) return;
  if (b.enabledCalled_) callDisabled(b);
  bool wasCreated = b.created_;
  // Set before the hook, so destroyed() can no longer schedule timed calls or start routines on
  // this behaviour: both refuse a destroyed one.
  b.destroyed_ = true;
  stopRoutines(&b, nullptr, "");
  cancelCalls(b, "");
  // The hook pairs with created(); a behaviour whose object was never active gets neither.
  if (wasCreated) b.destroyed();
  liveDirty_ = true;
  auto& list = b.object_->behaviours_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &b; });
  if (it != list.end()) {
    // Freed only after the live list has dropped it.
    keepBehaviours_.push_back(std::move(*it));
    list.erase(it);
    b.object_->forgetLookups();
  }
}

void Engine::destroyNow(Object& o) {
  if (o.destroyed_) return;
  // Keeps the object alive after its parent or the root list lets go of it below.
  auto self = o.shared_from_this();
  // Disabled steps first (the whole subtree), then the destroyed steps.
  std::vector<Object*> subtree;
  std::function<void(Object&)> gather = [&](Object& x) {
    subtree.push_back(&x);
    for (auto& c : x.children_) gather(*c);
  };
  gather(o);
  // A separate pass over the subtree, so that every disabled() hook runs before any object in it
  // is marked destroyed.
  for (Object* x : subtree) {
    auto list = x->behaviours_;
    for (auto& b : list)
      if (b->enabledCalled_) callDisabled(*b);
  }
  for (Object* x : subtree) {
    x->destroyed_ = true;
    x->activeInHierarchy_ = false;
    auto list = x->behaviours_;
    for (auto& b : list) {
      if (b->destroyed_) continue;
      bool wasCreated = b->created_;
      b->destroyed_ = true;
      stopRoutines(b.get(), nullptr, "");
      cancelCalls(*b, "");
      if (wasCreated) b->destroyed();
    }
  }
  liveDirty_ = true;
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    o.parent_ = nullptr;
  } else {
    detachRoot(o);
  }
  // Holds the object, and through it its children, until compactLive has cleaned the live list.
  graveyard_.push_back(self);
}

void Engine::compactLive() {
  if (liveDirty_) {
    liveList_.erase(std::remove_if(liveList_.begin(), liveList_.end(), [](Behaviour* b) { return b->destroyed_; }),
                    liveList_.end());
    liveDirty_ = false;
    // The step lists hold the same raw pointers, so they must be rebuilt before their next use,
    // now that the objects are about to be freed.
    stepListsStale_ = true;
  }
  graveyard_.clear();
  keepBehaviours_.clear();
}

void Engine::addSubsystem(Subsystem* s) {
  if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end()) subsystems_.push_back(s);
  // A cached answer may also be "none", which a new service can make wrong, so adding clears the
  // cache just as removing does.
  found_.clear();
}
void Engine::removeSubsystem(Subsystem* s) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
  found_.clear();
}
void Engine::adopt(std::unique_ptr<Subsystem> s) {
  addSubsystem(s.get());
  owned_.push_back(std::move(s));
}

// ---- timed calls -----------------------------------------------------------

void Engine::scheduleCall(Behaviour& b, std::string_view op, float delay, float rate) {
  // A misspelt name is reported here, at the time of the request, rather than when the call falls
  // due.
  if (!findOp(b, op)) {
    Log::wiringError(std::string("timed call of an unknown operation ") + b.className() + "." + std::string(op));
    return;
  }
  if (b.destroyed_) return;
  // At scene time 12.5 a delay of 2 gives 14.5; a negative delay counts as 0. The sequence number
  // keeps calls due at the same time in the order they were made.
  calls_.push_back(TimedCall{time.sceneTime() + std::max(0.0f, delay), callSeq_++, b.weak_from_this(), std::string(op),
                             rate, false});
  std::push_heap(calls_.begin(), calls_.end(), laterCall);
}

void Engine::cancelCalls(const Behaviour& b, std::string_view op) {
  for (auto& c : calls_) {
    if (c.cancelled) continue;
    auto t = c.target.lock();
    // Only marked: taking an entry out of the middle would break the heap. runTimedCalls discards
    // it when it reaches the front.
    if (t.get() == &b && (op.empty() || c.op == op)) c.cancelled = true;
  }
}

bool Engine::hasCall(const Behaviour& b, std::string_view op) const {
  for (auto& c : calls_) {
    if (c.cancelled) continue;
    auto t = c.target.lock();
    if (t.get() == &b && (op.empty() || c.op == op)) return true;
  }
  return false;
}

size_t Engine::pendingCalls() const {
  return std::count_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.cancelled && !c.target.expired(); });
}

void Engine::runTimedCalls() {
  double now = time.sceneTime();
  // A call that an operation schedules with no delay is due at once and runs in this same loop.
  while (!calls_.empty() && calls_.front().due <= now) {
    std::pop_heap(calls_.begin(), calls_.end(), laterCall);
    TimedCall call = std::move(calls_.back());
    calls_.pop_back();
    auto b = call.target.lock();
    // There is no test for enabled: a disabled behaviour still gets its timed calls.
    if (call.cancelled || !b || b->destroyed_) continue;
    if (call.rate > 0.0f) {  // the next one first, so that the op may cancel it
      // Counts from the due time, not from now, so a long frame catches up. Due at 1.0 with rate
      // 0.5 and now at 2.2, it runs for 1.0, 1.5 and 2.0 and leaves 2.5 waiting.
      calls_.push_back(TimedCall{call.due + call.rate, callSeq_++, call.target, call.op, call.rate, false});
      std::push_heap(calls_.begin(), calls_.end(), laterCall);
    }
    if (auto fn = findOp(*b, call.op)) fn();
  }
}

// ---- routines --------------------------------------------------------------

void Engine::startRoutine(Behaviour& b, Routine r, std::string name) {
  // From here on the engine owns the coroutine, so the refusal below has to destroy it.
  Routine::Handle h = r.release();
  if (!h) return;
  if (b.destroyed_ || !b.object_->activeInHierarchy_) {
    Log::warning(std::string("routine not started: ") + b.className() + " is on an inactive object");
    h.destroy();
    return;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->owner = b.weak_from_this();
  slot->handle = h;
  slot->name = std::move(name);
  // Slots are allocated one by one, so this reference survives routines_ growing when the routine
  // starts another.
  RoutineSlot& s = *slot;
  routines_.push_back(std::move(slot));
  // Runs the routine at once, up to its first wait, inside the caller's startRoutine.
  resume(s);
}

void Engine::resume(RoutineSlot& s) {
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done()) {
    s.dead = true;
    return;
  }
  auto& p = s.handle.promise();
  s.wait = p.wait;
  // In frame 10, an end-of-frame wait is ready in frame 10 itself, other waits from frame 11. A
  // wait of 0 seconds therefore still lasts until the next frame.
  s.readyFrame = time.frameCount() + (p.wait == WaitKind::EndOfFrame ? 0 : 1);
  s.resumeAt = time.sceneTime() + p.seconds;
}

void Engine::resumeRoutines(WaitKind kind) {
  long frame = time.frameCount();
  double now = time.sceneTime();
  // Routines started during this pass have already run to their first wait and are not looked at
  // until the next pass.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot& s = *routines_[i];
    if (s.dead || frame < s.readyFrame) continue;
    // Waits in seconds are served by the NextFrame pass, after the updates, never at the end of
    // the frame.
    bool due = kind == WaitKind::EndOfFrame ? s.wait == WaitKind::EndOfFrame
                                            : (s.wait == WaitKind::NextFrame ||
                                               (s.wait == WaitKind::Seconds && now >= s.resumeAt));
    if (!due) continue;
    // The locked pointer also keeps the owner alive while its routine runs.
    auto owner = s.owner.lock();
    if (!owner || owner->destroyed_) {
      s.dead = true;
      continue;
    }
    resume(s);
  }
  // Drop finished and stopped routines (never one that is running).
  for (auto& s : routines_)
    if (s->dead && !s->running && s->handle) {
      s->handle.destroy();
      s->handle = {};
    }
  std::erase_if(routines_, [](auto& s) { return s->dead && !s->running; });
}

// A null pointer or empty name matches everything, and the filters given must all match: (&b,
// nullptr, "") stops all routines of b, (nullptr, &o, "") those of every behaviour on o itself,
// not on its children. Slots are only marked, so a routine may stop itself; resumeRoutines frees
// them later.
void Engine::stopRoutines(const Behaviour* b, const Object* under, std::string_view name) {
  for (auto& s : routines_) {
    if (s->dead) continue;
    auto owner = s->owner.lock();
    if (!owner) {
      s->dead = true;
      continue;
    }
    if (b && owner.get() != b) continue;
    if (under && &owner->object() != under) continue;
    if (!name.empty() && s->name != name) continue;
    s->dead = true;
  }
}

}  // namespace eng

#pragma once
// An object of a scene: a name, a tag, an active flag, a transform, children
// and behaviours (the components of the game and of the engine).
//
// "Active in the hierarchy" means the object and all its parents are active.
// Becoming active in the hierarchy runs the lifecycle of the behaviours below
// (creation on first activation, then enabled); becoming inactive runs their
// disabled steps at once and stops their routines.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace eng {

class Engine;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{*this};

  // Hierarchy.
  Object* parent() const { return parent_; }
  Object& root();
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  Object* child(std::string_view childName) const;  // direct child by name
  Object* find(std::string_view path) const;        // "A/B/C" below this object
  // Re-parents; with keepWorld the world position, rotation and scale stay.
  // nullptr makes it a root object of the current scene.
  void setParent(Object* newParent, bool keepWorld = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  Object* createChild(std::string childName);

  // Activation.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Behaviours.
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *b;
    attach(std::move(b));
    return ref;
  }
  // The first live behaviour that is a T. The answer is remembered per type
  // (the race loop asks the same objects for the same components every
  // frame, and a dynamic_cast over every behaviour is dear) until a
  // behaviour is added or removed, or the remembered one is destroyed.
  template <class T>
  T* get() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.type == type) {
        if (!l.owner) return nullptr;
        if (!l.owner->isDestroyed()) return static_cast<T*>(l.found);
        forgetLookups();
        break;
      }
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !b->isDestroyed()) {
        lookups_.push_back({type, b.get(), t});
        return t;
      }
    lookups_.push_back({type, nullptr, nullptr});
    return nullptr;
  }
  // Depth-first in child order over active objects, this object first (the
  // object itself is searched even when inactive, as asked directly).
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (T* t = get<T>()) return t;
    for (auto& c : children_) {
      if (!includeInactive && !c->activeSelf()) continue;
      if (T* t = c->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::shared_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  Behaviour* findBehaviour(std::string_view className) const;

  bool isDestroyed() const { return destroyed_; }
  Engine& engine() const { return engine_; }
  std::shared_ptr<Object> sharedFromThisBase() { return weak_from_this().lock(); }

 private:
  friend class Engine;
  friend class Behaviour;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !b->isDestroyed()) out.push_back(t);
    for (auto& c : children_)
      if (includeInactive || c->activeSelf()) c->collect<T>(out, includeInactive);
  }
  void attach(std::shared_ptr<Behaviour> b);
  void forgetLookups() const { lookups_.clear(); }
  void refreshActive(bool parentActive);  // recomputes activeInHierarchy below

  Engine& engine_;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Behaviour>> behaviours_;
  // get<T>'s answers: the type asked for, the behaviour found (null: none)
  // and the same pointer as a T*.
  struct Lookup {
    const std::type_info* type;
    const Behaviour* owner;
    void* found;
  };
  mutable std::vector<Lookup> lookups_;
  bool active_ = true;
  bool activeInHierarchy_ = false;  // set when placed in a live scene
  bool destroyed_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;
};

using ObjectRef = Ref<Object>;

// A scene reference that may be unset or gone: shown or hidden when it is
// there, read as hidden when it is not.
inline void show(const Ref<Object>& o, bool on) {
  if (Object* obj = o.get()) obj->setActive(on);
}
inline bool visible(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

}  // namespace eng

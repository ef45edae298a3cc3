#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace eng {

Object::Object(Engine& engine, std::string n) : name(std::move(n)), engine_(engine) {}
Object::~Object() = default;

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Object* Object::child(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName && !c->destroyed_) return c.get();
  return nullptr;
}

Object* Object::find(std::string_view path) const {
  const Object* o = this;
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    o = o->child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(o);
}

Object* Object::createChild(std::string childName) { return &engine_.createObject(std::move(childName), this); }

void Object::setParent(Object* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  glm::vec3 pos = transform.position();
  glm::quat rot = transform.rotation();
  glm::vec3 scale = transform.lossyScale();

  auto self = shared_from_this();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  } else {
    engine_.detachRoot(*this);
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(self);
  else engine_.attachRoot(self);

  if (keepWorld) {
    transform.setPosition(pos);
    transform.setRotation(rot);
    glm::vec3 ps = parent_ ? parent_->transform.lossyScale() : glm::vec3(1.0f);
    transform.setLocalScale(scale / glm::max(ps, glm::vec3(1e-6f)));
  }
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Object::siblingIndex() const {
  if (!parent_) {
    auto roots = engine_.sceneRoots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == this) return static_cast<int>(i);
    return 0;
  }
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto self = shared_from_this();
  sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, self);
}

void Object::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
  bool now = parentActive && active_ && !destroyed_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (engine_.lifecycleLive()) {
    if (now) engine_.objectBecameActive(*this);
    else engine_.objectBecameInactive(*this);
  }
  // A copy: a callback may re-parent or add children.
  auto kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this) c->refreshActive(activeInHierarchy_);
}

void Object::attach(std::shared_ptr<Behaviour> b) {
  b->object_ = this;
  behaviours_.push_back(b);
  forgetLookups();
  engine_.behaviourAdded(*b);
}

Behaviour* Object::findBehaviour(std::string_view className) const {
  for (auto& b : behaviours_)
    if (!b->isDestroyed() && className == b->className()) return b.get();
  return nullptr;
}

}  // namespace eng

/*
 * Works out where UI elements are, sends input to controls and draws the canvases. Rectangles are
 * computed on demand from the root canvas down, by the same step for layout, hit-testing and
 * drawing. Once a frame's input is in, readInput() turns touches and the mouse into pointerDown(),
 * pointerMove() and pointerUp(), then gives the keys to the focused text field or to shortcuts().
 * Presses, held keys and focus last across frames as Ref handles, which must be tested on each use
 * because a control can be destroyed in between.
 */
#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label3d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_draw.h"

namespace eng {

namespace {

// An enabled canvas higher up lays out and draws everything beneath it, so a canvas under one is
// no root. A switched-off canvas above does not count.
bool hasCanvasAbove(const Object& o) {
  for (Object* p = o.parent(); p; p = p->parent())
    if (Canvas* c = p->get<Canvas>(); c && c->isEnabled()) return true;
  return false;
}

// The first enabled control on an object.
Selectable* controlOn(const Object& o) {
  for (auto& b : o.behaviours())
    if (auto* s = dynamic_cast<Selectable*>(b.get()); s && !s->isDestroyed() && s->isEnabled()) return s;
  return nullptr;
}

UiRect childRect(const UiRect& parent, const Object& o) {
  return parent.child(o.get<RectTransform>(), o.transform.localMatrix());
}

// The last match wins: parents come before children and earlier siblings before later ones, the
// order in which drawVisit() paints, so the hit is what shows on top.
void hitVisit(const Object& o, const UiRect& r, glm::vec2 p, const Object*& hit) {
  for (auto& b : o.behaviours()) {
    auto* g = dynamic_cast<Graphic*>(b.get());
    if (g && g->raycastTarget && g->isActiveAndEnabled() && r.contains(p)) {
      hit = &o;
      break;
    }
  }
  // Children are tried even if the point is outside this element, since they may reach past its
  // edges.
  for (auto& c : o.children())
    if (c->activeSelf() && !c->isDestroyed()) hitVisit(*c, childRect(r, *c), p, hit);
}

// Gathers candidates only; shortcuts() checks whether each is pressed, interactable and uncovered.
void shortcutVisit(const Object& o, std::vector<Selectable*>& out) {
  if (Selectable* s = controlOn(o); s && (s->hasKey() || s->padButton)) out.push_back(s);
  for (auto& c : o.children())
    if (c->activeSelf() && !c->isDestroyed()) shortcutVisit(*c, out);
}

glm::mat4 translation(glm::vec2 t) {
  glm::mat4 m(1.0f);
  m[3] = glm::vec4(t, 0.0f, 1.0f);
  return m;
}

// The rectangle and tint are passed by value and handed on to the children, so a button's label
// moves and dims with its plate.
void drawVisit(Draw2D& out, const Object& o, UiRect r, glm::vec4 tint, float realTime) {
  if (Selectable* s = controlOn(o)) {
    // Multiplied on the right, the offset is in the element's own units and follows its turn and
    // scale. Hit-testing leaves it out, so a pressed control keeps its touch area.
    r.toScreen = r.toScreen * translation(s->pressOffset());
    tint *= s->stateTint();
  }
  const UiDraw d{out, r, tint, realTime};
  std::vector<Graphic*> graphics;
  for (auto& b : o.behaviours())
    if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->isActiveAndEnabled()) graphics.push_back(g);
  for (Graphic* g : graphics) g->draw(d);
  for (auto& c : o.children())
    if (c->activeSelf() && !c->isDestroyed()) drawVisit(out, *c, childRect(r, *c), tint, realTime);
  // Runs after the children, so what a graphic draws here lies over them.
  for (Graphic* g : graphics) g->drawOver(d);
}

}  // namespace

Ui::Ui(Engine& engine) : engine_(engine), input_(Input::of(engine)) {}

Ui::~Ui() {
  if (detachRenderer_) detachRenderer_();
}

Ui& Ui::of(Engine& engine) { return engine.subsystem<Ui>(); }

glm::vec2 Ui::screenSize() const {
  return {static_cast<float>(engine_.app.screenWidth), static_cast<float>(engine_.app.screenHeight)};
}

// ---- registry --------------------------------------------------------------

void Ui::addCanvas(Canvas& c) {
  // A canvas listed twice would be drawn twice, so adding it again changes nothing.
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
// The list holds plain pointers: a canvas must be removed before it is destroyed.
void Ui::removeCanvas(Canvas& c) { std::erase(canvases_, &c); }
void Ui::addLabel(Label3D& l) {
  if (std::find(labels_.begin(), labels_.end(), &l) == labels_.end()) labels_.push_back(&l);
}
void Ui::removeLabel(Label3D& l) { std::erase(labels_, &l); }

// Returns the canvases back to front: draw() goes forwards, raycast() backwards. With orders 0 and
// 5, the 5 is drawn last and hit first. The stable sort keeps equal orders in the order they were
// added.
std::vector<Canvas*> Ui::rootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && !hasCanvasAbove(c->object())) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// ---- layout and hit-testing ------------------------------------------------

std::optional<UiRect> Ui::rectOf(const Object& o) const {
  // Climbs to the root canvas, then applies the layout back down. For a button in a panel the
  // chain is button, panel, canvas; the canvas gives the first rectangle, so the walk down skips
  // it. An element with no active root canvas above it has no rectangle.
  std::vector<const Object*> chain;
  for (const Object* p = &o; p; p = p->parent()) {
    chain.push_back(p);
    if (Canvas* c = p->get<Canvas>(); c && c->isActiveAndEnabled() && !hasCanvasAbove(*p)) {
      UiRect r = c->rect(screenSize());
      for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) r = childRect(r, **it);
      return r;
    }
  }
  return std::nullopt;
}

Ui::Hit Ui::raycast(glm::vec2 p) const {
  auto canvases = rootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const UiRect root = (*it)->rect(screenSize());
    const Object* hit = nullptr;
    hitVisit((*it)->object(), root, p, hit);
    // The first canvas with a hit ends the search. The hit may have no control, which is how a
    // plain image swallows a press.
    if (!hit) continue;
    Hit h;
    h.object = const_cast<Object*>(hit);
    // The press goes to the first control on the target or above it; a
    // control that is off still takes it (and does nothing with it).
    for (const Object* o = hit; o; o = o->parent()) {
      if ((h.control = controlOn(*o))) break;
      if (o == &(*it)->object()) break;
    }
    return h;
  }
  return {};
}

// ---- the pointer path ------------------------------------------------------

bool Ui::eventFor(const Selectable& s, int id, glm::vec2 p, PointerEvent& e) const {
  // Fails when the element has no rectangle, for instance after its canvas was switched off;
  // callers then send no event.
  auto r = rectOf(s.object());
  if (!r) return false;
  e.pointerId = id;
  e.screen = p;
  e.rect = *r;
  r->toLocal(p, e.local);
  return true;
}

void Ui::pointerDown(int id, glm::vec2 p) {
  pointerUp(id, p, false);  // a begin whose end we never saw
  Hit h = raycast(p);
  // A press anywhere but on the focused field ends its edit, before the new control hears of the
  // press.
  if (focused_ && h.control != focused_.get()) focus(nullptr);
  if (!h.control || !h.control->isInteractable()) return;
  Selectable* s = h.control;
  pointers_.push_back({id, Ref<Selectable>(s)});
  // A count rather than a flag, since several fingers can hold one control.
  ++s->pointersDown_;
  PointerEvent e;
  if (eventFor(*s, id, p, e)) s->pointerDown(e);
}

// Drags go to the control that took the press, wherever the pointer is now. A pointer that pressed
// no control is not listed and is ignored.
void Ui::pointerMove(int id, glm::vec2 p) {
  for (Pointer& ptr : pointers_) {
    if (ptr.id != id) continue;
    Selectable* s = ptr.control.get();
    PointerEvent e;
    if (s && s->isInteractable() && eventFor(*s, id, p, e)) s->pointerDrag(e);
    // Leave the loop at once: the handler may have changed the list, and an id is in it only once.
    return;
  }
}

void Ui::pointerUp(int id, glm::vec2 p, bool completed) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& ptr) { return ptr.id == id; });
  if (it == pointers_.end()) return;
  // The handle is copied and the entry erased before any handler runs, so the list is already
  // settled if the handler starts or ends other presses.
  Ref<Selectable> control = it->control;
  pointers_.erase(it);
  Selectable* s = control.get();
  if (!s) return;
  s->pointersDown_ = std::max(0, s->pointersDown_ - 1);
  // The hold has ended by now in any case; the click also needs a completed release over the same
  // control. Pressing A and letting go over B makes the raycast return B, so neither clicks.
  if (!completed || !s->isInteractable() || raycast(p).control != s) return;
  PointerEvent e;
  if (eventFor(*s, id, p, e)) s->pointerClick(e);
}

void Ui::shortcuts() {
  const InputFrame& in = input_.unblocked();
  // Keys held down keep their controls pressed.
  std::erase_if(keyHeld_, [&](Ref<Selectable>& r) {
    Selectable* s = r.get();
    bool held = s && (s->anyKey([&](Key k) { return in.key(k); }) ||
                      (s->padButton && in.padButton(*s->padButton, s->pad)));
    if (!held && s) s->keyHeld_ = false;
    return !held;
  });
  if (!in.anyKeyDown() && !in.anyPadButtonDown()) return;
  std::vector<Selectable*> bound;
  for (Canvas* c : rootCanvases()) shortcutVisit(c->object(), bound);
  // All presses are decided before any handler runs, so one shortcut opening a dialog does not
  // cancel another from the same frame. The handles cover a handler that destroys a later control.
  std::vector<Ref<Selectable>> pressed;
  for (Selectable* s : bound) {
    const bool down = s->anyKey([&](Key k) { return in.keyDown(k); }) ||
                      (s->padButton && in.padButtonDown(*s->padButton, s->pad));
    if (!down || !s->isInteractable()) continue;
    // Where a finger could press it: nothing on top at its centre.
    auto r = rectOf(s->object());
    if (!r || raycast(r->screenCenter()).control != s) continue;
    pressed.emplace_back(s);
  }
  for (auto& r : pressed)
    if (Selectable* s = r.get()) {
      s->keyHeld_ = true;
      // A second bound key pressed during the first lists the control twice; both entries go in
      // the same pass, once none of its keys or pad buttons is held.
      keyHeld_.push_back(r);
      s->shortcut();
    }
}

void Ui::readInput() {
  // Immediate labels last for one frame and must be added again after this.
  guiLabels_.clear();
  const float h = screenSize().y;
  // Input counts y up from the bottom, the UI down from the top: on a 720 high screen, 700 becomes
  // 20.
  auto topDown = [h](glm::vec2 p) { return glm::vec2(p.x, h - p.y); };
  // Presses and control keys go by what is on top, so they read the input
  // even while a modal overlay blocks it for the game: the overlay covers
  // the controls beneath. A text field gets only what the game may read.
  const InputFrame& in = input_.unblocked();
  for (const Touch& t : in.touches()) {
    const glm::vec2 p = topDown(t.position);
    switch (t.phase) {
      case TouchPhase::Began: pointerDown(t.fingerId, p); break;
      case TouchPhase::Moved: pointerMove(t.fingerId, p); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: pointerUp(t.fingerId, p, true); break;
      case TouchPhase::Canceled: pointerUp(t.fingerId, p, false); break;
    }
  }
  if (!input_.mouseAsTouch()) {
    const glm::vec2 p = topDown(in.mousePosition());
    // Down comes before up, so a quick click within one frame counts; a move is sent only in
    // frames after the press.
    if (in.mouseButtonDown(0)) pointerDown(kMousePointer, p);
    else if (in.mouseButton(0)) pointerMove(kMousePointer, p);
    if (in.mouseButtonUp(0)) pointerUp(kMousePointer, p, true);
  }
  // While a field has the focus no shortcuts run, so typing a space cannot press a button bound to
  // it.
  if (InputField* f = focused_.get()) {
    if (f->edit(input_)) focus(nullptr);
  } else {
    shortcuts();
  }
}

InputField* Ui::focused() const { return focused_.get(); }

void Ui::focus(InputField* field) {
  InputField* current = focused_.get();
  if (current == field) return;
  // Cleared before endEdit(), so code run from there already sees no focused field and cannot end
  // the same edit twice.
  focused_ = nullptr;
  if (current) current->endEdit();
  // A field that is not interactable gets no focus, but the former one has lost it all the same.
  if (field && field->isInteractable()) {
    focused_ = Ref<InputField>(field);
    field->beginEdit();
  }
}

// Cancels the edit instead of ending it, and does nothing if another field has the focus.
void Ui::dropFocus(InputField& field) {
  if (focused_.get() != &field) return;
  focused_ = nullptr;
  field.cancelEdit();
}

void Ui::sceneUnloading() {
  // The scene's controls go with it; nothing of theirs runs any more.
  pointers_.clear();
  keyHeld_.clear();
  if (InputField* f = focused_.get()) dropFocus(*f);
}

// ---- drawing ---------------------------------------------------------------

void Ui::draw(Draw2D& out) {
  // The 3D labels go first, so every canvas covers them.
  for (Label3D* l : labels_)
    if (l->isActiveAndEnabled()) l->draw(out);
  const float now = engine_.time.realtimeSinceStartup();
  for (Canvas* c : rootCanvases()) drawVisit(out, c->object(), c->rect(screenSize()), glm::vec4(1.0f), now);
}

void Ui::addGuiLabel(const gui::Rect& rect, std::string_view text, const gui::Style& style) {
  // The text is copied, because the caller's view may be gone by the time the label is drawn.
  guiLabels_.push_back({rect, std::string(text), style});
}

void Ui::drawGui(Draw2D& out) {
  for (const GuiLabel& l : guiLabels_) {
    // GUI rectangles run top-down; the element's units run up from its bottom edge.
    UiRect r;
    r.toScreen = glm::mat4(1.0f);
    r.toScreen[1][1] = -1.0f;
    // For a label at (540, 10) sized 100x20 the origin lands at (540, 30), its bottom left; the
    // flipped y takes local (100, 20) to (640, 10), its top right.
    r.toScreen[3] = glm::vec4(l.rect.x, l.rect.y + l.rect.height, 0.0f, 1.0f);
    r.max = {l.rect.width, l.rect.height};
    TextStyle style;
    style.size = l.style.fontSize;
    style.alignment = l.style.alignment;
    style.bold = l.style.bold;
    style.wrap = l.style.wrap;
    style.shadow = l.style.shadow;
    UiDraw{out, r}.text(r.min, r.max, l.text, style, l.style.color);
  }
}

void Ui::guiPass() {
  // Both the target function and the surface it returns may be missing; the labels are then not
  // drawn.
  if (guiTarget_)
    if (Draw2D* out = guiTarget_()) drawGui(*out);
}

}  // namespace eng

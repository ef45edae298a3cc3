#include "scripts/ui/key_hints.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/selectable.h"

void KeyHints::describe(eng::Describer& d) { d.field("shown", shown_); }

void KeyHints::start() {
  const eng::PlatformKind p = engine().app.platform;
  shown_ = p != eng::PlatformKind::Android && p != eng::PlatformKind::IPhone;
  apply();
}

void KeyHints::update() {
  const eng::Input& in = eng::Input::of(engine());
  bool want = shown_;
  // A finger that is not the mouse: the mouse holds its button while it plays finger 0.
  for (const eng::Touch& t : in.touches())
    if (t.phase == eng::TouchPhase::Began && !(t.fingerId == eng::Input::kMouseFinger && in.mouseButton(0)))
      want = false;
  if (in.anyKeyDown()) want = true;
  for (eng::PadButton b : {eng::PadButton::A, eng::PadButton::B, eng::PadButton::X, eng::PadButton::Start})
    if (in.padButtonDown(b)) want = true;
  if (want != shown_) {
    shown_ = want;
    apply();
  }
}

void KeyHints::apply() {
  for (eng::Selectable* s : object().getAllInChildren<eng::Selectable>(true)) s->showHint = shown_;
  for (const eng::ObjectRef& l : keyLabels)
    if (l) l->setActive(shown_);
}

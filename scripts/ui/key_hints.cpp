#include "scripts/ui/key_hints.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/selectable.h"

void KeyHints::describe(eng::Describer& d) { d.field("shown", shown_); }

void KeyHints::start() {
  shown_ = !eng::Input::of(engine()).touchPlayer();
  apply();
}

void KeyHints::update() {
  const bool want = !eng::Input::of(engine()).touchPlayer();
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

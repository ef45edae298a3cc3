#include "scripts/ui/drift_button_look.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scripts/race/drifting.h"
#include "scripts/state/tags.h"

void DriftButtonLook::describe(eng::Describer& d) {
  d.field("label", label);
  d.field("pressedText", pressedText);
  d.field("pressedFontSize", pressedFontSize);
  d.field("pressed", pressed_);
}

void DriftButtonLook::start() {
  if (eng::Object* p = engine().findWithTag(tags::kPlayer)) drift_ = p->get<Drifting>();
  if (auto* b = object().get<eng::Button>()) upColor_ = b->color;
  if (label) {
    upText_ = label->text;
    upFontSize_ = label->fontSize;
  }
}

void DriftButtonLook::update() {
  const bool pressed = drift_ && drift_->Drifted;
  if (pressed == pressed_) return;
  pressed_ = pressed;
  if (auto* b = object().get<eng::Button>()) {
    b->color = pressed ? pressedColor : upColor_;
    b->interactable = !pressed;
  }
  if (label) {
    label->text = pressed ? pressedText : upText_;
    label->fontSize = pressed ? pressedFontSize : upFontSize_;
  }
  object().transform.setLocalScale(glm::vec3(pressed ? 0.94f : 1.0f));
}

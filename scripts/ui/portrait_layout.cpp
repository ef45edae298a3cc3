#include "scripts/ui/portrait_layout.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

void PortraitLayout::describe(eng::Describer& d) { d.field("portrait", portrait_); }

void PortraitLayout::start() { update(); }

void PortraitLayout::update() {
  const bool upright = engine().app.screenHeight > engine().app.screenWidth;
  if (applied_ && upright == portrait_) return;
  portrait_ = upright;
  applied_ = true;
  apply();
}

void PortraitLayout::apply() {
  for (const Place& p : places)
    if (eng::Object* o = p.element.get())
      if (auto* rt = o->get<eng::RectTransform>()) rt->setAnchoredPosition(portrait_ ? p.portrait : p.landscape);
}

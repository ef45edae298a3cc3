#include "scripts/frontend/loading_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/scenes.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/frontend/levels.h"

void LoadingBar::describe(eng::Describer& d) {
  d.field("fill", eng::FieldRef{[this] { return eng::Value{fill ? fill->fillAmount : 0.0f}; }, {}});
}

void LoadingBar::enabled() {
  if (fill) fill->fillAmount = 0.0f;
  if (percent) percent->text = "0 %";
}

void LoadingBar::update() {
  const eng::AsyncLoad* load = levels ? levels->loading() : source ? source() : nullptr;
  if (!load) return;
  const float p = std::clamp(load->isDone ? 1.0f : load->progress, 0.0f, 1.0f);
  if (fill) fill->fillAmount = p;
  if (percent) percent->text = std::to_string(static_cast<int>(std::lround(p * 100.0f))) + " %";
}

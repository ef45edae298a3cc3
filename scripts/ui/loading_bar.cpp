#include "scripts/ui/loading_bar.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/ui/image.h"

void LoadingBar::describe(eng::Describer& d) { d.field("fill", fill); }

void LoadingBar::update() {
  if (fill) fill->fillAmount = std::clamp(progress ? progress() : 0.0f, 0.0f, 1.0f);
}

#pragma once
// A loading screen's bar: every frame its filled image shows how far the
// scene load has come (0 to 1), as the behaviour that started it reports.
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Image;
}

class LoadingBar : public eng::Behaviour {
  ENG_BEHAVIOUR(LoadingBar)

 public:
  eng::Ref<eng::Image> fill;     // a Filled image
  std::function<float()> progress;  // 0..1; none yet reads as 0

  void describe(eng::Describer& d) override;
  void update() override;
};

#pragma once
// The loading screen's bar: fills with the progress of the level load that
// the level select started, and shows it as a percentage.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class Levels;

class LoadingBar : public eng::Behaviour {
  ENG_BEHAVIOUR(LoadingBar)

 public:
  eng::Ref<Levels> levels;
  eng::Ref<eng::Image> fill;     // a Filled image
  eng::Ref<eng::Text> percent;   // "42 %"

  void describe(eng::Describer& d) override;
  void enabled() override;
  void update() override;
};

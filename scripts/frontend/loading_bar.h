#pragma once
// The loading screen's bar: fills with the progress of the level load that
// the level select started (or, on another screen, the load that `source`
// reports), and shows it as a percentage.
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Image;
class Text;
struct AsyncLoad;
}  // namespace eng
class Levels;

class LoadingBar : public eng::Behaviour {
  ENG_BEHAVIOUR(LoadingBar)

 public:
  eng::Ref<Levels> levels;
  std::function<const eng::AsyncLoad*()> source;  // used without levels
  eng::Ref<eng::Image> fill;     // a Filled image
  eng::Ref<eng::Text> percent;   // "42 %"

  void describe(eng::Describer& d) override;
  void enabled() override;
  void update() override;
};

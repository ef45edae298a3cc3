#pragma once
// The words on the two-player garage's select/buy button, after the face
// the garage has put on it: "SELECT" on an owned car, "BUY $ price" on one
// still to buy. Its twin on the one-player garage is FaceCaption.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class Storemul;

class SelectCaption : public eng::Behaviour {
  ENG_BEHAVIOUR(SelectCaption)

 public:
  eng::Ref<eng::Image> face;
  eng::Ref<eng::Text> caption;
  eng::Ref<Storemul> store;

  void describe(eng::Describer& d) override;
  void afterUpdate() override;
};

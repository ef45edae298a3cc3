#pragma once
// The words on the one-player garage's play/buy button, after the face the
// garage has put on it: "PLAY" on the play face, "BUY $ price" of the car on
// show on the other. Its twin on the two-player garage is SelectCaption.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class Store;

class FaceCaption : public eng::Behaviour {
  ENG_BEHAVIOUR(FaceCaption)

 public:
  eng::Ref<eng::Image> face;
  eng::Ref<eng::Text> caption;
  eng::Ref<Store> store;

  void describe(eng::Describer& d) override;
  void afterUpdate() override;
};

// What both garages' captions write: ownedWord on the owned car's face, the
// price of the car on show on the other; nothing outside the roster.
void writeFaceCaption(eng::Text& caption, bool ownedFace, std::string_view ownedWord, int shownIndex);

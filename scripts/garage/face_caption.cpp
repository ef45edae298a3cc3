#include "scripts/garage/face_caption.h"

#include <string>

#include "platform/core/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/garage/store.h"
#include "scripts/state/roster.h"

void FaceCaption::describe(eng::Describer& d) { d.field("caption", caption); }

void FaceCaption::afterUpdate() {
  if (!face || !caption || !store) return;
  writeFaceCaption(*caption, face->sprite == store->play, "PLAY", store->shownIndex());
}

void writeFaceCaption(eng::Text& caption, bool ownedFace, std::string_view ownedWord, int shownIndex) {
  if (ownedFace) caption.text = std::string(ownedWord);
  else if (roster::validIndex(shownIndex)) caption.text = "BUY $ " + std::to_string(roster::kCars[shownIndex].price);
}

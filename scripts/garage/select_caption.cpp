#include "scripts/garage/select_caption.h"

#include "platform/core/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/garage/face_caption.h"
#include "scripts/garage/storemul.h"

void SelectCaption::describe(eng::Describer& d) { d.field("caption", caption); }

void SelectCaption::afterUpdate() {
  if (!face || !caption || !store) return;
  writeFaceCaption(*caption, face->sprite && face->sprite == store->Select, "SELECT", store->shownIndex());
}

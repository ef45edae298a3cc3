#include "scripts/garage/select_caption.h"

#include <string>

#include "platform/core/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/garage/storemul.h"
#include "scripts/state/roster.h"

void SelectCaption::describe(eng::Describer& d) { d.field("caption", caption); }

void SelectCaption::afterUpdate() {
  if (!face || !caption || !store) return;
  if (face->sprite && face->sprite == store->Select) {
    caption->text = "SELECT";
  } else if (roster::validIndex(store->index())) {
    caption->text = "BUY $ " + std::to_string(roster::kCars[store->index()].price);
  }
}

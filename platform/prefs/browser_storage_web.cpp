/*
 * Calls the page's write-back hook, or does nothing without one.
 */
#include <emscripten.h>

#include "platform/prefs/browser_storage.h"

namespace eng {

void writeBackBrowserStorage() {
  EM_ASM({
    if (Module.dragraceWriteBack) Module.dragraceWriteBack();
  });
}

}  // namespace eng

// The browser build: a new tab through window.open. Only web addresses go
// through; anything else (javascript:, data:) would run inside the page.
#include <emscripten.h>

#include "platform/core/launch_url.h"
#include "platform/core/log.h"

namespace eng {

bool launchUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::warning("could not open " + url + ": only http and https addresses open from the game");
    return false;
  }
  // With noopener the browser hands back null even when the tab opened, so
  // there is no answer to check.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
}

}  // namespace eng

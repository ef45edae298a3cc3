// The browser build: a new tab through window.open. Application::openURL
// has already refused anything but an https web page.
#include <emscripten.h>

#include "platform/core/launch_url.h"

namespace eng {

bool launchUrl(const std::string& url) {
  // With noopener the browser hands back null even when the tab opened, so
  // there is no answer to check.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
}

}  // namespace eng

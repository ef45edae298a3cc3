#pragma once
// Hands a URL to the platform's browser: xdg-open on a Linux desktop,
// window.open in the browser build. False (with one logged line) when the
// platform cannot take it.
#include <string>

namespace eng {

bool launchUrl(const std::string& url);

}  // namespace eng

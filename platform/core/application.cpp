#include "platform/core/application.h"

#include <cctype>
#include <string_view>

#include "platform/core/launch_url.h"
#include "platform/core/log.h"

namespace eng {

namespace {

// Only a web page over https reaches the opener: anything else would hand it
// a local file (file:///etc/passwd, a bare path), another program's scheme,
// or an option of the opener's own ("--manual").
bool isWebPage(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;  // no line breaks or other controls
  // A host that starts like a name: not empty, not a path, not an option.
  unsigned char first = static_cast<unsigned char>(url[kScheme.size()]);
  return std::isalnum(first) || first == '[';
}

}  // namespace

bool Application::openURL(const std::string& url) {
  if (!isWebPage(url)) {
    std::string shown = url;  // one log line, whatever the URL holds
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    Log::warning("not opening \"" + shown + "\": only https web pages are opened");
    return false;
  }
  openedUrls.push_back(url);
  if (!launchUrls) return true;
  return launchUrl(url);
}

}  // namespace eng

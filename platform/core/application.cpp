#include "platform/core/application.h"

#include "platform/core/launch_url.h"

namespace eng {

bool Application::openURL(const std::string& url) {
  openedUrls.push_back(url);
  if (!launchUrls) return true;
  return launchUrl(url);
}

}  // namespace eng

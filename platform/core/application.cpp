#include "platform/core/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string_view>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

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
  // An argument vector: the URL is one argument, never parsed by a shell.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Log::warning("could not open " + url + ": xdg-open is not available");
    return false;
  }
  // xdg-open returns once the browser has the URL; reap it off the frame loop
  // so that it leaves no zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace eng

#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <thread>

#include "platform/core/launch_url.h"
#include "platform/core/log.h"

extern char** environ;

namespace eng {

bool launchUrl(const std::string& url) {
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
  // With no thread to be had (a low memory limit) it stays a zombie until the game ends.
  try {
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  } catch (const std::system_error&) {
  }
  return true;
}

}  // namespace eng

// Built only while the renderer is not part of the build: the game then runs
// headless only, and says so instead of failing silently.
#include <iostream>

#include "platform/app/runner.h"

namespace eng {

int runWindowed(Engine&, const RunOptions&) {
  std::cerr << "dragrace: this build has no window; run it with --headless\n";
  return 2;
}

}  // namespace eng

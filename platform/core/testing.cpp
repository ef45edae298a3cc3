#include "platform/core/testing.h"

#include "platform/core/describe.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace eng {

EngineTest::EngineTest() {
  Statics::resetAll();
  clock::reset();
  Log::setQuiet(true);
  // An operation name that does not exist is a fault of the test's own scene.
  Log::setWiringHandler([](const std::string& line) { ADD_FAILURE() << line; });
  engine_ = std::make_unique<Engine>();
  engine_->app.launchUrls = false;
}

EngineTest::~EngineTest() {
  engine_.reset();
  Log::setWiringHandler({});
  Log::setQuiet(false);
}

void EngineTest::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine_->frame(dt);
}

}  // namespace eng

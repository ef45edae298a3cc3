#pragma once
// Test fixture support: a fresh engine for each test, with every registered
// static of the game put back to its start-of-application value, quiet log.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  // Runs n frames of dt seconds of real time.
  void frames(int n, float dt = 1.0f / 60.0f);
  Engine& engine() { return *engine_; }

  std::unique_ptr<Engine> engine_;
};

}  // namespace eng

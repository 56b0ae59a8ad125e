#pragma once
// A test fixture that gives each test a fresh engine (no objects, scenes, tweens or hooks,
// the system clock) and tears it down afterwards, plus a helper to run frames.

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::reset(); }
  void TearDown() override { engine::Engine::reset(); }

  /// Runs `frames` frames of `dt` seconds each.
  static void tick(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine::Engine::tick(dt);
  }
};

}  // namespace testing_support

/*
 * Checks prefabs, which are builder functions registered under a path. instantiate() runs the
 * builder at once, while loadAsync() hands over the prefab during the next engine tick. Engine and
 * resources are both static state, so the fixture resets them before and after each test.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Resources::reset();
    // The builder gets the parent from instantiate() and must return the root it made.
    Resources::registerPrefab("Popups/Info", [](GameObject* parent) {
      GameObject* root = GameObject::create("InfoPopup", parent);
      root->addChild("Title");
      return root;
    });
  }
  void TearDown() override {
    Engine::reset();
    Resources::reset();
  }
};

TEST_F(ResourcesTest, InstantiateBuildsAFreshCopyEachTime) {
  GameObject* parent = GameObject::create("Canvas");
  GameObject* a = Resources::instantiate("Popups/Info", parent);
  GameObject* b = Resources::instantiate("Popups/Info", parent);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_TRUE(a->find("Title"));
  // An unknown path gives null instead of an empty object.
  EXPECT_EQ(Resources::instantiate("Popups/Missing"), nullptr);
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnTheNextFrame) {
  std::shared_ptr<const Prefab> got;
  int calls = 0;
  auto request = Resources::loadAsync("Popups/Info", [&](std::shared_ptr<const Prefab> p) {
    got = p;
    ++calls;
  });
  // Even a registered prefab is not delivered inside the call, so callers can finish their own
  // setup before the callback runs.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(calls, 0);
  Engine::tick(0.016f);
  EXPECT_TRUE(request->isDone());
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->path(), "Popups/Info");

  bool missingCalled = false;
  // A missing path still calls back, with null, so whoever waits for it is not left hanging. The
  // returned request is dropped here, and the callback runs all the same.
  Resources::loadAsync("Nope", [&](std::shared_ptr<const Prefab> p) {
    missingCalled = true;
    EXPECT_EQ(p, nullptr);
  });
  Engine::tick(0.016f);
  EXPECT_TRUE(missingCalled);
}

// Passing an owner ties the callback to its life: once the owner is destroyed the callback is
// skipped, yet the request still finishes.
TEST_F(ResourcesTest, AsyncLoadSkipsTheCallbackOfADestroyedOwner) {
  GameObject* owner = GameObject::create("Popup");
  bool called = false;
  auto request = Resources::loadAsync("Popups/Info", [&](auto) { called = true; }, owner);
  destroy(owner);
  Engine::tick(0.016f);
  EXPECT_TRUE(request->isDone());
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine

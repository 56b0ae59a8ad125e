/*
 * Checks loading, holding, replacing and unloading scenes through the static SceneManager. Two
 * scenes are registered as builder functions, and their components write to a shared log when they
 * wake and start. The tests tick the engine and compare that log, the progress values and the
 * scene lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Shared by all components of a test and cleared in SetUp, since it would otherwise carry entries
// from one test to the next.
std::vector<std::string> woke;

struct Waker : Component {
  std::string tag;
  explicit Waker(std::string t) : tag(std::move(t)) {}
  void awake() override { woke.push_back(tag + ".awake"); }
  void start() override { woke.push_back(tag + ".start"); }
};

class Scenes : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    woke.clear();
    SceneManager::registerScene("Loading", [](Scene&) {
      auto* login = GameObject::create("Login");
      login->addComponent<Waker>("login");
      // Moves the object to the persistent scene, so it outlives the scene that built it.
      dontDestroyOnLoad(login);
      GameObject::create("LoadingCanvas")->addComponent<Waker>("canvas");
    });
    SceneManager::registerScene("Lobby", [](Scene&) {
      auto* root = GameObject::create("LobbyRoot");
      root->addComponent<Waker>("lobby");
      // Built in one go: no component wakes before the whole scene exists.
      woke.push_back(root->getComponent<Waker>() ? "built" : "?");
    });
  }
};

TEST_F(Scenes, HeldAdditiveLoadWaitsForActivation) {
  SceneManager::loadScene("Loading");
  auto op = SceneManager::loadSceneAsync("Lobby", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  // Has to be set before the first tick, or the load could go on to activate by itself.
  op->setAllowSceneActivation(false);
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    tick();
    progress.push_back(op->progress());
  }
  // Each tick adds 0.3 until 0.9, where the load waits for permission. Until then the scene cannot
  // be found and its objects do not exist.
  EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::getSceneByName("Lobby"), nullptr);
  EXPECT_EQ(GameObject::findInScenes("LobbyRoot"), nullptr);
  bool completed = false;
  op->onCompleted([&] { completed = true; });
  // Drops the entries left by the first scene, so only the activation is compared.
  woke.clear();
  op->setAllowSceneActivation(true);
  tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(completed);
  // One tick does the rest in order: the builder runs to its end, then awake, then start.
  EXPECT_EQ(woke, (std::vector<std::string>{"built", "lobby.awake", "lobby.start"}));
  EXPECT_NE(SceneManager::getSceneByName("Loading"), nullptr) << "additive keeps the first scene";
  EXPECT_EQ(SceneManager::activeScene()->name(), "Loading");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsSurvivors) {
  SceneManager::loadScene("Loading");
  // Handles turn false when their object is destroyed, so they can be tested after the load, where
  // a raw pointer would dangle.
  Handle<GameObject> login = GameObject::findInScenes("Login");
  Handle<GameObject> canvas = GameObject::findInScenes("LoadingCanvas");
  ASSERT_TRUE(login && canvas);
  SceneManager::loadScene("Lobby");
  EXPECT_FALSE(canvas);
  EXPECT_TRUE(login);
  EXPECT_EQ(login->scene(), SceneManager::persistentScene());
  // The persistent scene is not counted, although it still holds the surviving object.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::activeScene()->name(), "Lobby");
  tick();
  EXPECT_NE(GameObject::findInScenes("Login"), nullptr);
}

TEST_F(Scenes, UnloadDestroysTheSceneObjects) {
  SceneManager::loadScene("Loading");
  SceneManager::loadScene("Lobby", LoadSceneMode::Additive);
  Handle<GameObject> root = GameObject::findInScenes("LobbyRoot");
  auto op = SceneManager::unloadSceneAsync("Lobby");
  ASSERT_NE(op, nullptr);
  // The objects are gone as soon as the call returns, but the operation reports done only after
  // the next tick.
  EXPECT_FALSE(root);
  EXPECT_EQ(SceneManager::getSceneByName("Lobby"), nullptr);
  tick();
  EXPECT_TRUE(op->isDone());
  // A scene that is no longer loaded gives null instead of an operation.
  EXPECT_EQ(SceneManager::unloadSceneAsync("Lobby"), nullptr);
}

TEST_F(Scenes, UnknownNamesAreRefused) {
  EXPECT_EQ(SceneManager::loadScene("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::loadSceneAsync("Nowhere"), nullptr);
}

}  // namespace

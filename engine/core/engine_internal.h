#pragma once
// Shared state of the engine's core, for engine/core's own .cpp files only.

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"

namespace engine {

/// The one friend of the object classes: everything that changes lifecycle state goes here.
struct EngineAccess {
  // lifecycle
  static void activate(Component* c);      // awake and enable, or defer while building
  static void activateNow(Component* c);
  static void deactivate(Component* c);
  static void scheduleStart(Component* c);
  static void refreshActive(GameObject* o);
  static void markDestroyed(GameObject* o);
  static void markDestroyed(Component* c);
  static void runDestroyCallbacks(GameObject* o);
  static void runDestroyCallbacks(Component* c);
  static void freeObject(GameObject* o);
  static void freeComponent(Component* c);
  static void collectActiveComponents(std::vector<Component*>& out);

  // frame passes
  static void runStarts();
  static void runUpdates();
  static void runLateUpdates();
  static void processDestroys();
  static void compactLists();
  static void callPause(Component* c, bool paused) { c->onApplicationPause(paused); }
  static void callFocus(Component* c, bool focused) { c->onApplicationFocus(focused); }
  static void callQuit(Component* c) { c->onApplicationQuit(); }

  // scenes
  static Scene* newScene(std::string name);
  static std::vector<std::unique_ptr<GameObject>>& rootsOf(Scene* s) { return s->_roots; }
  static void addRoot(Scene* scene, std::unique_ptr<GameObject> root);
  static std::unique_ptr<GameObject> takeRoot(GameObject* root);
  static std::unique_ptr<GameObject> takeFromParent(GameObject* o);
  static Scene* buildScene(const std::string& name, LoadSceneMode mode);
  static void unloadScene(Scene* scene);
  static void advanceOperations();
  static void setupLoad(AsyncOperation& op, std::string name, LoadSceneMode mode) {
    op._sceneName = std::move(name);
    op._mode = mode;
  }
  static void setupUnload(AsyncOperation& op, std::string name) {
    op._sceneName = std::move(name);
    op._isUnload = true;
  }
  static void destroyEverything();

  // objects
  static GameObject* placeNew(std::unique_ptr<GameObject> o, GameObject* parent);
  static std::unique_ptr<GameObject> makeObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  }
  static GameObject* copyTree(const GameObject* original, GameObject* parent, CloneMap& map,
                              std::vector<Component*>& copies);
  static int& routineCount(Component* c) { return c->_routines; }

  // A frame pass's test of a component's flags: one compare instead of a branch per flag.
  struct FlagTest {
    std::uint16_t mask;
    std::uint16_t want;
  };
  /// Passes when onEnable ran and none of the flags set in `off` is set.
  static FlagTest flagTest(Component::Flags off) {
    off.enabled = false;
    off.enableCalled = true;
    const Component::Flags on{.enabled = false, .enableCalled = true};
    return {std::bit_cast<std::uint16_t>(off), std::bit_cast<std::uint16_t>(on)};
  }
  static bool runsEveryFrame(const Component* c, FlagTest test) {
    return (std::bit_cast<std::uint16_t>(c->_f) & test.mask) == test.want;
  }
};

/// While alive, components that would wake wait until the outermost scope ends (a scene being
/// built or a tree being copied wakes only once complete).
class DeferAwake {
 public:
  DeferAwake();
  ~DeferAwake();
  DeferAwake(const DeferAwake&) = delete;
  DeferAwake& operator=(const DeferAwake&) = delete;
};

namespace detail {

struct Routine {
  Coroutine::handle_type handle;
  Component* owner = nullptr;
  std::uint64_t id = 0;
  bool dead = false;
  bool running = false;
};

struct DelayedDestroy {
  Handle<Object> target;
  double due = 0.0;
};

struct EngineState {
  // objects and lifecycle
  std::vector<Component*> pendingStarts;
  std::vector<Component*> startsScratch;
  std::vector<Component*> updateList;
  std::vector<Component*> lateUpdateList;
  bool listsDirty = false;
  int deferDepth = 0;
  std::vector<Component*> deferred;
  std::vector<GameObject*> deadObjects;
  std::vector<Component*> deadComponents;
  std::vector<DelayedDestroy> delayedDestroys;

  // scenes
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  std::vector<std::unique_ptr<Scene>> unloaded;  // freed once their objects are
  Scene* active = nullptr;
  Scene* building = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> operations;

  // coroutines
  std::vector<std::unique_ptr<Routine>> routines;
  std::uint64_t nextRoutineId = 1;
  std::uint64_t endOfFrameStamp = 0;
  bool routinesDirty = false;
  int routinePasses = 0;  // passes walking the list right now

  // time
  double time = 0.0;
  double unscaledTime = 0.0;
  std::int64_t frameCount = 0;
  float timeScale = 1.0f;
  double startMonotonic = 0.0;

  // loop
  std::mutex postMutex;
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> postedScratch;
  std::vector<std::pair<int, std::function<void()>>> pollHooks;
  int nextHookId = 1;
  std::function<void()> inputHook;
  std::function<void()> drawHook;
  bool quit = false;
  bool inFrame = false;
};

EngineState& state();
/// Replaces the state with a fresh one (after everything was torn down).
void resetState();

// coroutine scheduler (coroutine.cpp)
void resumeRoutine(Routine* r);
void runCoroutines();
void runEndOfFrame();
void stopRoutinesOf(Component* c);
void reapRoutines();
void destroyAllRoutines();

}  // namespace detail
}  // namespace engine

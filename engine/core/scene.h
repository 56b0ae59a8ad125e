#pragma once
// Scenes: named builder functions registered at start-up. Loading runs the builder, which
// creates the scene's root objects; their components wake once the builder has returned.
// A load is single (every other loaded scene is unloaded, objects kept alive across loads
// survive) or additive, and can run asynchronously with held activation.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  const std::string& name() const { return _name; }
  bool isLoaded() const { return _loaded; }
  /// Live root objects in order.
  std::vector<GameObject*> rootObjects() const;

 private:
  friend struct EngineAccess;
  std::string _name;
  bool _loaded = true;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

enum class LoadSceneMode { Single, Additive };

/// The progress of an asynchronous load or unload. A load's progress runs from 0 to 0.9 over
/// a few frames; while activation is held it stays there. Once allowed, the next frame builds
/// and wakes the scene, progress becomes 1 and the operation is done.
class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool allowSceneActivation() const { return _allowActivation; }
  void setAllowSceneActivation(bool allow) { _allowActivation = allow; }
  /// Runs when the operation is done (at once if it already is).
  void onCompleted(std::function<void()> callback);

 private:
  friend struct EngineAccess;
  float _progress = 0.0f;
  bool _done = false;
  bool _allowActivation = true;
  bool _isUnload = false;
  LoadSceneMode _mode = LoadSceneMode::Single;
  std::string _sceneName;
  std::vector<std::function<void()>> _completed;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  /// Registers (or replaces) the builder of a scene name.
  static void registerScene(std::string name, Builder builder);
  static bool isRegistered(std::string_view name);

  /// Builds the scene now. nullptr (and an error in the log) for an unregistered name.
  static Scene* loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  /// nullptr for an unregistered name.
  static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  /// Destroys the scene's objects (at the end of this frame); done on the next frame.
  /// nullptr when no scene of that name is loaded.
  static std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);

  /// A loaded scene by name (the first if loaded twice), else nullptr.
  static Scene* getSceneByName(std::string_view name);
  /// Where new root objects go. Created empty ("Untitled") when nothing is loaded.
  static Scene* activeScene();
  static bool setActiveScene(Scene* scene);
  /// Loaded scenes, not counting the one that holds objects kept across loads.
  static int sceneCount();
  static Scene* sceneAt(int index);
  /// The scene that holds objects kept alive across loads.
  static Scene* persistentScene();
};

}  // namespace engine

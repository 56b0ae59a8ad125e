#pragma once
// Prefabs by resource path. Screens and popups register a builder for their path at start-up
// ("Popups/ShopPopup"); callers instantiate the path now, or load it asynchronously and get
// the prefab in a callback on a later frame, as engines stream their assets.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.h"

namespace engine {

class GameObject;

/// Builds one copy of a prefab under `parent` (or as a scene root) and returns its root.
using PrefabBuilder = std::function<GameObject*(GameObject* parent)>;

class Prefab {
 public:
  Prefab(std::string path, PrefabBuilder builder) : _path(std::move(path)), _builder(std::move(builder)) {}
  const std::string& path() const { return _path; }
  /// A fresh copy; nullptr (logged) when the builder made nothing.
  GameObject* instantiate(GameObject* parent = nullptr) const;

 private:
  std::string _path;
  PrefabBuilder _builder;
};

/// An asynchronous load in flight; done on a later frame.
class ResourceRequest {
 public:
  bool isDone() const { return _done; }
  float progress() const { return _done ? 1.0f : 0.0f; }
  /// The prefab once done; nullptr for a path nobody registered.
  std::shared_ptr<const Prefab> asset() const { return _asset; }

 private:
  friend class Resources;
  bool _done = false;
  std::shared_ptr<const Prefab> _asset;
};

class Resources {
 public:
  /// Registers (or replaces) the builder of a path.
  static void registerPrefab(std::string path, PrefabBuilder builder);
  static bool has(std::string_view path);
  /// The prefab of a path, or nullptr (logged once per path).
  static std::shared_ptr<const Prefab> load(std::string_view path);
  /// Shortcut for load(path)->instantiate(parent); nullptr for an unknown path.
  static GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);
  /// Completes on the next frame: `done` gets the prefab (nullptr for an unknown path). With an
  /// owner, `done` is skipped when the owner was destroyed in the meantime.
  static std::shared_ptr<ResourceRequest> loadAsync(std::string_view path,
                                                    std::function<void(std::shared_ptr<const Prefab>)> done = {},
                                                    GameObject* owner = nullptr);
  /// Forgets every registration (tests).
  static void reset();
};

}  // namespace engine

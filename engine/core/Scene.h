// A loaded scene: the objects it owns, in creation order. Scenes are built by their registered
// builder (scene data written as C++) and unloaded whole.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

class Scene final : public Object {
 public:
  explicit Scene(std::string name, bool persistent = false);
  ~Scene() override;

  const std::string& Name() const { return _name; }
  bool IsLoaded() const { return _loaded; }
  bool IsPersistent() const { return _persistent; }
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
  std::vector<SceneObject*> RootObjects() const;

 private:
  friend class Engine;
  friend class SceneObject;

  std::string _name;
  bool _persistent;
  bool _loaded = false;
  std::vector<std::unique_ptr<SceneObject>> _objects;
};

// What GetSceneByName gives: a scene that may be gone later.
struct SceneInfo {
  Ref<Scene> scene;
  bool IsValid() const { return static_cast<bool>(scene); }
  bool IsLoaded() const { return scene && scene->IsLoaded(); }
};

// Static access to the running engine's scenes.
struct SceneManager {
  // Requests a load at the start of the next frame. Single unloads every scene but the persistent
  // one first. An unknown name is reported on stderr and changes nothing; returns false then.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // A loaded scene of that name (invalid when none is loaded).
  static SceneInfo GetSceneByName(const std::string& name);
};

}  // namespace engine

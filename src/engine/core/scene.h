#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

/// A loaded scene: a name and the root objects it owns.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();

  const std::string& name() const { return name_; }
  bool loaded() const { return loaded_; }
  std::vector<Object*> roots() const;

 private:
  friend class Object;
  friend class SceneManager;
  friend class Engine;

  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
  bool loaded_ = false;
};

}  // namespace engine

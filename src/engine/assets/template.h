#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/core/object.h"

namespace engine {

/// A dormant object tree (outside every scene) that instantiating copies.
class Template : public Asset {
 public:
  Template(std::string name, std::unique_ptr<Object> root) : Asset(std::move(name)), root_(std::move(root)) {}
  const Object& root() const { return *root_; }
  Object& root() { return *root_; }

 private:
  std::unique_ptr<Object> root_;
};

}  // namespace engine

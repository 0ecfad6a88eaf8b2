#pragma once

#include <memory>
#include <string>

namespace engine {

/// Something the renderer keeps for an asset (a GL buffer or texture). It is
/// released with the asset; the renderer frees its GL objects on its own
/// thread.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

/// A loaded piece of content: a texture, mesh, material, clip, text, data
/// record or template. Assets are shared: whoever uses one holds a
/// shared_ptr, and the caches that hold them too release, in a sweep, those
/// that only they still hold.
class Asset {
 public:
  explicit Asset(std::string name = "") : name_(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

/// A text stored in a bundle or in the packaged data.
class TextAsset : public Asset {
 public:
  TextAsset(std::string name, std::string text) : Asset(std::move(name)), text(std::move(text)) {}
  std::string text;
};

}  // namespace engine

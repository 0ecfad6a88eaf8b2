#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Velnari {

/// A host function the host library does not export. Nothing catches it on
/// the way, so the operation that called the host ends there.
class HostFunctionMissing : public std::runtime_error {
 public:
  explicit HostFunctionMissing(const std::string& name)
      : std::runtime_error("host function " + name + " is not supported by the host library"), name_(name) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

/// The host's plugin library and the entry points found in it. Opened from
/// the `host_library` setting, else as "libVelnariUnityPlugin.so" through
/// the dynamic loader's search path, else the host executable itself. An
/// entry point is looked up on its first call and remembered; a failed
/// look-up is tried again on the next call. Belongs to the running engine.
class HostLibrary {
 public:
  static constexpr const char* kLibraryName = "VelnariUnityPlugin";

  /// Opens `path`, or searches as above when it is empty. Throws
  /// std::runtime_error when a given path cannot be opened.
  explicit HostLibrary(const std::string& path);
  ~HostLibrary();
  HostLibrary(const HostLibrary&) = delete;
  HostLibrary& operator=(const HostLibrary&) = delete;

  /// The entry point `name`; throws HostFunctionMissing.
  void* Resolve(const char* name);
  std::size_t resolvedCount() const { return entries_.size(); }

  /// The running engine's library; throws std::logic_error before Install.
  static HostLibrary& Current();
  /// Makes `path` the running engine's library (see the constructor).
  static void Install(const std::string& path);

 private:
  void* handle_ = nullptr;
  bool own_handle_ = false;
  std::unordered_map<std::string, void*> entries_;
};

}  // namespace Velnari

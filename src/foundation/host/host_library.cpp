#include "foundation/host/host_library.h"

#include <dlfcn.h>

#include <memory>

#include "engine/core/engine.h"

namespace Velnari {
namespace {

struct InstalledLibrary {
  std::unique_ptr<HostLibrary> library;
};

}  // namespace

HostLibrary::HostLibrary(const std::string& path) {
  if (!path.empty()) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error("the host library " + path + " cannot be opened: " + dlerror());
    own_handle_ = true;
    return;
  }
  const std::string by_name = std::string("lib") + kLibraryName + ".so";
  handle_ = dlopen(by_name.c_str(), RTLD_NOW | RTLD_LOCAL);
  own_handle_ = handle_ != nullptr;
  if (!handle_) handle_ = dlopen(nullptr, RTLD_NOW);  // the host executable
}

HostLibrary::~HostLibrary() {
  if (own_handle_ && handle_) dlclose(handle_);
}

void* HostLibrary::Resolve(const char* name) {
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second;
  void* entry = handle_ ? dlsym(handle_, name) : nullptr;
  if (!entry) throw HostFunctionMissing(name);
  entries_.emplace(name, entry);
  return entry;
}

HostLibrary& HostLibrary::Current() {
  auto& installed = engine::Engine::Current().Local<InstalledLibrary>();
  if (!installed.library) throw std::logic_error("no host library is installed");
  return *installed.library;
}

void HostLibrary::Install(const std::string& path) {
  engine::Engine::Current().Local<InstalledLibrary>().library = std::make_unique<HostLibrary>(path);
}

}  // namespace Velnari

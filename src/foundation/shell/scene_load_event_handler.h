#pragma once

#include <string>

namespace Velnari {

/// Something that works on each newly loaded scene and that the shell waits
/// for before it reports the scene's assets as settled.
class ISceneLoadEventHandler {
 public:
  virtual ~ISceneLoadEventHandler() = default;
  /// Whether the work for the newly loaded scene is done.
  virtual bool IsReady() = 0;
  virtual void OnPreLoadScene(const std::string& sceneName) = 0;
  virtual void OnPostLoadScene(const std::string& sceneName) = 0;
};

}  // namespace Velnari

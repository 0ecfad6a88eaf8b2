#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari::Characters {

/// Loads a profile file that did not come from this editor (one the
/// migration just wrote) into the preferences store and has its bundles
/// fetched; the fetch reports progress and the outcome to the host. A file
/// that is missing, empty or not JSON reports "false" and changes nothing.
class InitCharacer : public engine::Component {
 public:
  float DownLoadProgess = 0, DownLoadCout = 0, DownLoadAbCount = 0;  // not read

  void SendJson(const std::string& jsonPath);

  static void Describe(engine::Describer<InitCharacer>& d);

 protected:
  void Start() override { DownLoadProgess = DownLoadCout = DownLoadAbCount = 0; }
};

}  // namespace Velnari::Characters

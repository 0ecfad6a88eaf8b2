#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "foundation/net/network_service.h"

namespace Velnari {

/// Asks the server, once when first enabled, whether the item resources
/// changed since the version the app last saw (the preference text
/// "res_version", "0" when none is stored), and keeps the answer's
/// "is_change" as text in the preference "is_change" for the catalogue. A
/// failed request, or an answer whose data is no object or holds no plain
/// "is_change", leaves the stored value as it was (with a log line); nothing
/// is retried. Without a server root nothing is asked. Engine thread only.
class VersionCheck : public engine::Component {
 public:
  /// Preference key of the resource version last seen.
  static constexpr const char* kResVersionKey = "res_version";
  static constexpr const char* kNoVersion = "0";

  void GetNewRsVersion(const NetworkService::SuccessMap& result);
  void RequestFail(const NetworkService::FailureMap& failure);

  static void Describe(engine::Describer<VersionCheck>& /*d*/) {}

 protected:
  void Start() override;
};

}  // namespace Velnari

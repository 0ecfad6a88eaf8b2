#pragma once

#include "catalogue_server.h"

namespace velnari_test {

/// True once `server` has answered its first request, which after a start
/// with its root is Home's version check: a test that reads the server's
/// log clears it after this, so that request is not taken for its own.
inline bool VersionChecked(const catalogue::CatalogueServer& server) {
  const auto log = server.log();
  return !log.empty() && log.front().path.ends_with("v1/get_version_check") && log.front().status != 0;
}

}  // namespace velnari_test

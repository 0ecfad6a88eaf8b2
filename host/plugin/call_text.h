#pragma once

#include <string>

#include "velnari_host_plugin.h"

namespace velnari_host {

/// True for the kinds that give something back to the engine.
bool IsQuery(const char* kind);

/// The call as one line, `_toast("Saved")` or `_getRootUrl() -> null`: texts
/// quoted as JSON strings and cut short when long, numbers bare.
std::string DescribeCall(const vhp_call& call);

}  // namespace velnari_host

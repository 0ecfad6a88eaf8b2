#pragma once

#include <string_view>

namespace velnari_host {

/// One host function of velnari.h: its kind ("V_S") and name.
struct HostFunction {
  std::string_view kind;
  std::string_view name;
  /// How many parameters a call records: the texts and int32_t values it
  /// takes (V_PI's out-parameter does not count).
  int parameters() const;
  /// True when it gives something back to the engine.
  bool query() const;
};

/// The host function called `name`, or null when velnari.h has none.
const HostFunction* FindHostFunction(std::string_view name);

}  // namespace velnari_host

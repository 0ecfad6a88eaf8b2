#pragma once

#include <string>

#include <velnari_host_plugin.h>

namespace velnari_test {

/// "name(\"a\", \"b\")": how a test names one recorded host call.
inline std::string Describe(const vhp_call& call) {
  std::string text = std::string(call.name) + "(";
  for (std::size_t i = 0; i < call.argument_count; ++i) {
    if (i) text += ", ";
    text += call.arguments[i] ? "\"" + std::string(call.arguments[i]) + "\"" : "null";
  }
  return text + ")";
}

}  // namespace velnari_test

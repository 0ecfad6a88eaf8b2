#pragma once

// What benchmarks that drive libvelnari.so through the C interface share:
// reading the plugin's record of host calls, and running frames until a
// report has come.

#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace velnari_bench {

/// Whether the host has been called with `name` and, when given, `argument`
/// since the calls were last cleared.
inline bool Called(std::string_view name, std::string_view argument = {}) {
  vhp_call call;
  for (std::size_t i = 0; vhp_get_call(i, &call) == 0; ++i)
    if (name == call.name &&
        (argument.empty() || (call.argument_count > 0 && call.arguments[0] && argument == call.arguments[0])))
      return true;
  return false;
}

/// Runs frames of `frame` seconds until `done` holds; returns how many.
/// Throws, naming `what`, after `mostFrames`, or when a frame fails.
template <class Done>
int FramesUntil(Done done, const char* what, int mostFrames, double frame) {
  int frames = 0;
  while (!done()) {
    if (frames == mostFrames) throw std::runtime_error(std::string(what) + " did not come");
    if (velnari_frame(frame) != 0) throw std::runtime_error(velnari_last_error());
    ++frames;
  }
  return frames;
}

}  // namespace velnari_bench

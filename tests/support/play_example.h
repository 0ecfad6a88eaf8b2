#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velnari_test {

/// Plays an example's script with the desktop host `host` into a fresh
/// results folder `out`, quietly, as `scripts/run` does; true when every
/// step passed.
inline bool PlayExample(const std::filesystem::path& host, const std::filesystem::path& script,
                        const std::filesystem::path& out) {
  std::filesystem::remove_all(out);
  const std::string command =
      "'" + host.string() + "' '" + script.string() + "' --out '" + out.string() + "' --quiet";
  return std::system(command.c_str()) == 0;
}

}  // namespace velnari_test

#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace velnari_test {

// Commands are appended piece by piece: a chain of + sets off the
// compiler's overlap check.

/// Plays an example's script with the desktop host `host` into a fresh
/// results folder `out`, quietly, as `scripts/run` does; true when every
/// step passed.
inline bool PlayExample(const std::filesystem::path& host, const std::filesystem::path& script,
                        const std::filesystem::path& out) {
  std::filesystem::remove_all(out);
  std::string command = "'";
  for (const std::string& piece : std::initializer_list<std::string>{host.string(), "' '", script.string(), "' --out '",
                                                                     out.string(), "' --quiet"})
    command += piece;
  return std::system(command.c_str()) == 0;
}

/// As PlayExample, but not quietly: everything the host prints (its calls,
/// the server's requests, its progress) goes to the file `transcript`.
inline bool PlayExampleWithTranscript(const std::filesystem::path& host, const std::filesystem::path& script,
                                      const std::filesystem::path& out, const std::filesystem::path& transcript) {
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(transcript.parent_path());
  std::string command = "'";
  for (const std::string& piece : std::initializer_list<std::string>{
           host.string(), "' '", script.string(), "' --out '", out.string(), "' > '", transcript.string(), "' 2>&1"})
    command += piece;
  return std::system(command.c_str()) == 0;
}

}  // namespace velnari_test

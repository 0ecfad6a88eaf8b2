#pragma once

// What benchmarks that measure downloads against the curl program share:
// running it once over many URLs, as the figure to compare with.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velnari_bench {

/// Runs the curl program over `urls` in one run (one connection), each into
/// the file "item_N" of `folder`; throws when it fails.
inline void Curl(const std::vector<std::string>& urls, const std::filesystem::path& folder) {
  std::vector<std::string> args{"curl", "--silent", "--show-error", "--fail"};
  for (std::size_t i = 0; i < urls.size(); ++i) {
    args.push_back("--output");
    args.push_back((folder / ("item_" + std::to_string(i))).string());
    args.push_back(urls[i]);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp("curl", argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the curl program failed");
}

inline bool HaveCurl() { return std::system("curl --version > /dev/null 2>&1") == 0; }

}  // namespace velnari_bench

#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <velnari_host_plugin.h>

#include "foundation/host/host_library.h"
#include "support/engine_fixture.h"

namespace velnari_test {

/// An engine whose host (the test plugin) gives `features/` as the
/// feature-bundle folder F, with a file beside F that nothing may reach.
class FeatureFolderTest : public EngineTest {
 protected:
  FeatureFolderTest() {
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    dir().Write("outside", "keep");
  }
  ~FeatureFolderTest() override { vhp_clear_answers(); }

  std::string features() const { return (dir() / "features").string(); }
  /// Every path in F and the file beside it, each file with its content:
  /// what a helper may not change unasked.
  std::set<std::string> Snapshot() const {
    std::set<std::string> entries{Line(dir() / "outside")};
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(features(), error))
      entries.insert(Line(entry.path()));
    return entries;
  }
  /// The console lines written since the last call.
  std::vector<std::string> TakeLines() {
    const auto& lines = engine().console().lines();
    std::vector<std::string> taken(lines.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, lines.size())), lines.end());
    seen_ = lines.size();
    return taken;
  }

 private:
  std::string Line(const std::filesystem::path& path) const {
    std::string line = std::filesystem::relative(path, dir().path()).string();
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) return line + "/";
    std::ifstream in(path, std::ios::binary);
    return line + " = " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t seen_ = 0;
};

}  // namespace velnari_test

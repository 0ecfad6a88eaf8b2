#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/temp_dir.h"

namespace velnari_test {

/// A running engine over fresh folders: `packaged/scenes/` for scene files
/// and `persistent/`, on a screen of 64 x 64 pixels or the size given.
/// Register component types with `engine().registry()`.
class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(int screen_width = 64, int screen_height = 64) {
    engine::EngineSettings settings;
    settings.packaged_data = dir_ / "packaged";
    settings.persistent_data = dir_ / "persistent";
    settings.screen_width = screen_width;
    settings.screen_height = screen_height;
    std::filesystem::create_directories(settings.packaged_data / "scenes");
    std::filesystem::create_directories(settings.persistent_data);
    engine_ = std::make_unique<engine::Engine>(settings);
  }

  engine::Engine& engine() { return *engine_; }
  /// Writes a scene file and makes the scene known.
  void WriteScene(const std::string& name, const std::string& json) {
    dir_.Write("packaged/scenes/" + name + ".json", json);
    engine_->scenes().SetSceneFolder(dir_ / "packaged" / "scenes");
  }
  /// Runs `count` frames of `seconds` each.
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine_->Frame(seconds);
  }
  /// Runs frames until `done` holds, for work on real threads (a bundle
  /// open): gives up after `budget` of wall time. True when it held.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds budget = std::chrono::seconds(20)) {
    const auto give_up = std::chrono::steady_clock::now() + budget;
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine_->Frame(1.0 / 60.0);
    }
    return true;
  }
  const TempDir& dir() const { return dir_; }
  /// Stops the engine before the test ends, as a host's velnari_stop does.
  void StopEngine() { engine_.reset(); }

 private:
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace velnari_test

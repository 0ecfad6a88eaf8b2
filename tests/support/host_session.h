#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include "support/host_calls.h"
#include "support/images.h"

#include "support/temp_dir.h"

namespace velnari_test {

/// Drives the engine through the C interface, as a host does, with the
/// desktop plugin library as the host library. Scenes come from a copy of
/// the built packaged folder, so a test may add scene files of its own.
class HostTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr std::chrono::milliseconds kWallBudget{30000};

  HostTest();
  ~HostTest() override;

  /// Starts the engine; `extra` is merged into the settings (a JSON object text).
  void Start(const std::string& extra = "{}");
  void Stop() { velnari_stop(); }
  void Frames(int count);
  /// A tap of finger 0 at (x, y), pixels from the bottom left: pressed, a
  /// frame, lifted, a frame.
  void Tap(float x, float y);
  /// Steps frames until `seconds` of engine time have passed.
  void Seconds(double seconds);
  /// Runs frames until `done` holds, or until `budget` of wall time has
  /// passed (false then): for what the engine awaits in wall time, such as
  /// a server's answer.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = kWallBudget);
  void Send(const char* object, const char* method, const char* argument = nullptr);
  /// The screen of `width` x `height` as velnari_read_screen gives it, top row first.
  static Image ReadScreen(int width, int height);

  /// The reports (calls that return nothing) since the last TakeReports,
  /// each as name("argument", ...).
  std::vector<std::string> TakeReports();
  /// Every recorded call by name, queries too.
  std::vector<std::string> CallsNamed(const std::string& name) const;

  const TempDir& dir() const { return dir_; }
  std::string packaged() const { return (dir_ / "packaged").string(); }
  void AddScene(const std::string& name, const std::string& json) const {
    dir_.Write("packaged/scenes/" + name + ".json", json);
  }

 private:
  TempDir dir_;
  std::size_t taken_ = 0;
};

}  // namespace velnari_test

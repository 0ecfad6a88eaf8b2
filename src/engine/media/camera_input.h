#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/media/recorder.h"

namespace engine {
class Camera;
}

namespace engine::media {

/// How a camera input stamps its frames: by engine time since the first
/// frame, or exactly one fixed step after the frame before.
enum class RecordClock { kEngineTime, kFixedSteps };
inline constexpr double kFixedClockStep = 1.0 / 15.0;

/// Feeds a recorder with what a list of cameras drew: at the end of every
/// frame (step 9, after the cameras) it stamps a frame, then keeps the first
/// and one in every `frameSkip` of them (dropped frames are stamped too, so
/// the kept ones carry the time they were shown). A kept frame reads each
/// listed camera's target, or the screen for a camera without one (a target
/// shared by several is read once), and hands the pictures to the recorder
/// in list order; an empty or disabled camera is passed over. The clock may
/// be switched at any frame; the stamps stay continuous. The input shares
/// the recorder and never disposes it. Engine thread only.
class CameraInput : public Component {
 public:
  RecordClock clock = RecordClock::kEngineTime;

  /// Starts feeding `recorder` from this frame's end on; again, afresh.
  /// Throws std::invalid_argument for a frame skip below 1; on an inactive
  /// object the engine logs its error and the input stays detached.
  void Attach(std::shared_ptr<Recorder> recorder, std::vector<Ref<Camera>> cameras, int frameSkip = 1);
  /// Stops feeding; the recorder is left as it is. Also on disable.
  void Detach();
  bool attached() const { return recorder_ != nullptr; }

  /// Frames stamped and frames handed over since Attach.
  std::uint64_t framesStamped() const { return stamped_; }
  std::uint64_t framesKept() const { return kept_; }

  void OnDisable() override { Detach(); }

  static void Describe(Describer<CameraInput>&) {}

 private:
  Routine TakeFrames();
  void TakeFrame();

  std::shared_ptr<Recorder> recorder_;
  std::vector<Ref<Camera>> cameras_;
  int frameSkip_ = 1;
  RoutineId routine_;
  std::uint64_t stamped_ = 0;
  std::uint64_t kept_ = 0;
  double stamp_ = 0;
  double lastTime_ = 0;
};

}  // namespace engine::media

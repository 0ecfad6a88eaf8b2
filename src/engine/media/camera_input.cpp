/*
 * Stamps every frame at its end from a routine and hands the recorder the pictures read back from
 * the cameras' targets. Attach starts the routine and Detach stops it, while TakeFrame does the
 * work of one frame.
 */
#include "engine/media/camera_input.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/media/recorder_texts.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_components.h"

namespace engine::media {

void CameraInput::Attach(std::shared_ptr<Recorder> recorder, std::vector<Ref<Camera>> cameras, int frameSkip) {
  if (!Engine::Current().OnEngineThread()) throw std::logic_error(RecorderTexts::kNotEngineThread);
  if (frameSkip < 1) throw std::invalid_argument(fmt::format(RecorderTexts::kBadFrameSkip, frameSkip));
  // Comes after the checks, so a rejected call leaves the current feeding as it was.
  Detach();
  recorder_ = std::move(recorder);
  cameras_ = std::move(cameras);
  frameSkip_ = frameSkip;
  stamped_ = kept_ = 0;
  routine_ = StartRoutine(TakeFrames());
  // attached() looks at recorder_ alone, so it has to be emptied when no routine started.
  if (!routine_) recorder_.reset();
}

void CameraInput::Detach() {
  if (routine_) StopRoutine(std::exchange(routine_, {}));
  recorder_.reset();
  cameras_.clear();
}

Routine CameraInput::TakeFrames() {
  for (;;) {
    co_await EndOfFrame{};
    TakeFrame();
  }
}

void CameraInput::TakeFrame() {
  const double now = Engine::Current().time();
  // Adding steps to a running stamp, instead of computing it from a start time, lets the clock
  // change between frames without a jump.
  if (stamped_ > 0) stamp_ += clock == RecordClock::kFixedSteps ? kFixedClockStep : now - lastTime_;
  else stamp_ = 0;
  lastTime_ = now;
  // Counted before the early return, so dropped frames advance both count and stamp. A skip of 3
  // keeps frames 0, 3 and 6.
  const bool keep = stamped_++ % static_cast<std::uint64_t>(frameSkip_) == 0;
  Renderer* renderer = Renderer::TryCurrent();
  if (!keep || !renderer || !recorder_ || recorder_->disposed()) return;

  std::vector<FrameLayer> layers;
  std::vector<const Texture*> read;  // sources read so far; the screen is nullptr
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.get();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    auto* target = dynamic_cast<RenderTexture*>(camera->targetTexture.get());
    if (camera->targetTexture && !target) continue;  // a plain texture is no camera's picture
    if (std::find(read.begin(), read.end(), target) != read.end()) continue;
    read.push_back(target);
    const glm::ivec2 size = target ? glm::ivec2{target->width(), target->height()} : renderer->screenSize();
    layers.push_back({size.x, size.y, renderer->ReadPixels(target, {0, 0, size.x, size.y})});
  }
  if (layers.empty()) return;
  recorder_->CommitFrame(std::move(layers), stamp_);
  ++kept_;
}

}  // namespace engine::media

#include "foundation/util/fps_counter.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/util/util_texts.h"

namespace Velnari::Utils {

namespace {
constexpr double kCycleSlack = 1e-6;  // seconds: what adding up frame times loses
}

void FpsCounter::OnEnable() {
  if (looked_) return;
  looked_ = true;
  mText = engine::Ref<engine::Text>(object().GetComponent<engine::Text>());
  if (!mText) engine::Engine::Current().console().Error(UtilText::kFpsCounterNoText);
}

void FpsCounter::Update() {
  engine::Text* text = mText.get();
  if (!text || cycle <= 0) return;
  ++mFrameCount;
  mPassedTime += engine::DeltaTime();
  if (mPassedTime + kCycleSlack < cycle) return;
  text->text = fmt::format("{:.1f}", mFrameCount / cycle);
  Reset();
}

}  // namespace Velnari::Utils

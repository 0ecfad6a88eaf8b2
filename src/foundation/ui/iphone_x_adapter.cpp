/*
 * Adjusts a rectangle once, on the first enabling, if the screen has one of the listed pixel sizes
 * and kNotchedPlatform is true. While that constant is false neither adapter changes a rectangle,
 * and only their console messages remain.
 */
#include "foundation/ui/iphone_x_adapter.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_texts.h"

namespace Velnari {
namespace {

engine::Console& EngineConsole() { return engine::Engine::Current().console(); }

}  // namespace

bool TallScreens::IsX() {
  const glm::ivec2 screen(ScreenSize());
  return kNotchedPlatform && screen == glm::ivec2(SCREEN_WIDTH, SCREEN_HEIGHT);
}

bool TallScreens::IsXR() {
  const glm::ivec2 screen(ScreenSize());
  EngineConsole().Debug(fmt::format(UiText::kScreenSize, screen.x, screen.y));
  return kNotchedPlatform && (screen == glm::ivec2(XR_SCREEN_WIDTH, XR_SCREEN_HEIGHT) ||
                              screen == glm::ivec2(XR_SCREEN_WIDTH1, XR_SCREEN_HEIGHT) ||
                              screen == glm::ivec2(XR_SCREEN_WIDTH2, XR_SCREEN_HEIGHT2));
}

void IPhoneXAdapter::OnEnable() {
  if (adapted_) return;
  adapted_ = true;
  auto* rect = object().GetComponent<engine::RectTransform>();
  if (!rect) return EngineConsole().Error(UiText::kRectTransformMissing);
  // IsXR, with its console line, runs only when IsX is false. The height grows in place, so
  // adapted_ has to keep this to one pass: with EXTRA_HEIGHT at 60, a second would add 120 in all.
  if (IsX() || IsXR()) rect->sizeDelta.y += static_cast<float>(EXTRA_HEIGHT);
}

void IPhoneXReferenceAdapter::OnEnable() {
  if (adapted_) return;
  adapted_ = true;
  const engine::RectTransform* from = reference.get();
  if (!from) return EngineConsole().Error(UiText::kReferenceMissing);
  // A missing reference is reported on every screen, a missing rectangle only past this test.
  if (!IsX()) return;
  auto* rect = object().GetComponent<engine::RectTransform>();
  if (!rect) return EngineConsole().Error(UiText::kRectTransformMissing);
  rect->pivot = from->pivot;
  rect->anchorMin = from->anchorMin;
  rect->anchorMax = from->anchorMax;
  rect->anchoredPosition = from->anchoredPosition;
  rect->sizeDelta = from->sizeDelta;
}

}  // namespace Velnari

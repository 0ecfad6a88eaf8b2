/*
 * Hands an authored alpha threshold to an image once, and answers touch queries from the engine's
 * own interface hit tests.
 */
#include "foundation/ui/click_helpers.h"

#include "engine/ui/canvas.h"

namespace Velnari {

void QORspace::RectBtnClick::OnEnable() {
  if (set_) return;
  set_ = true;
  // Copied on the first enabling only; changing alp afterwards has no effect.
  alphaHitTestMinimumThreshold = alp;
}

bool ClickIsOverUI::IsPointerOverUIObject(int fingerID) const { return engine::IsPointerOverUI(fingerID); }

bool ClickIsOverUI::IsPointerOverUIObject(const glm::vec2& screenPosition) const {
  return !engine::RaycastUi(screenPosition).empty();
}

bool ClickIsOverUI::IsPointerOverUIObject(engine::Canvas& canvas, const glm::vec2& screenPosition) const {
  return !engine::RaycastUi(screenPosition, &canvas).empty();
}

}  // namespace Velnari

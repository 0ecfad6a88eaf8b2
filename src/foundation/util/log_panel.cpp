#include "foundation/util/log_panel.h"

#include "engine/core/engine.h"
#include "foundation/util/util_texts.h"

namespace Velnari::Utils {

void LogPanel::Awake() {
  engine::Console& console = engine::Engine::Current().console();
  if (!logText) console.Error(UtilText::kLogPanelNoText);
  if (!logNo) console.Error(UtilText::kLogPanelNoNumber);
}

}  // namespace Velnari::Utils

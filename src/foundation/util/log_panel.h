#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace Velnari::Utils {

/// A debugging panel of the console's last lines and a field for a report
/// number. It only checks its set-up: when created it writes an error for
/// each label that is not set. Its sending and saving do nothing.
class LogPanel : public engine::Component {
 public:
  static constexpr int MAX_DISPLAY_BYTES = 1024;

  engine::Ref<engine::Text> logText;
  engine::Ref<engine::InputField> logNo;
  std::string lastLog;

  void Send() {}
  void Save() {}

  static void Describe(engine::Describer<LogPanel>& d) {
    d.Field("logText", &LogPanel::logText).Field("logNo", &LogPanel::logNo);
  }

 protected:
  void Awake() override;
};

}  // namespace Velnari::Utils

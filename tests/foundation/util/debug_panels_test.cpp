// The frame-rate readout and the log panel's set-up checks.

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "foundation/util/fps_counter.h"
#include "foundation/util/log_panel.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using testing::ElementsAre;
using Velnari::Utils::FpsCounter;
using Velnari::Utils::LogPanel;

// Puts the two debug components on bare objects and judges them by the label's text and the
// console. The counter writes to a Text on its own object, and time advances only through Frames,
// so the rates come out exact.
class DebugPanels : public EngineTest {};

TEST_F(DebugPanels, TheCounterShowsFramesASecondAtTheEndOfEachCycle) {
  engine::Object& readout = engine::Object::Create("Fps");
  engine::Text& label = readout.AddComponent<engine::Text>();
  FpsCounter& counter = readout.AddComponent<FpsCounter>();
  // A frame lasts 1/60 s by default: 59 fall just short of the one-second cycle and the next
  // completes it.
  Frames(59);
  EXPECT_EQ(label.text, "") << "shown only when the cycle is over";
  Frames(1);
  EXPECT_EQ(label.text, "60.0");
  Frames(30, 1.0 / 30.0);
  EXPECT_EQ(label.text, "30.0");

  counter.cycle = 0.5f;
  // 24 frames of 1/48 s fill the half-second cycle: 24 / 0.5 is 48.
  Frames(24, 1.0 / 48.0);
  EXPECT_EQ(label.text, "48.0") << "the count over the cycle";
  // Leaves a cycle part filled, so that Reset has something to clear.
  Frames(3);
  counter.Reset();
  EXPECT_EQ(counter.mFrameCount, 0);
  EXPECT_EQ(counter.mPassedTime, 0);
  EXPECT_TRUE(engine().console().lines().empty());
}

TEST_F(DebugPanels, WithoutALabelTheCounterSaysSoOnceAndIdles) {
  engine::Object& readout = engine::Object::Create("Fps");
  readout.AddComponent<FpsCounter>();
  Frames(120);
  // Showing the object again must not repeat the message.
  readout.SetActive(false);
  readout.SetActive(true);
  EXPECT_THAT(engine().console().lines(), ElementsAre("error: Text is missing! FpsCounter won't work"));
}

TEST_F(DebugPanels, TheLogPanelNamesEachLabelItLacks) {
  engine::Object::Create("Bare").AddComponent<LogPanel>();
  EXPECT_THAT(engine().console().lines(), ElementsAre("error: Log Text is missing!", "error: Log No. is missing!"));
}

}  // namespace
}  // namespace velnari_test

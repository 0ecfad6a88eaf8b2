// Touch reports through the C interface, in order and out of it, from the
// engine's thread and from another: every one is taken and no frame fails.

#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "support/host_session.h"

namespace velnari_test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

struct HostReport {
  int finger, phase;
  float x, y;
};

/// Frames of reports a careless host might make: moves and ends of fingers
/// never begun, a second began, reports after an end, seven fingers.
const std::vector<std::vector<HostReport>> kCarelessHost = {
    {{4, VELNARI_TOUCH_MOVED, 10, 10}, {5, VELNARI_TOUCH_ENDED, 20, 20}},
    {{4, VELNARI_TOUCH_BEGAN, 30, 30}, {4, VELNARI_TOUCH_BEGAN, 31, 30}},
    {{4, VELNARI_TOUCH_ENDED, 31, 30}, {4, VELNARI_TOUCH_MOVED, 40, 30}, {4, VELNARI_TOUCH_CANCELLED, 40, 30}},
    {{0, VELNARI_TOUCH_BEGAN, 1, 1}, {1, VELNARI_TOUCH_BEGAN, 2, 2}, {2, VELNARI_TOUCH_BEGAN, 3, 3},
     {3, VELNARI_TOUCH_BEGAN, 4, 4}, {5, VELNARI_TOUCH_BEGAN, 5, 5}, {6, VELNARI_TOUCH_BEGAN, 6, 6},
     {7, VELNARI_TOUCH_BEGAN, 7, 7}},
    {{0, VELNARI_TOUCH_MOVED, 60, 40}, {1, VELNARI_TOUCH_MOVED, 10, 40}, {7, VELNARI_TOUCH_MOVED, 9, 9}},
    {{0, VELNARI_TOUCH_ENDED, 60, 40}, {1, VELNARI_TOUCH_CANCELLED, 10, 40}, {7, VELNARI_TOUCH_ENDED, 9, 9}},
};

class HostTouches : public HostTest {};

TEST_F(HostTouches, CarelessReportsFromAnyThreadAreTakenAndNoFrameFails) {
  testing::internal::CaptureStderr();
  Start(R"({"console_log": true})");
  Frames(3);
  for (bool other_thread : {false, true}) {
    for (const auto& frame : kCarelessHost) {
      auto report = [&frame] {
        for (const HostReport& r : frame) EXPECT_EQ(velnari_touch(r.finger, r.phase, r.x, r.y), 0) << velnari_last_error();
      };
      if (other_thread)
        std::thread(report).join();
      else
        report();
      Frames(1);
    }
    Frames(2);
  }
  Stop();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_THAT(console, Not(HasSubstr("failed")));
  EXPECT_THAT(CallsNamed("_unityLogError"), IsEmpty());
}

}  // namespace
}  // namespace velnari_test

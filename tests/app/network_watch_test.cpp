// Losing the network: one toast per change outside Home, none in Home.

#include <gmock/gmock.h>

#include "support/host_session.h"

namespace velnari_test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives the running app through reachability changes and checks the `_toast` calls recorded on
// the host, first in Home and then in Greeting. The recorded calls add up over the test, so each
// expectation counts from the start.
class NetworkWatch : public HostTest {};

TEST_F(NetworkWatch, ToastsOncePerLossOutsideHome) {
  Start();
  Seconds(0.5);
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_NONE), 0);
  Frames(3);
  EXPECT_THAT(CallsNamed("_toast"), IsEmpty()) << "no toast while Home is the current scene";
  // Reachable again before Home is left, so the loss in Greeting is a fresh change.
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_CARRIER), 0);
  Frames(1);

  Send("[Home]", "LoadScene", "Greeting");
  Seconds(0.5);
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_NONE), 0);
  Frames(5);
  EXPECT_THAT(CallsNamed("_toast"), testing::ElementsAre("_toast(\"Network disconnected.Check your network.\")"));
  // A local network ends the loss just as the carrier does, so the next NONE is a second one.
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_LOCAL_NETWORK), 0);
  Frames(2);
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_NONE), 0);
  Frames(2);
  EXPECT_THAT(CallsNamed("_toast"), SizeIs(2)) << "each change to unreachable shows one";
}

}  // namespace
}  // namespace velnari_test

// The connectivity watch: subscribers hear each change of reachability once,
// from the first frame on, and a download's "no network" at once.

#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "foundation/net/net_work_check.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::NetWorkCheck;
using ::testing::ElementsAre;

class NetWorkCheckTest : public EngineTest {
 protected:
  NetWorkCheckTest() { engine().registry().Register<NetWorkCheck>("NetWorkCheck"); }
};

TEST_F(NetWorkCheckTest, EachChangeIsBroadcastOnce) {
  auto& listener = engine::Object::Create("cell");
  std::vector<int> heard;
  NetWorkCheck::netWorkCheckDelegate().Subscribe(listener, [&](int status) { heard.push_back(status); });
  auto& watch = engine::Object::Create("watch").AddComponent<NetWorkCheck>();
  Frames(3);
  EXPECT_THAT(heard, ElementsAre(1));  // the first frame always tells
  auto& app = engine().application();
  for (int status : {0, 0, 2, 1, 1}) {
    app.reachability = status;
    Frames(1);
  }
  EXPECT_THAT(heard, ElementsAre(1, 0, 2, 1));
  NetWorkCheck::HandleErrorLikeNoNet();
  EXPECT_THAT(heard, ElementsAre(1, 0, 2, 1, 0));
  Frames(2);
  EXPECT_EQ(watch.lastNetWorkStatus, 1);
  EXPECT_THAT(heard, ElementsAre(1, 0, 2, 1, 0));  // the watch's own status did not change
  engine().DestroyImmediate(listener);
  app.reachability = 0;
  Frames(1);
  EXPECT_EQ(heard.size(), 5u);  // a gone listener is not called
}

}  // namespace
}  // namespace velnari_test

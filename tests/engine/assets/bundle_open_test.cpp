#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/assets/bundle_open.h"
#include "engine/assets/template.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

/// Notes the thread that made it: components must be made on the engine's.
class ThreadProbe : public engine::Component {
 public:
  ThreadProbe() { made_on = std::this_thread::get_id(); }
  static inline std::thread::id made_on;
};

class BundleOpenTest : public EngineTest {
 protected:
  BundleOpenTest() {
    RegisterSampleTypes(engine().registry());
    engine().registry().Register<ThreadProbe>("ThreadProbe", true);
    BundleBuilder b = SampleBundle();
    b.json()["nodes"][5]["extras"]["components"] = {{{"type", "ThreadProbe"}}};
    const auto bytes = b.Build();
    file_ = dir().Write("b_a020", std::string(bytes.begin(), bytes.end()));
    ThreadProbe::made_on = {};
  }

  /// Runs frames until the open is done; the worker runs in real time, so
  /// the bound is a generous wall-clock one.
  int FramesUntilDone(engine::BundleOpen& open) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 0;
    while (!open.done() && std::chrono::steady_clock::now() < give_up) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  std::filesystem::path file_;
};

TEST_F(BundleOpenTest, FinishesOnTheEngineThreadInALaterFrame) {
  auto open = engine::OpenBundleAsync(file_);
  EXPECT_FALSE(open->done());  // never within the call, however fast the worker
  EXPECT_GE(FramesUntilDone(*open), 1);
  ASSERT_TRUE(open->done());
  ASSERT_TRUE(open->bundle()) << open->error();
  EXPECT_TRUE(open->bundle()->Load<engine::Template>("Avatar"));
  EXPECT_EQ(ThreadProbe::made_on, std::this_thread::get_id());
  EXPECT_EQ(engine::OpenBundles().size(), 1u);
}

TEST_F(BundleOpenTest, WaitFinishesAtOnce) {
  auto open = engine::OpenBundleAsync(file_);
  EXPECT_EQ(engine::OpenBundleAsync(file_), open);  // one open per file
  auto bundle = open->Wait();
  ASSERT_TRUE(bundle) << open->error();
  EXPECT_TRUE(open->done());
  EXPECT_EQ(ThreadProbe::made_on, std::this_thread::get_id());
  Frames(2);  // the posted check finds it done and changes nothing
  EXPECT_EQ(open->bundle(), bundle);
  EXPECT_TRUE(engine::OpenBundleAsync(file_)->done());  // already open: done at once
}

TEST_F(BundleOpenTest, SynchronousOpenFinishesTheOneUnderWay) {
  auto open = engine::OpenBundleAsync(file_);
  auto bundle = engine::OpenBundle(file_);
  EXPECT_TRUE(open->done());
  EXPECT_EQ(open->bundle(), bundle);
  Frames(1);
  EXPECT_EQ(engine::OpenBundles().size(), 1u);
}

TEST_F(BundleOpenTest, FailureNamesTheFile) {
  const auto broken = dir().Write("broken_item", "glTF but not really");
  auto open = engine::OpenBundleAsync(broken);
  FramesUntilDone(*open);
  ASSERT_TRUE(open->done());
  EXPECT_FALSE(open->bundle());
  EXPECT_THAT(open->error(), testing::StartsWith("broken_item: "));
  EXPECT_THROW(engine::OpenBundle(broken), engine::BundleError);

  auto missing = engine::OpenBundleAsync(dir() / "nowhere");
  EXPECT_FALSE(missing->Wait());
  EXPECT_THAT(missing->error(), testing::HasSubstr("nowhere: cannot be read"));
}

TEST_F(BundleOpenTest, OpensBeyondTheWorkersWaitTheirTurnAndAStopDropsThem) {
  constexpr int kOpens = 12;  // more than there are workers
  std::vector<std::shared_ptr<engine::BundleOpen>> opens;
  for (int i = 0; i < kOpens; ++i) {
    const auto copy = dir() / ("copy_" + std::to_string(i));
    std::filesystem::copy_file(file_, copy);
    opens.push_back(engine::OpenBundleAsync(copy));
  }
  EXPECT_LE(engine::BundleWorkersStarted(), engine::BundleWorkerCount());
  ASSERT_TRUE(opens.back()->Wait()) << "the last in line decodes at once when waited for: " << opens.back()->error();
  EXPECT_TRUE(FramesUntil([&] {
    return std::all_of(opens.begin(), opens.end(), [](const auto& open) { return open->done(); });
  }));
  for (const auto& open : opens) EXPECT_TRUE(open->bundle()) << open->path() << ": " << open->error();

  // A stop with opens queued and under way waits for the workers' current
  // decodes and drops the rest; the opens outlive the engine harmlessly.
  std::vector<std::shared_ptr<engine::BundleOpen>> cut_short;
  for (int i = 0; i < kOpens; ++i) {
    const auto copy = dir() / ("late_" + std::to_string(i));
    std::filesystem::copy_file(file_, copy);
    cut_short.push_back(engine::OpenBundleAsync(copy));
  }
  StopEngine();
  for (const auto& open : cut_short) EXPECT_FALSE(open->done());
}

}  // namespace
}  // namespace velnari_test

/*
 * Checks the four kinds of singleton: the time manager, a component on an engine object; two plain
 * singleton templates; and the recorder flags. The first tests use a running engine and cover
 * creation on first use, destruction, and a first use by many threads at once. The last test stops
 * the engine and starts another, to show that a singleton's state belongs to one engine run and
 * does not leak into the next.
 */
#include "foundation/framework/singleton.h"

#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "foundation/framework/plain_singleton.h"
#include "foundation/framework/time_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace Velnari::DIradi {
namespace {

using ::testing::Each;
using ::testing::Eq;
using ::testing::IsEmpty;

/// Made only through its singleton base.
class Counter : public Singleton<Counter> {
 public:
  int value = 0;

 private:
  // The base creates the object and so needs access to the private constructor, which keeps others
  // from making a second one.
  friend class Singleton<Counter>;
  Counter() = default;
};

// Uses the other plain singleton template, which has its own accessor spelling and keeps its
// object apart from Counter's.
class Tally : public Utils::Singleton<Tally> {
 public:
  int value = 0;
};

class SingletonTest : public velnari_test::EngineTest {
 protected:
  SingletonTest() { engine().registry().Register<TimeManager>("TimeManager"); }
};

TEST_F(SingletonTest, TheTimeManagerIsMadeOnAnObjectNamedAfterIt) {
  TimeManager& made = TimeManager::instance();
  engine::Object* object = engine().FindObject("[TimeManager]");
  // Must stop the test when the object is missing, since the next line reads through the pointer.
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<TimeManager>(), &made);
  EXPECT_EQ(&TimeManager::instance(), &made);
  EXPECT_NE(engine().registry().Find("TimeManager")->FindField("permanent"), nullptr);
}

TEST_F(SingletonTest, PlainSingletonsAreMadeOnceUntilDestroyed) {
  Counter::Instance().value = 5;
  EXPECT_EQ(Counter::Instance().value, 5);
  // Destroy drops the object but does not end the singleton: the next Instance() makes a new one,
  // whose value is 0 again and not 5.
  Counter::Destroy();
  EXPECT_EQ(Counter::Instance().value, 0);
  Tally::instance().value = 3;
  EXPECT_EQ(Tally::instance().value, 3);
}

TEST_F(SingletonTest, RecorderFlagsAreMadeOnceFromManyThreads) {
  constexpr int kThreads = 8;
  std::vector<Velnari::Singleton*> seen(kThreads, nullptr);
  // Holds each thread until all eight have arrived, so that their first calls run as close
  // together as possible.
  std::latch go(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      go.arrive_and_wait();
      // Each thread writes only its own slot in a vector that was sized beforehand, so no lock is
      // needed. The slots are read after every thread has been joined.
      seen[static_cast<std::size_t>(i)] = &Velnari::Singleton::GetInstance();
    });
  for (auto& thread : threads) thread.join();
  EXPECT_THAT(seen, Each(Eq(&Velnari::Singleton::GetInstance())));
}

std::unique_ptr<engine::Engine> StartEngine(const velnari_test::TempDir& dir) {
  engine::EngineSettings settings;
  settings.packaged_data = dir / "packaged";
  settings.persistent_data = dir / "persistent";
  return std::make_unique<engine::Engine>(settings);
}

TEST(SingletonLifetime, AStopForgetsEverySingleton) {
  // Declared before the engine and so destroyed after it: the folders outlive the engine that uses
  // them.
  velnari_test::TempDir dir;
  auto running = StartEngine(dir);
  TimeManager::instance().AddTimeTask("kept", 1, true, [] {});
  Counter::Instance().value = 1;
  Tally::instance().value = 1;
  Velnari::Singleton::GetInstance().mBGIFRenderNow = true;
  // Destroying the engine is the stop being tested. All four singletons hold changed state at this
  // point.
  running.reset();

  // With no engine running the flags cannot be made, so asking for them raises instead of creating
  // an object that no engine run owns.
  EXPECT_THROW(Velnari::Singleton::GetInstance(), std::logic_error);
  running = StartEngine(dir);
  EXPECT_THAT(TimeManager::instance().taskList(), IsEmpty());
  EXPECT_EQ(Counter::Instance().value, 0);
  EXPECT_EQ(Tally::instance().value, 0);
  EXPECT_FALSE(Velnari::Singleton::GetInstance().mBGIFRenderNow);
}

}  // namespace
}  // namespace Velnari::DIradi

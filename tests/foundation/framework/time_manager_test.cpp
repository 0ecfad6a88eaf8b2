/*
 * Checks when timed tasks fire and what happens when the task list changes during a tick. The
 * tests add tasks to the time manager and then run engine frames of a fixed length. Callbacks made
 * by Record note their name and the engine's frame number, which are compared with the expected
 * ones. The later tests add, remove or throw from inside a callback, where a careless walk over
 * the list would skip, repeat or lose a task.
 */
#include "foundation/framework/time_manager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/field_traits.h"
#include "support/engine_fixture.h"

namespace Velnari::DIradi {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60.0;

/// A running engine with a time manager, and a record of the tasks that fire.
class TimeManagerTest : public velnari_test::EngineTest {
 protected:
  TimeManagerTest() { engine().registry().Register<TimeManager>("TimeManager"); }

  TimeManager& manager() { return TimeManager::instance(); }
  /// A callback that records `name` and the frame in which it fires.
  TimeTaskDelegate Record(const std::string& name) {
    // The name is copied into the callback, because the argument may be gone by the time the task
    // fires.
    return [this, name] {
      fired.push_back(name);
      firedFrames.push_back(engine().frameCount());
    };
  }

  std::vector<std::string> fired;
  // Filled together with fired, so the entries at one index belong to the same call.
  std::vector<std::uint64_t> firedFrames;
};

// A period that is not a whole number of frames fires on the first frame past it and then starts
// afresh. With 1.0 s and frames of 0.4 s that is frame 3, at 1.2 s, and then frame 6. Carrying
// over the extra 0.2 s would bring the second one forward to frame 5.
TEST_F(TimeManagerTest, ARepeatingTaskFiresEachFullPeriod) {
  const struct {
    double period;
    double frame;
    int frames;
    std::vector<std::uint64_t> expected;
  } cases[] = {
      {1.0, kFrame, 120, {60, 120}},  // 60 frames of 1/60 s make a second
      {1.0, 0.1, 20, {10, 20}},       // ten sums of 0.1 fall short of 1 by a rounding error
      {1.0, 0.4, 6, {3, 6}},          // the overshoot is not carried over
      {0.0, 0.1, 3, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // The engine keeps counting frames from one case to the next, so the start is noted here and
    // subtracted from the recorded frames below.
    const std::uint64_t start = engine().frameCount();
    fired.clear();
    firedFrames.clear();
    auto task = manager().AddTimeTask("tick", c.period, true, Record("tick"));
    Frames(c.frames, c.frame);
    for (auto& frame : firedFrames) frame -= start;
    EXPECT_EQ(firedFrames, c.expected) << c.period << " s in frames of " << c.frame << " s";
    EXPECT_EQ(task->TimeDelay, c.period) << "the next countdown starts from a full period";
    // Without this the repeating task would go on firing during the next case and spoil its
    // record.
    manager().RemoveTimeTask("tick");
  }
}

TEST_F(TimeManagerTest, AOneShotTaskFiresOnceAndLeaves) {
  manager().AddTimeTask("once", 0.5, false, Record("once"));
  // Half a second is 30 frames of 1/60 s. Running 90 leaves time for two more firings, which must
  // not come.
  Frames(90);
  EXPECT_THAT(firedFrames, ElementsAre(30));
  EXPECT_THAT(manager().taskList(), IsEmpty());
}

TEST_F(TimeManagerTest, RemovingByNameTakesTheFirstAdded) {
  manager().AddTimeTask("twin", 1, true, Record("first"));
  auto second = manager().AddTimeTask("twin", 1, true, Record("second"));
  // Two tasks may share a name. One call removes one task, so the second twin stays listed.
  EXPECT_TRUE(manager().RemoveTimeTask("twin"));
  EXPECT_THAT(manager().taskList(), ElementsAre(second));
  EXPECT_FALSE(manager().RemoveTimeTask(""));
  EXPECT_FALSE(manager().RemoveTimeTask("missing"));
}

TEST_F(TimeManagerTest, TasksWithoutACallbackOrAlreadyListedAreRefused) {
  // Nothing is listed for a task without a callback: the caller gets null and the console a line
  // naming the task.
  EXPECT_EQ(manager().AddTimeTask("silent", 1, true, nullptr), nullptr);
  EXPECT_THAT(engine().console().lines(), Contains(HasSubstr("\"silent\" has no callback")));
  EXPECT_FALSE(manager().AddTimeTask(std::shared_ptr<TimeTask>()));
  auto task = std::make_shared<TimeTask>("again", 1, Record("again"));
  EXPECT_TRUE(manager().AddTimeTask(task));
  // The refusal is about the same task object being listed twice, not about its name; two separate
  // tasks with one name are accepted.
  EXPECT_FALSE(manager().AddTimeTask(task));
  EXPECT_THAT(manager().taskList(), ElementsAre(task));
}

TEST_F(TimeManagerTest, ATaskRemovedBeforeItsTurnIsNotTicked) {
  manager().AddTimeTask("remover", 0, true, [this] {
    fired.push_back("remover");
    // Runs in the middle of the tick, before the later task has had its turn. The walk has to
    // notice that the task is gone, even if it works from a copy of the list.
    manager().RemoveTimeTask("removed");
  });
  auto removed = manager().AddTimeTask("removed", 0, true, Record("removed"));
  Frames(1);
  EXPECT_THAT(fired, ElementsAre("remover"));
  EXPECT_EQ(removed->TimeDelay, 0.0) << "not even counted down";
}

TEST_F(TimeManagerTest, ATaskAddedDuringATickStartsInTheNextFrame) {
  // A period of 0 means due in every frame. If new tasks joined the running tick, "late" would
  // already fire in the first frame.
  manager().AddTimeTask("adder", 0, true, [this] { manager().AddTimeTask("late", 0, false, Record("late")); });
  Frames(1);
  EXPECT_THAT(fired, IsEmpty());
  // The adder would otherwise put another "late" on the list in the second frame. With it gone,
  // only the one from the first frame is left to fire.
  manager().RemoveTimeTask("adder");
  Frames(1);
  EXPECT_THAT(fired, ElementsAre("late"));
}

TEST_F(TimeManagerTest, ACallbackRemovingItsOwnTaskDoesNotSkipTheNext) {
  manager().AddTimeTask("greeting", 0, true, [this] {
    fired.push_back("greeting");
    // Taking an entry out during the walk moves the later ones up by one place. A walk that simply
    // stepped on would then pass over "next".
    manager().RemoveTimeTask("greeting");
  });
  auto next = manager().AddTimeTask("next", 0, true, Record("next"));
  Frames(1);
  EXPECT_THAT(fired, ElementsAre("greeting", "next"));
  EXPECT_THAT(manager().taskList(), ElementsAre(next));
}

TEST_F(TimeManagerTest, AThrowingCallbackIsLoggedAndTheTickGoesOn) {
  manager().AddTimeTask("broken", 0, false, [] { throw std::runtime_error("boom"); });
  auto next = manager().AddTimeTask("next", 0, true, Record("next"));
  // Two frames are needed: the first shows that "next" still runs after the throw, and the second
  // that the broken one-shot is no longer there to throw again.
  Frames(2);
  EXPECT_THAT(fired, ElementsAre("next", "next"));
  EXPECT_THAT(engine().console().lines(), Contains(AllOf(HasSubstr("\"broken\""), HasSubstr("boom"))));
  EXPECT_THAT(manager().taskList(), ElementsAre(next)) << "a one-shot that threw has still fired";
}

}  // namespace
}  // namespace Velnari::DIradi

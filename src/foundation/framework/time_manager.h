#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/framework/mono_singleton.h"

namespace Velnari::DIradi {

/// What a task runs when it fires. Called on the main thread, inside the
/// manager's per-frame tick.
using TimeTaskDelegate = std::function<void()>;

/// A named countdown. `TimeDelay` is the time left in seconds, `TimeDelayOnly`
/// the full period that a repeating task restarts from. Names need not be
/// unique. The manager holds tasks by identity: the same task is listed once.
class TimeTask {
 public:
  TimeTask(std::string name, double delay, bool repeat, TimeTaskDelegate callback)
      : timeName(std::move(name)), TimeDelay(delay), TimeDelayOnly(delay), Repeat(repeat),
        timeTaskCallBack(std::move(callback)) {}
  /// A repeating task.
  TimeTask(std::string name, double delay, TimeTaskDelegate callback)
      : TimeTask(std::move(name), delay, true, std::move(callback)) {}

  std::string timeName;
  double TimeDelay;
  double TimeDelayOnly;
  bool Repeat;
  TimeTaskDelegate timeTaskCallBack;
};

/// Runs countdown tasks against engine time, once per frame from its
/// `Update`. Tasks stay listed until removed (repeating) or until they fire
/// once (one-shot). A callback that throws is logged and ends only itself.
/// Main thread only.
class TimeManager : public MonoSingleton<TimeManager> {
 public:
  static void Describe(engine::Describer<TimeManager>& d) { MonoSingleton::Describe(d); }

  /// Builds a task and adds it; returns it, or nullptr when it was refused.
  std::shared_ptr<TimeTask> AddTimeTask(std::string name, double delay, bool repeat,
                                        TimeTaskDelegate callback);
  /// Appends `task`. Refuses (false) an absent task, one without a callback
  /// (with a console error) and one that is already listed.
  bool AddTimeTask(std::shared_ptr<TimeTask> task);
  /// Removes the first listed task named `name`; false when none is, or the
  /// name is empty.
  bool RemoveTimeTask(const std::string& name);

  /// Counts every task down by `elapsed` seconds and fires those that are
  /// due. Only tasks listed when the tick begins and still listed at their
  /// turn are ticked; one added meanwhile starts in the next tick.
  void Tick(double elapsed);

  /// The tasks, in the order they were added.
  const std::vector<std::shared_ptr<TimeTask>>& taskList() const { return taskList_; }

 protected:
  void Update() override;

 private:
  bool Listed(const TimeTask* task) const;
  void Fire(TimeTask& task);
  void Unlist(const TimeTask* task);

  std::vector<std::shared_ptr<TimeTask>> taskList_;
};

}  // namespace Velnari::DIradi

#include "foundation/framework/time_manager.h"

#include <algorithm>

#include <fmt/format.h>

namespace Velnari::DIradi {
namespace {

// A countdown is due once less than this remains, so that frame durations
// summed in floating point (ten frames of 0.1 s) reach a whole period.
constexpr double kDueMargin = 1e-6;

// Every console text of the manager.
constexpr const char* kNoCallback = "TimeManager: task \"{}\" has no callback and was not added";
constexpr const char* kCallbackWhat = "TimeManager: task \"{}\"";

}  // namespace

std::shared_ptr<TimeTask> TimeManager::AddTimeTask(std::string name, double delay, bool repeat,
                                                   TimeTaskDelegate callback) {
  auto task = std::make_shared<TimeTask>(std::move(name), delay, repeat, std::move(callback));
  return AddTimeTask(task) ? task : nullptr;
}

bool TimeManager::AddTimeTask(std::shared_ptr<TimeTask> task) {
  if (!task || Listed(task.get())) return false;
  if (!task->timeTaskCallBack) {
    engine::Engine::Current().console().Error(fmt::format(kNoCallback, task->timeName));
    return false;
  }
  taskList_.push_back(std::move(task));
  return true;
}

bool TimeManager::RemoveTimeTask(const std::string& name) {
  if (name.empty()) return false;
  auto it = std::find_if(taskList_.begin(), taskList_.end(),
                         [&](const auto& task) { return task->timeName == name; });
  if (it == taskList_.end()) return false;
  taskList_.erase(it);
  return true;
}

void TimeManager::Update() { Tick(engine::DeltaTime()); }

void TimeManager::Tick(double elapsed) {
  // A copy, so that callbacks may add and remove tasks, their own included.
  const std::vector<std::shared_ptr<TimeTask>> tasks = taskList_;
  for (const auto& task : tasks) {
    if (!Listed(task.get())) continue;
    task->TimeDelay -= elapsed;
    if (task->TimeDelay >= kDueMargin) continue;
    Fire(*task);
    if (task->Repeat)
      task->TimeDelay = task->TimeDelayOnly;  // the overshoot is dropped
    else
      Unlist(task.get());
  }
}

void TimeManager::Fire(TimeTask& task) {
  // A copy: the callback may replace its own task's callback while it runs.
  const TimeTaskDelegate callback = task.timeTaskCallBack;
  engine::Engine::Current().Guard(fmt::format(kCallbackWhat, task.timeName), callback);
}

bool TimeManager::Listed(const TimeTask* task) const {
  return std::any_of(taskList_.begin(), taskList_.end(), [&](const auto& t) { return t.get() == task; });
}

void TimeManager::Unlist(const TimeTask* task) {
  std::erase_if(taskList_, [&](const auto& t) { return t.get() == task; });
}

}  // namespace Velnari::DIradi

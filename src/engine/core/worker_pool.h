#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A few worker threads that run tasks in the order they were added. A
/// thread starts only when a task finds every started one busy, up to
/// `threads` of them. The destructor drops the tasks not yet begun and joins
/// the workers once their current task has returned; a task must not wait
/// on the engine's thread. A task that throws ends itself only. Any thread
/// may add tasks.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Add(std::function<void()> task);
  /// The threads started so far; never more than the pool's size.
  std::size_t threadCount() const;

 private:
  void Work();

  const std::size_t size_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine

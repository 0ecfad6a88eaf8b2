#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kit {

/// Runs `job(i)` for every i below `count` on `threads` threads, this one
/// among them, each taking the next index as it finishes one. Once all have
/// ended, the failure of the lowest index (if any) is thrown again, so the
/// outcome does not depend on the thread count.
template <class Job>
void ParallelFor(std::size_t count, unsigned threads, const Job& job) {
  std::vector<std::exception_ptr> errors(count);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (const auto& e : errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace kit

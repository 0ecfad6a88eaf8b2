/*
 * Keeps calls in a deque behind one mutex, so an index keeps naming the same call until Clear
 * empties the log.
 */
#include "call_log.h"

#include "call_text.h"

namespace velnari_host {

void CallLog::Append(RecordedCall call, std::FILE* echo) {
  std::lock_guard lock(mutex_);
  // Each view has its own allocation, so its address holds while the deque grows.
  calls_.push_back(std::make_unique<CallView>(std::move(call)));
  if (echo) {
    const CallView& recorded = *calls_.back();
    std::fprintf(echo, "host: %s%s\n", DescribeCall(recorded.view()).c_str(),
                 recorded.call().unanswered ? " (no answer set)" : "");
    std::fflush(echo);
  }
}

std::size_t CallLog::size() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

bool CallLog::Get(std::size_t index, vhp_call* out) const {
  std::lock_guard lock(mutex_);
  if (index >= calls_.size()) return false;
  *out = calls_[index]->view();
  return true;
}

void CallLog::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace velnari_host

#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "recorded_call.h"

namespace velnari_host {

/// The host function calls in the order they were made. Any thread may
/// append and read; the views handed out stay valid until Clear.
class CallLog {
 public:
  /// Records `call`, and when `echo` is set prints it there as one
  /// `host: ...` line, in the same order as the record.
  void Append(RecordedCall call, std::FILE* echo);
  std::size_t size() const;
  /// Fills `out` with call `index`; false when there is no such call.
  bool Get(std::size_t index, vhp_call* out) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::unique_ptr<CallView>> calls_;
};

}  // namespace velnari_host

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "velnari_host_plugin.h"

namespace velnari_host {

/// One host function call: what the engine passed and what the plugin gave back.
struct RecordedCall {
  const char* kind = "";  // a velnari.h kind, "V_S"; a static text
  std::string name;
  std::vector<std::optional<std::string>> arguments;  // nullopt where the engine passed null
  std::optional<std::string> result;                  // a query's answer, as text
  bool unanswered = false;                            // a query that no answer was set for
};

/// A recorded call together with its C view. It cannot move, because the
/// view points into it.
class CallView {
 public:
  explicit CallView(RecordedCall call);
  CallView(const CallView&) = delete;
  CallView& operator=(const CallView&) = delete;

  const RecordedCall& call() const { return call_; }
  const vhp_call& view() const { return view_; }

 private:
  RecordedCall call_;
  std::vector<const char*> arguments_;
  vhp_call view_{};
};

}  // namespace velnari_host

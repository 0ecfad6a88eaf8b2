/*
 * Takes over a recorded call and points its C view into that copy's own strings, with null for an
 * absent text.
 */
#include "recorded_call.h"

namespace velnari_host {

CallView::CallView(RecordedCall call) : call_(std::move(call)) {
  for (const auto& argument : call_.arguments) arguments_.push_back(argument ? argument->c_str() : nullptr);
  view_.kind = call_.kind;
  view_.name = call_.name.c_str();
  view_.argument_count = arguments_.size();
  // Taken after the loop, because push_back can move the array.
  view_.arguments = arguments_.data();
  view_.result = call_.result ? call_.result->c_str() : nullptr;
}

}  // namespace velnari_host

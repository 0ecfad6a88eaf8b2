// The plugin's state, shared by the host functions and the control interface.
#include "plugin.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "answer_table.h"
#include "call_log.h"
#include "velnari_host_plugin.h"

namespace velnari_host {
namespace {

struct Plugin {
  AnswerTable answers;
  CallLog calls;
  std::atomic<bool> quiet{false};
  std::mutex listener_mutex;
  vhp_listener listener = nullptr;
  void* listener_data = nullptr;
};

// Never destroyed: the engine may still call a host function while the
// process exits.
Plugin& State() {
  static Plugin* plugin = new Plugin;
  return *plugin;
}

// Copies the listener and its data together under the lock, so they belong to each other, and
// calls the listener after the lock is released, so it may itself set another one.
void Record(RecordedCall call) {
  Plugin& plugin = State();
  vhp_listener listener;
  void* listener_data;
  {
    std::lock_guard lock(plugin.listener_mutex);
    listener = plugin.listener;
    listener_data = plugin.listener_data;
  }
  if (!listener) {
    plugin.calls.Append(std::move(call), plugin.quiet ? nullptr : stdout);
    return;
  }
  // The listener's own copy, made before call is moved away. It stays valid even if another thread
  // clears the log meanwhile, and the log already holds the call when the listener runs.
  const CallView local(call);
  plugin.calls.Append(std::move(call), plugin.quiet ? nullptr : stdout);
  listener(&local.view(), listener_data);
}

char* CopyForEngine(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  char* copy = static_cast<char*>(std::malloc(text->size() + 1));
  if (copy) std::memcpy(copy, text->c_str(), text->size() + 1);
  return copy;
}

/// A number answer is decimal text; anything else counts as 0.
std::int32_t ParseNumber(const std::optional<std::string>& text) {
  std::int32_t number = 0;
  if (!text) return 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, number);
  // The whole text must be a number in range: "42" gives 42, while "42x", "+42", an empty text and
  // "3000000000" give 0.
  return error == std::errc() && stop == end ? number : 0;
}

}  // namespace

void Report(const char* kind, const char* name, Arguments arguments) noexcept {
  try {
    Record({kind, name, std::move(arguments), std::nullopt, false});
  } catch (...) {
  }
}

char* AskText(const char* kind, const char* name, Arguments arguments) noexcept {
  try {
    // The first argument selects the answer. With none, or a null one, just the answer for every
    // argument can match.
    const char* key = !arguments.empty() && arguments[0] ? arguments[0]->c_str() : nullptr;
    AnswerTable::Answer answer = State().answers.Find(name, key);
    // The lookup and this copy must come before the moves below, which empty the texts they read.
    char* result = CopyForEngine(answer.text);
    Record({kind, name, std::move(arguments), std::move(answer.text), !answer.found});
    return result;
  } catch (...) {
    return nullptr;
  }
}

std::int32_t AskNumber(const char* kind, const char* name) noexcept {
  try {
    const AnswerTable::Answer answer = State().answers.Find(name, nullptr);
    const std::int32_t number = ParseNumber(answer.text);
    // Records the number the engine receives, not the text that was set: an answer of "abc"
    // appears as 0.
    Record({kind, name, {}, std::to_string(number), !answer.found});
    return number;
  } catch (...) {
    return 0;
  }
}

}  // namespace velnari_host

using velnari_host::State;

extern "C" {

void vhp_set_answer(const char* name, const char* argument, const char* text) {
  if (name) State().answers.Set(name, argument, text);
}

void vhp_clear_answer(const char* name, const char* argument) {
  if (name) State().answers.Clear(name, argument);
}

void vhp_clear_answers(void) { State().answers.ClearAll(); }

size_t vhp_call_count(void) { return State().calls.size(); }

// Gives 1 past the end of the log, which is how callers that count upwards know to stop.
int vhp_get_call(size_t index, vhp_call* call) {
  return call && State().calls.Get(index, call) ? 0 : 1;
}

void vhp_clear_calls(void) { State().calls.Clear(); }

void vhp_set_quiet(int quiet) { State().quiet = quiet != 0; }

void vhp_set_listener(vhp_listener listener, void* user_data) {
  auto& plugin = State();
  std::lock_guard lock(plugin.listener_mutex);
  plugin.listener = listener;
  plugin.listener_data = user_data;
}

}  // extern "C"

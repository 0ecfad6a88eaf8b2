/*
 * Turns each write into one prefixed line, which goes to standard error and to the kept lines
 * under two independent switches.
 */
#include "engine/core/console.h"

#include <cstdio>

#include "engine/core/outside_text.h"

namespace engine {
namespace {

const char* Prefix(ConsoleLevel level) {
  switch (level) {
    case ConsoleLevel::kDebug: return "";
    case ConsoleLevel::kWarning: return "warning: ";
    case ConsoleLevel::kError: return "error: ";
  }
  return "";
}

}  // namespace

void Console::Write(ConsoleLevel level, std::string_view text) {
  if (!copy_to_stderr_ && !enabled_) return;
  // A line may repeat a text from outside at any length.
  const std::string line = Echo(text);
  if (copy_to_stderr_) fmt::print(stderr, "[velnari] {}{}\n", Prefix(level), line);
  if (!enabled_) return;
  lines_.push_back(fmt::format("{}{}", Prefix(level), line));
  // One line comes in per call, so dropping one is enough: the 513th kept write pushes out the
  // first.
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

}  // namespace engine

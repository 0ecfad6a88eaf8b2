#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class ConsoleLevel { kDebug, kWarning, kError };

/// The engine's console. The master switch drops every line while it is off;
/// `copy_to_stderr` copies every line to standard error whether it is on or
/// off. Kept lines are the last `kKeptLines` written while on.
class Console {
 public:
  static constexpr std::size_t kKeptLines = 512;

  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void SetCopyToStderr(bool on) { copy_to_stderr_ = on; }

  void Write(ConsoleLevel level, std::string_view text);
  void Debug(std::string_view text) { Write(ConsoleLevel::kDebug, text); }
  void Warning(std::string_view text) { Write(ConsoleLevel::kWarning, text); }
  void Error(std::string_view text) { Write(ConsoleLevel::kError, text); }

  const std::deque<std::string>& lines() const { return lines_; }

 private:
  bool enabled_ = true;
  bool copy_to_stderr_ = false;
  std::deque<std::string> lines_;
};

}  // namespace engine

/*
 * Expands numbered placeholders in log messages and sends each finished line, with its level, to
 * the helper held by the running engine. Write looks the helper up again for each line, so a
 * replacement takes effect at once. The default helper passes lines on to the engine console.
 */
#include "foundation/framework/log.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/core/engine.h"

namespace Velnari::DIradi {
namespace {

struct HelperSlot {
  std::shared_ptr<Log::ILogHelper> helper = std::make_shared<LogHelper>();
};

Log::ILogHelper* CurrentHelper() {
  if (engine::Engine* running = engine::Engine::TryCurrent()) return running->Local<HelperSlot>().helper.get();
  static LogHelper fallback;
  return &fallback;
}

/// Reads "{digits}" at `at`; returns the index and moves `at` past it.
std::optional<std::size_t> Placeholder(std::string_view format, std::size_t& at) {
  std::size_t end = at + 1;
  while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end]))) ++end;
  // For "{}", "{x}" or an unclosed "{1" the position stays put, and Format then copies the brace
  // as ordinary text.
  if (end == at + 1 || end >= format.size() || format[end] != '}') return std::nullopt;
  std::size_t index = 0;
  const auto parsed = std::from_chars(format.data() + at + 1, format.data() + end, index);
  // Too many digits for size_t still form a placeholder; the largest index is beyond any argument
  // list, so nothing is inserted.
  if (parsed.ec != std::errc()) index = std::numeric_limits<std::size_t>::max();  // absent
  at = end + 1;
  return index;
}

}  // namespace

void Log::SetLogHelper(std::shared_ptr<ILogHelper> helper) {
  engine::Engine::Current().Local<HelperSlot>().helper = std::move(helper);
}

std::string Log::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  std::size_t at = 0;
  while (at < format.size()) {
    const char c = format[at];
    // Doubled braces must be tested before placeholders, otherwise "{{0}}" would have its inner
    // {0} replaced. With arguments a and b, "{{0}} {1}" gives "{0} b". Inserted arguments are not
    // scanned again, so braces inside them survive.
    if ((c == '{' || c == '}') && at + 1 < format.size() && format[at + 1] == c) {
      out += c;
      at += 2;
    } else if (c == '{') {
      if (auto index = Placeholder(format, at)) {
        if (*index < args.size()) out += args[*index];
      } else {
        out += c;
        ++at;
      }
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

void Log::Write(LogLevel level, const std::string& message) {
  ILogHelper* helper = CurrentHelper();
  if (!helper) throw FrameworkError(LogText::kHelperInvalid);
  helper->Log(level, message);
}

void LogHelper::Log(LogLevel level, const std::string& message) {
  // Comes before the engine check so that Fatal raises even when no engine runs.
  if (level != LogLevel::Debug && level != LogLevel::Info && level != LogLevel::Warning &&
      level != LogLevel::Error)
    throw FrameworkError(message);
  engine::Engine* running = engine::Engine::TryCurrent();
  if (!running) return;
  engine::Console& console = running->console();
  switch (level) {
    case LogLevel::Warning: console.Warning(GetHead() + message); break;
    case LogLevel::Error: console.Error(message); break;
    default: console.Debug(GetHead() + message); break;
  }
}

std::string LogHelper::GetHead() { return HeadAt(TimeUtils::Now()); }

std::string LogHelper::HeadAt(LocalTime time) {
  // Floor rounds towards the past, so the time of day is never negative, even before the epoch.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(time - day);
  return fmt::format("[{:04}-{:02}-{:02} {:02}:{:02}:{:02} {:03}] ", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

}  // namespace Velnari::DIradi

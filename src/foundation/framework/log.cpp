#include "foundation/framework/log.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/engine.h"

namespace Velnari::DIradi::Log {
namespace {

/// "[yyyy-MM-dd HH:mm:ss fff] " in local time.
std::string Stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return fmt::format("[{} {:03}] ", text, millis);
}

void Write(engine::ConsoleLevel level, std::string_view text, bool stamped) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return;
  if (stamped)
    engine->console().Write(level, Stamp() + std::string(text));
  else
    engine->console().Write(level, text);
}

}  // namespace

void Debug(std::string_view text) { Write(engine::ConsoleLevel::kDebug, text, true); }
void Info(std::string_view text) { Write(engine::ConsoleLevel::kDebug, text, true); }
void Warning(std::string_view text) { Write(engine::ConsoleLevel::kWarning, text, true); }
void Error(std::string_view text) { Write(engine::ConsoleLevel::kError, text, false); }

}  // namespace Velnari::DIradi::Log

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/framework/framework_error.h"
#include "foundation/framework/text_form.h"
#include "foundation/framework/time_utils.h"

namespace Velnari::DIradi {

enum class LogLevel : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

/// The framework's leveled log. Every operation formats its message first
/// and hands it with its level to the installed log helper. The helper
/// belongs to the running engine (the default one until another is set);
/// without a running engine the default helper serves, which then writes
/// nowhere but still raises for Fatal. Main thread only.
namespace Log {

/// Texts the caller sees.
namespace LogText {
inline constexpr const char* kHelperInvalid = "Log helper is invalid.";
inline constexpr const char* kMessageInvalid = "Log message is invalid.";
}  // namespace LogText

/// Receives every formatted line.
class ILogHelper {
 public:
  virtual ~ILogHelper() = default;
  virtual void Log(LogLevel level, const std::string& message) = 0;
};

/// Replaces the running engine's helper; nullptr leaves none, after which
/// every operation raises FrameworkError "Log helper is invalid.". Throws
/// std::logic_error when no engine is running.
void SetLogHelper(std::shared_ptr<ILogHelper> helper);

/// `format` with every {n} replaced by args[n] ({n} beyond the arguments
/// gives nothing) and {{ and }} by single braces; any other brace stays.
std::string Format(std::string_view format, const std::vector<std::string>& args);

/// Hands `message` to the helper. A null C text raises FrameworkError.
void Write(LogLevel level, const std::string& message);

namespace detail {
template <class M>
std::string MessageText(const M& message) {
  if constexpr (std::is_pointer_v<M>)
    if (message == nullptr) throw FrameworkError(LogText::kMessageInvalid);
  return TextForm(message);
}
template <class A0, class... Args>
std::string FormatArgs(std::string_view format, const A0& first, const Args&... rest) {
  if constexpr (sizeof...(Args) == 0 && std::is_same_v<A0, std::vector<std::string>>)
    return Format(format, first);  // the argument list given as one array
  else
    return Format(format, {TextForm(first), TextForm(rest)...});
}
}  // namespace detail

// One family per level: L(message) hands over the message's text form as
// it is; L(format, args...) formats first.
#define VELNARI_LOG_LEVEL(NAME)                                                  \
  template <class M>                                                             \
  void NAME(const M& message) {                                                  \
    Write(LogLevel::NAME, detail::MessageText(message));                         \
  }                                                                              \
  template <class A0, class... Args>                                             \
  void NAME(std::string_view format, const A0& first, const Args&... rest) {     \
    Write(LogLevel::NAME, detail::FormatArgs(format, first, rest...));           \
  }
VELNARI_LOG_LEVEL(Debug)
VELNARI_LOG_LEVEL(Info)
VELNARI_LOG_LEVEL(Warning)
VELNARI_LOG_LEVEL(Error)
VELNARI_LOG_LEVEL(Fatal)
#undef VELNARI_LOG_LEVEL

}  // namespace Log

/// The default helper, over the engine console: Debug and Info become
/// information lines and Warning warning lines, each after the time head;
/// Error becomes an error line without a head; Fatal and any other level
/// raise FrameworkError with the message and write nothing.
class LogHelper : public Log::ILogHelper {
 public:
  void Log(LogLevel level, const std::string& message) override;
  /// "[yyyy-MM-dd HH:mm:ss fff] " for the present local time.
  static std::string GetHead();
  static std::string HeadAt(LocalTime time);
};

}  // namespace Velnari::DIradi

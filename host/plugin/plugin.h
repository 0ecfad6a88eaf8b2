#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What every exported host function does, whatever its kind. None of these
// throws: a host function must not let an exception reach the engine.
namespace velnari_host {

using Arguments = std::vector<std::optional<std::string>>;

inline std::optional<std::string> Text(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

/// Records a report: a host function that gives nothing back.
void Report(const char* kind, const char* name, Arguments arguments) noexcept;

/// Records a text query and gives its answer as a malloc'd copy, or null.
/// The first argument, if any, selects an answer set for that argument.
char* AskText(const char* kind, const char* name, Arguments arguments) noexcept;

/// Records a number query and gives its answer; 0 when there is none.
std::int32_t AskNumber(const char* kind, const char* name) noexcept;

}  // namespace velnari_host

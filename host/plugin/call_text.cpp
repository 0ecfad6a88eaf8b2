/*
 * Turns a recorded call into one line of text, with the kind string deciding which values are
 * shown bare and whether a result follows.
 */
#include "call_text.h"

#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velnari_host {
namespace {

/// Longer texts are shown cut short; the record keeps them whole.
constexpr std::size_t kShownTextLength = 160;

std::string Quote(const char* text) {
  if (!text) return "null";
  const std::string_view whole(text);
  const std::string_view shown = whole.substr(0, kShownTextLength);
  // The cut counts bytes and may split a UTF-8 character; the replace handler keeps dump from
  // throwing on that. A text of 200 bytes shows its first 160, and the dots go outside the quotes.
  const std::string quoted =
      nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return shown.size() < whole.size() ? quoted + "..." : quoted;
}

bool Is(const char* kind, const char* expected) { return std::strcmp(kind, expected) == 0; }

// The int32_t kinds pass and give numbers, shown without quotes.
bool TakesNumber(const char* kind) { return Is(kind, "V_I"); }
bool GivesNumber(const char* kind) { return Is(kind, "I_V") || Is(kind, "V_PI"); }

}  // namespace

// Kinds that return text start with S; V_PI gives its number back through a pointer.
bool IsQuery(const char* kind) { return kind[0] == 'S' || GivesNumber(kind); }

std::string DescribeCall(const vhp_call& call) {
  std::string line = std::string(call.name) + "(";
  for (std::size_t i = 0; i < call.argument_count; ++i) {
    if (i > 0) line += ", ";
    const char* argument = call.arguments[i];
    line += TakesNumber(call.kind) && argument ? std::string(argument) : Quote(argument);
  }
  line += ")";
  if (IsQuery(call.kind))
    line += " -> " + (GivesNumber(call.kind) && call.result ? std::string(call.result) : Quote(call.result));
  return line;
}

}  // namespace velnari_host

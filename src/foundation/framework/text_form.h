#pragma once

#include <concepts>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace Velnari::DIradi {

/// The text form of a value, as log lines and diagnostic texts show it:
/// texts as they are, booleans as True and False, numbers in their shortest
/// exact form (0.1f is 0.1), enums as their number, an absent value (a null
/// text, an empty optional) as nothing, and anything else through its
/// `ToString()` member, fmt or an output stream, in that order.
template <class T>
std::string TextForm(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    if constexpr (std::is_pointer_v<T>)
      if (value == nullptr) return {};
    return std::string(std::string_view(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return fmt::format("{}", value);
  } else if constexpr (std::is_enum_v<T>) {
    return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return {};
  } else if constexpr (requires { typename T::value_type; value.has_value(); *value; }) {
    return value.has_value() ? TextForm(*value) : std::string();
  } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
    return value.ToString();
  } else if constexpr (fmt::is_formattable<T>::value) {
    return fmt::format("{}", value);
  } else {
    std::ostringstream text;
    text << value;
    return text.str();
  }
}

}  // namespace Velnari::DIradi

#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace velnari_host {

/// The answers of the engine's queries, by function name and, for the
/// one-text queries, by argument. Any thread may use it.
class AnswerTable {
 public:
  struct Answer {
    bool found = false;               // false: nothing was set for this query
    std::optional<std::string> text;  // nullopt: the query answers null
  };

  /// `argument` null sets the answer for every argument; `text` null is a null answer.
  void Set(std::string_view name, const char* argument, const char* text);
  /// `argument` null forgets every answer of `name`.
  void Clear(std::string_view name, const char* argument);
  void ClearAll();
  /// The answer for exactly `argument` if one was set, otherwise the one for every argument.
  Answer Find(std::string_view name, const char* argument) const;

 private:
  struct Answers {
    std::optional<std::optional<std::string>> any;
    std::map<std::string, std::optional<std::string>, std::less<>> by_argument;
  };
  static std::optional<std::string> Text(const char* text);

  mutable std::mutex mutex_;
  std::map<std::string, Answers, std::less<>> answers_;
};

}  // namespace velnari_host

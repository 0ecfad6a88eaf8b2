/*
 * Stores query answers behind one mutex, which each public method holds while it works. Find hands
 * back copies, so an answer stays usable when another thread changes the table.
 */
#include "answer_table.h"

namespace velnari_host {

std::optional<std::string> AnswerTable::Text(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

// The two kinds of answer are kept apart: setting the one for every argument leaves those for
// single arguments in force.
void AnswerTable::Set(std::string_view name, const char* argument, const char* text) {
  std::lock_guard lock(mutex_);
  auto& answers = answers_[std::string(name)];
  if (argument) {
    answers.by_argument.insert_or_assign(argument, Text(text));
  } else {
    answers.any = Text(text);
  }
}

void AnswerTable::Clear(std::string_view name, const char* argument) {
  std::lock_guard lock(mutex_);
  const auto found = answers_.find(name);
  if (found == answers_.end()) return;
  if (argument) {
    found->second.by_argument.erase(argument);
  } else {
    answers_.erase(found);
  }
}

void AnswerTable::ClearAll() {
  std::lock_guard lock(mutex_);
  answers_.clear();
}

AnswerTable::Answer AnswerTable::Find(std::string_view name, const char* argument) const {
  std::lock_guard lock(mutex_);
  const auto found = answers_.find(name);
  if (found == answers_.end()) return {};
  const Answers& answers = found->second;
  if (argument) {
    const auto exact = answers.by_argument.find(std::string_view(argument));
    if (exact != answers.by_argument.end()) return {true, exact->second};
  }
  // The outer optional says whether an answer was set; the inner one may be empty, which is a null
  // answer.
  if (answers.any) return {true, *answers.any};
  return {};
}

}  // namespace velnari_host

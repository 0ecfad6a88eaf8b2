#pragma once

// What the host heard: the desktop plugin records every host call the
// engine makes, and tests read them back through these.

#include <cstddef>
#include <string>
#include <vector>

#include <velnari_host_plugin.h>

namespace velnari_test {

/// "name(\"a\", \"b\")": how a test names one recorded host call.
inline std::string Describe(const vhp_call& call) {
  std::string text = call.name;
  text += '(';
  for (std::size_t i = 0; i < call.argument_count; ++i) {
    if (i) text += ", ";
    if (call.arguments[i]) {
      text += '"';
      text += call.arguments[i];
      text += '"';
    } else {
      text += "null";
    }
  }
  text += ')';
  return text;
}

/// Calls `visit` with each call recorded from index `taken` on, and moves
/// `taken` past them, so that the next reading starts where this one ended.
template <class Visit>
void TakeCalls(std::size_t& taken, Visit visit) {
  vhp_call call;
  for (; vhp_get_call(taken, &call) == 0; ++taken) visit(call);
}

/// The first argument of each call named `name` from `taken` on ("" for a
/// call without one), moving `taken` past every call read.
inline std::vector<std::string> TakeFirstArguments(const std::string& name, std::size_t& taken) {
  std::vector<std::string> found;
  TakeCalls(taken, [&](const vhp_call& call) {
    if (name == call.name) found.emplace_back(call.argument_count && call.arguments[0] ? call.arguments[0] : "");
  });
  return found;
}

/// The first argument of every recorded call named `name`.
inline std::vector<std::string> FirstArguments(const std::string& name) {
  std::size_t from = 0;
  return TakeFirstArguments(name, from);
}

/// Every recorded call named `name`, as Describe gives it.
inline std::vector<std::string> DescribedCalls(const std::string& name) {
  std::vector<std::string> found;
  std::size_t from = 0;
  TakeCalls(from, [&](const vhp_call& call) {
    if (name == call.name) found.push_back(Describe(call));
  });
  return found;
}

/// The reports (calls that give nothing back) from `taken` on, as Describe
/// gives them, moving `taken` past every call read.
inline std::vector<std::string> TakeReports(std::size_t& taken) {
  std::vector<std::string> reports;
  TakeCalls(taken, [&](const vhp_call& call) {
    if (call.kind[0] == 'V') reports.push_back(Describe(call));
  });
  return reports;
}

}  // namespace velnari_test

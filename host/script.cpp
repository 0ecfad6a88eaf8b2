/*
 * Turns a JSON host script into typed, checked values, and tests recorded calls against the
 * patterns it holds. LoadScript parses the file and ParseScript hands each section to its own
 * reader; StepOf finds a step's action key and passes the operand to the helper for that form. The
 * helpers report a wrong value through Fail, which throws, so a caller gets a whole Script or
 * none. Places travels down by reference, and placeholders are filled in while texts are read, not
 * when a step is played.
 */
#include "script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "host_function_list.h"
#include "png_file.h"
#include "velnari/velnari.h"

namespace velnari_host {
namespace {

using Json = nlohmann::ordered_json;

// The index of a name is its phase value, so the order matters. The assert checks the two ends,
// began as 0 and cancelled as 3.
constexpr std::array kTouchPhases = {"began", "moved", "ended", "cancelled"};
static_assert(VELNARI_TOUCH_BEGAN == 0 && VELNARI_TOUCH_CANCELLED == 3, "kTouchPhases follows velnari.h");

// Joins place and reason, as in "step 3 (touch): a touch needs phase, x and y". Being noreturn, it
// may stand as the last statement of a function that returns a value.
[[noreturn]] void Fail(std::string_view where, std::string_view what) {
  throw ScriptError(fmt::format("{}: {}", where, what));
}

// Gives a value as one line of JSON for a message. The replace handler matters because dump throws
// on invalid UTF-8 by default, and that exception would take the place of the ScriptError being
// built.
std::string Shown(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

/// A text of a step or answer: strings as written, integers in decimal, flags as "1" or "0".
std::optional<std::string> TextOf(const Json& value, std::string_view where, const Places& places) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) return ExpandPlaceholders(value.get<std::string>(), places);
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  // Only integers get a text here: 7 gives "7", while 7.5, a list or an object goes on to Fail.
  if (value.is_number_integer()) return value.dump();
  Fail(where, fmt::format("{} should be a text, an integer, true, false or null", Shown(value)));
}

// Unlike TextOf, this converts nothing: a number or null is an error, and `what` names the value
// in the message.
std::string StringOf(const Json& value, std::string_view where, std::string_view what, const Places& places) {
  if (!value.is_string()) Fail(where, fmt::format("{} should be a text, not {}", what, Shown(value)));
  return ExpandPlaceholders(value.get<std::string>(), places);
}

// Used for coordinates and times, so zero is fine and negative values are not. The isfinite test
// is needed besides the sign test, because NaN < 0 is false.
double NumberOf(const Json& value, std::string_view where, std::string_view what) {
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
    Fail(where, fmt::format("{} should be a number of 0 or more, not {}", what, Shown(value)));
  return value.get<double>();
}

// A name that is no text takes the same way out as an unknown one: both leave the pointer null.
// Callers can therefore rely on the reference and need no check of their own.
const HostFunction& HostFunctionNamed(const Json& name, std::string_view where) {
  const HostFunction* function = name.is_string() ? FindHostFunction(name.get<std::string>()) : nullptr;
  if (!function) Fail(where, fmt::format("{} is not a host function of velnari.h", Shown(name)));
  return *function;
}

/// "_name" or ["_name", argument...]; the arguments, when given, must all be there.
CallPattern PatternOf(const Json& value, std::string_view where, const Places& places) {
  if (value.is_string()) {
    const HostFunction& function = HostFunctionNamed(value, where);
    // A bare name leaves the arguments unset, which lets the pattern match a call with whatever
    // arguments it has.
    return {std::string(function.name), std::nullopt, std::string(function.name)};
  }
  if (!value.is_array() || value.empty())
    Fail(where, fmt::format("a call should be \"_name\" or [\"_name\", arguments...], not {}", Shown(value)));
  const HostFunction& function = HostFunctionNamed(value[0], where);
  // The first element is the name, so ["_toast", "Saved"] gives 1 argument and ["_toast"] gives 0.
  // The latter is refused for a function that takes one; to leave the argument open, the script
  // writes the bare "_toast".
  const int given = static_cast<int>(value.size()) - 1;
  if (given != function.parameters())
    Fail(where, fmt::format("{} takes {} argument(s), the script gives {}", function.name, function.parameters(), given));
  // The argument list is set even when it stays empty, so this form asks for exact arguments,
  // while the bare name does not.
  CallPattern pattern{std::string(function.name), std::vector<std::optional<std::string>>{}, {}};
  std::vector<std::string> shown;
  for (std::size_t i = 1; i < value.size(); ++i) {
    pattern.arguments->push_back(TextOf(value[i], where, places));
    // As written: numbers bare, texts quoted after their placeholders are filled in.
    shown.push_back(value[i].is_string() ? Shown(*pattern.arguments->back()) : Shown(value[i]));
  }
  pattern.description = fmt::format("{}({})", function.name, fmt::join(shown, ", "));
  return pattern;
}

// An empty list is accepted and gives no patterns. For expect_calls that is a meaningful value: no
// calls at all.
std::vector<CallPattern> PatternListOf(const Json& value, std::string_view where, const Places& places) {
  if (!value.is_array()) Fail(where, fmt::format("should be a list of calls, not {}", Shown(value)));
  std::vector<CallPattern> patterns;
  for (const Json& entry : value) patterns.push_back(PatternOf(entry, where, places));
  return patterns;
}

int TouchPhaseOf(const Json& value, std::string_view where) {
  // Takes the name or its number: "moved" and 1 both give 1.
  for (std::size_t i = 0; i < kTouchPhases.size(); ++i)
    if (value == kTouchPhases[i] || value == static_cast<int>(i)) return static_cast<int>(i);
  Fail(where, fmt::format("phase should be began, moved, ended or cancelled, not {}", Shown(value)));
}

// Reads the fields in whatever order the script has them, then checks that the required ones were
// there. The finger may be left out and is then 0.
TouchStep TouchOf(const Json& value, std::string_view where) {
  if (!value.is_object()) Fail(where, "should be {\"finger\": 0, \"phase\": \"began\", \"x\": 10, \"y\": 20}");
  TouchStep touch;
  for (const auto& [key, field] : value.items()) {
    // A finger of the wrong type, or -1, fails this condition and falls to the last branch, which
    // is why that message says "unknown or wrong".
    if (key == "finger" && field.is_number_integer() && field.get<int>() >= 0) {
      touch.finger = field.get<int>();
    } else if (key == "phase") {
      touch.phase = TouchPhaseOf(field, where);
    } else if (key == "x" || key == "y") {
      (key == "x" ? touch.x : touch.y) = static_cast<float>(NumberOf(field, where, key));
    } else {
      Fail(where, fmt::format("unknown or wrong touch field \"{}\": {}", key, Shown(field)));
    }
  }
  if (!value.contains("phase") || !value.contains("x") || !value.contains("y")) Fail(where, "a touch needs phase, x and y");
  return touch;
}

DragStep DragOf(const Json& value, std::string_view where) {
  if (!value.is_object())
    Fail(where, "should be {\"finger\": 0, \"from\": [x, y], \"to\": [x, y], \"frames\": 10}");
  DragStep drag;
  for (const auto& [key, field] : value.items()) {
    if (key == "finger" && field.is_number_integer() && field.get<int>() >= 0) {
      drag.finger = field.get<int>();
    } else if ((key == "from" || key == "to") && field.is_array() && field.size() == 2) {
      // One loop serves both ends: "from": [10, 20] sets from[0] to 10 and from[1] to 20. A list
      // of another length never gets here and ends in the last branch.
      float* point = key == "from" ? drag.from : drag.to;
      for (int i = 0; i < 2; ++i) point[i] = static_cast<float>(NumberOf(field[i], where, key));
    } else if (key == "frames" && field.is_number_integer() && field.get<long long>() >= 1) {
      drag.frames = field.get<int>();
    } else {
      Fail(where, fmt::format("unknown or wrong drag field \"{}\": {}", key, Shown(field)));
    }
  }
  // Checked by key, because an end that was left out would otherwise pass as the default corner 0,
  // 0.
  if (!value.contains("from") || !value.contains("to")) Fail(where, "a drag needs from and to");
  return drag;
}

SendStep SendOf(const Json& value, std::string_view where, const Places& places) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3)
    Fail(where, fmt::format("should be [object, method] or [object, method, argument], not {}", Shown(value)));
  SendStep send{StringOf(value[0], where, "the object", places), StringOf(value[1], where, "the method", places), {}};
  // A null third element counts as left out: the argument stays unset, as with a list of two.
  if (value.size() == 3 && !value[2].is_null()) send.argument = StringOf(value[2], where, "the argument", places);
  return send;
}

/// A picture file: relative ones are taken from the results folder.
std::filesystem::path PictureOf(const Json& value, std::string_view where, std::string_view what,
                                const Places& places) {
  // Placeholders are filled in before the test for an absolute path, since a replacement can be
  // what makes the path absolute.
  std::filesystem::path file = StringOf(value, where, what, places);
  return file.is_absolute() ? file : places.out / file;
}

// Accepts 1 to 32768. The range is tested as long long before the value is narrowed to int;
// otherwise 4294967297 would be cut to 1 and pass.
int SideOf(const Json& value, std::string_view where, std::string_view what) {
  if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > kMaxPictureSide)
    Fail(where, fmt::format("{} should be a whole number from 1 to {}, not {}", what, kMaxPictureSide, Shown(value)));
  return value.get<int>();
}

// Only the form of the step is checked here. The pictures are not opened, so a crop that reaches
// beyond an image is not noticed at this point.
SheetStep SheetOf(const Json& value, std::string_view where, const Places& places) {
  if (!value.is_object())
    Fail(where, "should be {\"file\": \"sheet.png\", \"columns\": 4, \"tile\": 256, \"images\": [...]}");
  SheetStep sheet;
  for (const auto& [key, field] : value.items()) {
    if (key == "file") {
      sheet.file = PictureOf(field, where, "the file", places);
    } else if (key == "columns" || key == "tile") {
      (key == "columns" ? sheet.columns : sheet.tile) = SideOf(field, where, key);
    } else if (key == "tile_height") {
      sheet.tileHeight = SideOf(field, where, key);
    } else if (key == "crop") {
      if (!field.is_array() || field.size() != 4)
        Fail(where, "crop should be [x, y, width, height] in pixels from an image's top left");
      std::array<int, 4> box{};
      // The corner x, y may be 0, which SideOf refuses, so a zero is let through for the first two
      // entries only. [0, 16, 64, 64] passes, [0, 16, 0, 64] does not.
      for (std::size_t i = 0; i < box.size(); ++i)
        box[i] = i < 2 && field[i] == 0 ? 0 : SideOf(field[i], where, "a crop's side or corner");
      sheet.crop = box;
    } else if (key == "images") {
      if (!field.is_array() || field.empty()) Fail(where, "images should be a list of picture files");
      for (const Json& image : field) sheet.images.push_back(PictureOf(image, where, "an image", places));
    } else {
      Fail(where, fmt::format("unknown sheet field \"{}\"", key));
    }
  }
  // The defaults of SheetStep are valid numbers, so a missing columns or tile shows only by its
  // key.
  for (const char* needed : {"file", "columns", "tile", "images"})
    if (!value.contains(needed))
      Fail(where, fmt::format("a sheet needs file, columns, tile and images; {} is missing", needed));
  return sheet;
}

// Keeps the rule that each published path stays below the results folder, since the same relative
// path is used for source and target. Placeholders are not filled in here.
std::vector<std::filesystem::path> PublishOf(const Json& value) {
  if (!value.is_array()) Fail("publish", "should be a list of files of the results folder");
  std::vector<std::filesystem::path> files;
  for (const Json& entry : value) {
    // An entry that is no text becomes an empty path, so the one test below refuses it too.
    const std::filesystem::path file = entry.is_string() ? entry.get<std::string>() : "";
    // Compares whole path components: "a/../b.png" is refused, while "a..b.png" is an ordinary
    // name. A path ending in a slash, such as "shots/", has no file name and is refused as well.
    const bool climbs = std::find(file.begin(), file.end(), "..") != file.end();
    if (file.empty() || file.is_absolute() || climbs || !file.has_filename())
      Fail("publish", fmt::format("{} should name a file below the results folder", Shown(entry)));
    files.push_back(file);
  }
  return files;
}

// Declared ahead of its definition because StepOf needs it: an answer step has the same form as
// the answers section.
std::vector<Answer> AnswersOf(const Json& value, const Places& places);

ServerSection ServerOf(const Json& value, const Places& places) {
  if (!value.is_object() || !value.contains("store")) Fail("server", "should be {\"store\": \"{content}/store\"}");
  ServerSection server;
  // Relative paths of this section start at the script's folder, unlike picture files, which start
  // at the results folder.
  const auto path = [&](const std::filesystem::path& file) { return file.is_absolute() ? file : places.example / file; };
  for (const auto& [key, field] : value.items()) {
    if (key == "store") server.store = path(StringOf(field, "server", "the store", places));
    else if (key == "is_change") server.is_change = StringOf(field, "server", "is_change", places);
    else if (key == "old2new") server.old2new = path(StringOf(field, "server", "the clothing table", places));
    else Fail("server", fmt::format("unknown field \"{}\"", key));
  }
  return server;
}

/// One step: exactly one action key, and the options that action takes.
Step StepOf(const Json& value, std::size_t number, const Places& places) {
  struct Action {
    const char* key;
    std::vector<std::string_view> options;
  };
  // The keys that make a step, each with the options allowed beside it. A key added here needs a
  // branch of its own below, because the final else treats what is left as save_screen and reads
  // the operand as a picture file.
  static const Action kActions[] = {
      {"send", {}},         {"touch", {}},  {"drag", {}},  {"key", {"down"}},    {"frames", {}},         {"wait_seconds", {}},
      {"wait_for", {"timeout"}}, {"expect", {}}, {"expect_calls", {}}, {"save_screen", {}}, {"sheet", {}},
      {"answer", {}},       {"reachability", {}}, {"write", {"from"}},
  };
  std::string where = fmt::format("step {}", number);
  if (!value.is_object()) Fail(where, fmt::format("a step should be an object, not {}", Shown(value)));
  const Action* action = nullptr;
  // The search goes on after the first hit so that a second action in the same step is found. The
  // order of the table, not of the script, decides which one the message names first.
  for (const Action& candidate : kActions) {
    if (!value.contains(candidate.key)) continue;
    if (action) Fail(where, fmt::format("has both \"{}\" and \"{}\"; one action to a step", action->key, candidate.key));
    action = &candidate;
  }
  if (!action) Fail(where, fmt::format("names no action: {}", Shown(value)));
  where += fmt::format(" ({})", action->key);
  // Options belong to one action: "timeout" passes beside "wait_for" but is unknown beside "send".
  for (const auto& [key, field] : value.items()) {
    if (key != action->key && std::find(action->options.begin(), action->options.end(), key) == action->options.end())
      Fail(where, fmt::format("unknown option \"{}\"", key));
  }

  const Json& operand = value.at(action->key);
  const std::string_view key = action->key;
  // FramesStep only fills the variant until the branch for the action assigns the real step.
  Step step{number, action->key, FramesStep{}};
  if (key == "send") {
    step.what = SendOf(operand, where, places);
  } else if (key == "touch") {
    step.what = TouchOf(operand, where);
  } else if (key == "drag") {
    step.what = DragOf(operand, where);
  } else if (key == "key") {
    // `down` stays unset unless the script gives it, since false (release only) and no value
    // (press and release) are different steps.
    KeyStep press{StringOf(operand, where, "the key", places), std::nullopt};
    if (value.contains("down")) {
      if (!value["down"].is_boolean()) Fail(where, "down should be true or false");
      press.down = value["down"].get<bool>();
    }
    step.what = press;
  } else if (key == "frames") {
    if (!operand.is_number_integer() || operand.get<long long>() < 0) Fail(where, "should be a whole number of frames");
    step.what = FramesStep{operand.get<int>()};
  } else if (key == "wait_seconds") {
    step.what = WaitSecondsStep{NumberOf(operand, where, "the wait")};
  } else if (key == "wait_for") {
    // Without a timeout of its own the wait gets 60 engine seconds. An explicit 0 is accepted.
    WaitForStep wait{PatternOf(operand, where, places), kDefaultTimeout};
    if (value.contains("timeout")) wait.timeout = NumberOf(value["timeout"], where, "the timeout");
    step.what = wait;
  } else if (key == "expect") {
    // One call, or a list of them: a list starts with a call in brackets.
    const bool list = operand.is_array() && !operand.empty() && operand[0].is_array();
    // ["_toast", "Saved"] starts with a text, so it is one call with one argument; [["_toast",
    // "Saved"]] is a list of one call. An empty list counts as a single call and is refused by
    // PatternOf, unlike in expect_calls.
    ExpectStep expect{list ? PatternListOf(operand, where, places)
                           : std::vector<CallPattern>{PatternOf(operand, where, places)}};
    step.what = expect;
  } else if (key == "expect_calls") {
    step.what = ExpectCallsStep{PatternListOf(operand, where, places)};
  } else if (key == "answer") {
    step.what = AnswerStep{AnswersOf(operand, places)};
  } else if (key == "sheet") {
    step.what = SheetOf(operand, where, places);
  } else if (key == "reachability") {
    // Checked while reading, so a bad value stops the script before a step has been played.
    if (!operand.is_number_integer() || operand.get<long long>() < VELNARI_REACHABILITY_NONE ||
        operand.get<long long>() > VELNARI_REACHABILITY_CARRIER)
      Fail(where, fmt::format("should be 0 (none), 1 (local network) or 2 (carrier), not {}", Shown(operand)));
    step.what = ReachabilityStep{operand.get<int>()};
  } else if (key == "write") {
    // The option table only permits "from"; that a write step must have it is enforced here.
    if (!value.contains("from")) Fail(where, "needs \"from\", the file to copy");
    const std::filesystem::path from = StringOf(value["from"], where, "from", places);
    // The two paths have different bases: the target goes below the results folder, the source is
    // looked up from the script's folder. The step keeps its own copy of places, because the
    // caller's object may be gone or changed by the time the file is copied; copies of the step
    // share that one object.
    step.what = WriteStep{PictureOf(operand, where, "the file", places), from.is_absolute() ? from : places.example / from,
                          std::make_shared<const Places>(places)};
  } else {
    step.what = SaveScreenStep{PictureOf(operand, where, "the file", places)};
  }
  return step;
}

// Changes the settings in place, going down through lists and objects to every text. Object keys
// are left as they are.
void ExpandSettings(Json& value, const Places& places) {
  if (value.is_string()) value = ExpandPlaceholders(value.get<std::string>(), places);
  if (value.is_structured())
    for (Json& inner : value) ExpandSettings(inner, places);
}

// Gives one Answer per entry, or one per argument where the entry is an object. Entries keep the
// order of the script.
std::vector<Answer> AnswersOf(const Json& value, const Places& places) {
  if (!value.is_object()) Fail("answers", "should be an object of query names");
  std::vector<Answer> answers;
  for (const auto& [name, answer] : value.items()) {
    const std::string where = fmt::format("answers: {}", name);
    const HostFunction& function = HostFunctionNamed(name, "answers");
    if (!function.query()) Fail(where, "is a report, not a query; it takes no answer");
    // A plain value is the answer for every call. Null belongs here too and makes the query answer
    // a null text.
    if (!answer.is_object()) {
      answers.push_back({name, std::nullopt, TextOf(answer, where, places)});
      continue;
    }
    // Only the kind with one text parameter can tell its calls apart by argument.
    if (function.kind != "S_S") Fail(where, "takes no argument, so it cannot have answers by argument");
    for (const auto& [argument, text] : answer.items()) {
      // The key "*" leaves the argument unset, meaning every call. {"0": "a", "*": "b"} gives two
      // answers: "a" for the argument "0" and "b" for the rest. Placeholders are filled in in the
      // answer's text but not in the argument.
      answers.push_back({name, argument == "*" ? std::nullopt : std::optional(argument),
                         TextOf(text, fmt::format("{} \"{}\"", where, argument), places)});
    }
  }
  return answers;
}

}  // namespace

// Compares texts exactly, numbers included, since both sides hold them in decimal: a script's 5
// becomes "5" and meets the recorded "5".
bool CallPattern::Matches(const vhp_call& call) const {
  if (name != call.name) return false;
  if (!arguments) return true;
  if (arguments->size() != call.argument_count) return false;
  for (std::size_t i = 0; i < call.argument_count; ++i) {
    const auto& expected = (*arguments)[i];
    const char* actual = call.arguments[i];
    // Null matches null only. This must come before the comparison below, which may not be given a
    // null pointer.
    if (expected.has_value() != (actual != nullptr)) return false;
    if (expected && *expected != actual) return false;
  }
  return true;
}

// Makes one pass over the text for each placeholder, in the order of the table. A replacement that
// itself contains a later placeholder is therefore expanded by that later pass.
std::string ExpandPlaceholders(std::string text, const Places& places) {
  const std::pair<std::string_view, std::string> kPlaceholders[] = {{"{out}", places.out.string()},
                                                                    {"{example}", places.example.string()},
                                                                    {"{content}", places.content.string()},
                                                                    {"{server}", places.server}};
  for (const auto& [placeholder, replacement] : kPlaceholders) {
    // An empty server text means the address is not known yet, so {server} is kept for a later
    // expansion instead of being wiped out.
    if (placeholder == "{server}" && replacement.empty()) continue;
    // The search resumes behind the inserted text, so a replacement that contains its own
    // placeholder cannot loop for ever. With out as "/r", "{out}/a{out}" becomes "/r/a{out}", the
    // search goes on from position 2, and the result is "/r/a/r".
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + replacement.size())) {
      text.replace(at, placeholder.size(), replacement);
    }
  }
  return text;
}

// Sections may come in any order, as none of the readers looks at another section. Those left out
// keep the defaults of Script; only "steps" is required, though its list may be empty.
Script ParseScript(const Json& json, const Places& places) {
  if (!json.is_object()) Fail("script", "should be an object with \"steps\"");
  Script script;
  for (const auto& [key, value] : json.items()) {
    // Accepted without looking at its value, so that it does not count as an unknown section.
    if (key == "description") continue;
    if (key == "settings") {
      if (!value.is_object()) Fail("settings", "should be an object");
      // Copied first because the expansion works in place and the input is const.
      script.settings = value;
      ExpandSettings(script.settings, places);
    } else if (key == "answers") {
      script.answers = AnswersOf(value, places);
    } else if (key == "steps") {
      if (!value.is_array()) Fail("steps", "should be a list");
      // Steps are numbered from 1 in messages, so the list's element 0 is "step 1".
      for (std::size_t i = 0; i < value.size(); ++i) script.steps.push_back(StepOf(value[i], i + 1, places));
    } else if (key == "publish") {
      script.publish = PublishOf(value);
    } else if (key == "server") {
      script.server = ServerOf(value, places);
    } else {
      Fail("script", fmt::format("unknown section \"{}\"", key));
    }
  }
  // Tested by key, since an empty list and a missing one leave the same empty vector behind.
  if (!json.contains("steps")) Fail("script", "has no \"steps\"");
  return script;
}

Script LoadScript(const std::filesystem::path& file, const Places& places) {
  std::ifstream in(file);
  if (!in) throw ScriptError(fmt::format("cannot open {}", file.string()));
  Json json;
  // Turns the parser's error into a ScriptError that names the file. An empty file is a parse
  // error too and ends here.
  try {
    json = Json::parse(in);
  } catch (const nlohmann::json::parse_error& error) {
    throw ScriptError(fmt::format("{} is not JSON: {}", file.string(), error.what()));
  }
  return ParseScript(json, places);
}

}  // namespace velnari_host

#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "velnari_host_plugin.h"

// A host script: settings, answers to the engine's queries, and the steps
// to play. docs/host-script.md describes the format.
namespace velnari_host {

/// A script that cannot be read or played; the text says where and why.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A host call that a step waits for or expects: a function's name and,
/// when the script gives them, exactly its arguments.
struct CallPattern {
  std::string name;
  std::optional<std::vector<std::optional<std::string>>> arguments;
  std::string description;  // `_loadSceneComplete("Home")`, for messages

  bool Matches(const vhp_call& call) const;
};

struct SendStep {
  std::string object, method;
  std::optional<std::string> argument;
};
struct TouchStep {
  int finger = 0;
  int phase = 0;  // a VELNARI_TOUCH_* value
  float x = 0, y = 0;
};
/// A finger pressed at `from`, moved in `frames` even steps to `to`, one
/// step a frame, and lifted there.
struct DragStep {
  int finger = 0;
  float from[2] = {0, 0}, to[2] = {0, 0};
  int frames = 1;
};
struct KeyStep {
  std::string name;
  std::optional<bool> down;  // unset: press, one frame, release
};
struct FramesStep {
  int count = 0;
};
struct WaitSecondsStep {
  double seconds = 0;
};
struct WaitForStep {
  CallPattern call;
  double timeout = 0;  // engine seconds
};
struct ExpectStep {
  std::vector<CallPattern> calls;  // in this order, others may come between
};
struct ExpectCallsStep {
  std::vector<CallPattern> calls;  // exactly these, nothing else
};
struct SaveScreenStep {
  std::filesystem::path file;
};
/// Tiles saved pictures into one, see ContactSheet.
struct SheetStep {
  std::filesystem::path file;
  int columns = 1;
  int tile = 1;        // pixels across
  int tileHeight = 0;  // pixels down; 0: as across
  /// x, y, width, height of what each image gives, from its top left.
  std::optional<std::array<int, 4>> crop;
  std::vector<std::filesystem::path> images;
};

/// The answer of one query; `argument` set for an S_S answer to that argument only.
struct Answer {
  std::string name;
  std::optional<std::string> argument;
  std::optional<std::string> text;
};
/// Replaces answers of the table from this step on.
struct AnswerStep {
  std::vector<Answer> answers;
};
/// Tells the engine how the device reaches the network.
struct ReachabilityStep {
  int reachability = 0;  // a VELNARI_REACHABILITY_* value
};
struct Places;
/// Copies a file into the results, its placeholders filled in.
struct WriteStep {
  std::filesystem::path file;  // relative ones are taken from the results folder
  std::filesystem::path from;  // relative ones are taken from the script's folder
  std::shared_ptr<const Places> places;  // what the copy's placeholders stand for
};

using StepAction = std::variant<SendStep, TouchStep, DragStep, KeyStep, FramesStep, WaitSecondsStep, WaitForStep,
                                ExpectStep, ExpectCallsStep, SaveScreenStep, SheetStep, AnswerStep,
                                ReachabilityStep, WriteStep>;

struct Step {
  std::size_t number = 0;  // from 1, as a reader counts them
  std::string action;      // the step's key: "send", "wait_for", ...
  StepAction what;
};


/// What the placeholders stand for: {out}, {example} (the script's folder),
/// {content} (the built content) and {server} (the catalogue server's root
/// URL, once it runs; until then the placeholder stays as it is). Relative
/// picture files are taken from `out`.
struct Places {
  std::filesystem::path out, example, content;
  std::string server;
};

/// The catalogue server a script asks for, started in the host's process.
struct ServerSection {
  std::filesystem::path store;  // served under /items/; its icons beside it
  // What an old install hears (catalogue::ServerOptions).
  std::string is_change = "0";
  std::filesystem::path old2new;
};

struct Script {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  std::vector<Answer> answers;
  std::vector<Step> steps;
  /// Results to publish after a run that passed: paths below the results
  /// folder, none of them absolute or climbing out with "..".
  std::vector<std::filesystem::path> publish;
  std::optional<ServerSection> server;
};

/// Replaces each known placeholder in `text`; other braces stay as they are.
std::string ExpandPlaceholders(std::string text, const Places& places);

/// Reads a script. Throws ScriptError naming the step and what is wrong with it.
Script ParseScript(const nlohmann::ordered_json& json, const Places& places);
Script LoadScript(const std::filesystem::path& file, const Places& places);

/// The default wait for a report, in engine seconds.
inline constexpr double kDefaultTimeout = 60.0;

}  // namespace velnari_host

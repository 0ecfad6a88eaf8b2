#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace velnari_test {

/// The calls that test components report, in order. It belongs to the
/// running engine, so every test starts with an empty log.
struct CallLog {
  std::vector<std::string> calls;

  static void Add(std::string call) { engine::Engine::Current().Local<CallLog>().calls.push_back(std::move(call)); }
  /// The calls so far; the log starts afresh.
  static std::vector<std::string> Take() { return std::exchange(engine::Engine::Current().Local<CallLog>().calls, {}); }
};

/// Reports every engine callback as "label.Callback". Scene files may set
/// its "label".
class Probe : public engine::Component {
 public:
  explicit Probe(std::string label = "probe") : label(std::move(label)) {}

  std::string label;

  static void Describe(engine::Describer<Probe>& d) { d.Field("label", &Probe::label); }

  void Awake() override { CallLog::Add(label + ".Awake"); }
  void OnEnable() override { CallLog::Add(label + ".OnEnable"); }
  void Start() override { CallLog::Add(label + ".Start"); }
  void Update() override { CallLog::Add(label + ".Update"); }
  void LateUpdate() override { CallLog::Add(label + ".LateUpdate"); }
  void OnDisable() override { CallLog::Add(label + ".OnDisable"); }
  void OnDestroy() override { CallLog::Add(label + ".OnDestroy"); }
};

}  // namespace velnari_test

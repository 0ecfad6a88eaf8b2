/*
 * Switches components on and off, starts and stops their routines, and works out the type names
 * used in log lines. The running engine holds the lists and the scheduler behind this, so most
 * calls here need one; the naming functions do not.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && alive();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // With the object inactive only the flag changes, and no callback runs here.
  if (!object_ || !object_->activeInHierarchy() || !alive()) return;
  Engine& engine = Engine::Current();
  if (enabled && !on_) {
    // Set before OnEnable runs, so a component that disables itself in there is seen as on and
    // gets its OnDisable.
    on_ = true;
    engine.AddRunning(*this);
    engine.QueueStart(*this);
    engine.Guard(TypeNameOf(*this) + ".OnEnable", [&] { OnEnable(); });
  } else if (!enabled && on_) {
    on_ = false;
    engine.RemoveRunning(*this);
    engine.Guard(TypeNameOf(*this) + ".OnDisable", [&] { OnDisable(); });
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  Engine& engine = Engine::Current();
  if (!alive() || !object_ || !object_->activeInHierarchy()) {
    engine.console().Error(fmt::format("{}: a routine cannot start while \"{}\" is inactive", TypeNameOf(*this),
                                       object_ ? object_->name() : std::string("?")));
    return {};
  }
  return engine.routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().routines().Stop(id); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

std::string TypeName(const std::type_info& type) {
  if (Engine* engine = Engine::TryCurrent())
    if (const ComponentType* registered = engine->registry().Find(std::type_index(type))) return registered->name;
  return ShortTypeName(type);
}

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates the text with malloc, hence std::free. On a nonzero status there is
  // no text, and the raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 ? demangled.get() : type.name();
  const auto template_start = name.find('<');
  // Searching back from the '<' ignores qualifiers inside template arguments: "a::Box<b::Item>"
  // gives "Box<b::Item>". Without a '<' the whole name is searched.
  const auto colons = name.rfind("::", template_start);
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace engine

/*
 * Turns scene JSON into detached object trees in two passes. ReadSceneFile reads and parses the
 * file, checks its top level and passes the list to ReadObjectTrees, which runs one short-lived
 * TreeReader over it. Build creates objects and components recursively, recording ids and queueing
 * component fields; Read then loads the queued fields with the reader itself as their context.
 * References therefore resolve against a complete id table, whichever way they point. Format
 * errors leave as SceneError, prefixed with the source and, where one is known, the object.
 */
#include "engine/core/scene_file.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {

/// Reads one file's trees: first every object and component, then every
/// field, so that a reference may point at an object further down the file.
class TreeReader : public FieldContext {
 public:
  TreeReader(std::string source, const ComponentRegistry& registry)
      : source_(std::move(source)), registry_(registry) {}

  // The queued fields point into `objects`, so that JSON must stay alive and unchanged until this
  // returns. `roots` owns the finished trees throughout: if a later object or field fails,
  // unwinding destroys what was built and the caller gets nothing partial.
  std::vector<std::unique_ptr<Object>> Read(const Json& objects) {
    if (!objects.is_array()) Fail(nullptr, "\"objects\" must be a list");
    std::vector<std::unique_ptr<Object>> roots;
    for (const Json& spec : objects) roots.push_back(Build(spec));
    for (auto& pending : fields_) {
      // LinkAsset receives only a value, so the object and field being loaded are published here
      // for it to name in its link.
      current_ = pending.object;
      current_field_ = pending.field;
      try {
        pending.field->load(*pending.component, *pending.value, *this);
      } catch (const FieldError& e) {
        // A FieldError carries only the reason; the place is added here. A bad reference in field
        // "target" of "Lamp" ends as: object "Lamp": field "target": dangling reference to "x".
        Fail(pending.object, fmt::format("field \"{}\": {}", pending.field->name, e.what()));
      } catch (const nlohmann::json::exception& e) {
        Fail(pending.object, fmt::format("field \"{}\": {}", pending.field->name, e.what()));
      }
    }
    return roots;
  }

  // Uses the running engine's asset loader when there is one. With no current engine, or no loader
  // installed, the base class decides, so trees can be read without an engine.
  std::shared_ptr<Asset> ResolveAsset(const Json& value, std::type_index type) override {
    if (value.is_null()) return nullptr;
    Engine* engine = Engine::TryCurrent();
    if (!engine || !engine->sceneAssets().load) return FieldContext::ResolveAsset(value, type);
    return engine->sceneAssets().load(value, type);
  }

  // Has three outcomes: an empty link for null, nullopt when no engine or no `check` hook is
  // there, and otherwise a lazy link. `check` runs now, so a FieldError it throws is reported by
  // Read with the object and field; the text stored in the link names the same place for later
  // use.
  std::optional<AssetLinkBase> LinkAsset(const Json& value) override {
    if (value.is_null()) return AssetLinkBase();
    Engine* engine = Engine::TryCurrent();
    if (!engine || !engine->sceneAssets().check) return std::nullopt;
    engine->sceneAssets().check(value);
    return AssetLinkBase::Lazy(value, fmt::format("{}, object \"{}\": field \"{}\"", source_, current_->name(),
                                                  current_field_->name));
  }

  // Works only in the second pass, when `ids_` is filled. Ids are shared by all trees of one Read
  // call, so a reference may cross from one root to another. Null is a valid empty reference,
  // while an id nobody declared is an error.
  Object* ResolveObject(const Json& value) override {
    if (value.is_null()) return nullptr;
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
      throw FieldError("a reference must be {\"ref\": id} or null");
    const std::string id = value["ref"].get<std::string>();
    auto it = ids_.find(id);
    if (it == ids_.end()) throw FieldError(fmt::format("dangling reference to \"{}\"", id));
    return it->second;
  }

 private:
  // One component field waiting for the second pass. Nothing here is owned: the object and
  // component belong to the tree being built, the field to the component type, and the value to
  // the caller's JSON.
  struct PendingField {
    Object* object;
    Component* component;
    const FieldInfo* field;
    const Json* value;
  };

  // Pass nullptr while no object exists yet; the message then names the source alone. It never
  // returns, so callers go on without an else branch.
  [[noreturn]] void Fail(const Object* object, const std::string& what) const {
    if (object) throw SceneError(fmt::format("{}, object \"{}\": {}", source_, object->name(), what));
    throw SceneError(fmt::format("{}: {}", source_, what));
  }

  // Integers are accepted and converted, so [1, 2.5, 0] is fine. A non-number inside the list
  // throws a JSON exception instead of FieldError, which is why Build catches both.
  static glm::dvec3 Vector(const Json& value) {
    if (!value.is_array() || value.size() != 3) throw FieldError("expected 3 numbers");
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>()};
  }

  // Builds one object with its whole subtree and recurses once per level of nesting. Only
  // component fields are put off; the object's own keys take effect at once because none of them
  // can refer to another object.
  std::unique_ptr<Object> Build(const Json& spec) {
    if (!spec.is_object()) Fail(nullptr, "an object must be a JSON object");
    const auto name = spec.find("name");
    if (name != spec.end() && !name->is_string()) Fail(nullptr, "an object's name must be a text");
    // The name is settled before the other keys, since every later error message quotes it. An
    // object without one is called "Object".
    auto object = Object::CreateDetached(name != spec.end() ? name->get<std::string>() : std::string("Object"));
    Object* at = object.get();
    try {
      for (const auto& [key, value] : spec.items()) {
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "id") {
          // `emplace` leaves an existing entry alone and reports false, so a repeated id is caught
          // instead of redirecting earlier references. The SceneError thrown by Fail is neither of
          // the types caught below and passes through with its text unchanged.
          if (!ids_.emplace(value.get<std::string>(), at).second) Fail(at, "id used twice");
        } else if (key == "active") {
          at->SetActive(value.get<bool>());
        } else if (key == "layer") {
          at->SetLayer(value.get<int>());
        } else if (key == "position") {
          at->transform().SetLocalPosition(Vector(value));
        } else if (key == "rotation") {
          at->transform().SetLocalEulerAngles(Vector(value));
        } else if (key == "scale") {
          at->transform().SetLocalScale(Vector(value));
        } else {
          Fail(at, fmt::format("unknown key \"{}\"", key));
        }
      }
    } catch (const FieldError& e) {
      Fail(at, e.what());
    } catch (const nlohmann::json::exception& e) {
      Fail(at, e.what());
    }
    if (spec.contains("components")) {
      const Json& components = spec["components"];
      if (!components.is_array()) Fail(at, "\"components\" must be a list");
      for (const Json& c : components) AddComponent(*at, c);
    }
    if (spec.contains("children")) {
      const Json& children = spec["children"];
      if (!children.is_array()) Fail(at, "\"children\" must be a list");
      for (const Json& child : children) {
        // The child's subtree is complete before it is attached. Moving the unique_ptr does not
        // move the object, so the addresses in `ids_` and `fields_` remain good.
        at->AddChild(Build(child));
      }
    }
    return object;
  }

  void AddComponent(Object& object, const Json& spec) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
      Fail(&object, "a component needs a \"type\"");
    const std::string name = spec["type"].get<std::string>();
    const ComponentType* type = registry_.Find(name);
    // A type that is registered but has no factory is reported like an unknown one.
    if (!type || !type->create) Fail(&object, fmt::format("unknown component \"{}\"", name));
    Component& component = object.AddComponent(type->create());
    for (const auto& [key, value] : spec.items()) {
      if (key == "type") continue;
      // "type" and "enabled" are taken here and never reach FindField, so a component field with
      // either name could not be set from a file.
      if (key == "enabled") {
        if (!value.is_boolean())
          Fail(&object, fmt::format("component \"{}\": \"enabled\" must be true or false", name));
        component.SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) Fail(&object, fmt::format("component \"{}\" has no field \"{}\"", name, key));
      // `value` refers to the element inside the JSON document, not to a copy, so its address
      // outlives this loop.
      fields_.push_back({&object, &component, field, &value});
    }
  }

  std::string source_;
  const ComponentRegistry& registry_;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<PendingField> fields_;
  Object* current_ = nullptr;
  const FieldInfo* current_field_ = nullptr;
};

}  // namespace

std::vector<std::unique_ptr<Object>> ReadObjectTrees(const Json& objects, const std::string& source,
                                                     const ComponentRegistry& registry) {
  return TreeReader(source, registry).Read(objects);
}

std::vector<std::unique_ptr<Object>> ReadSceneFile(const std::filesystem::path& file,
                                                   const ComponentRegistry& registry) {
  // Only the last part of the path goes into messages: levels/town.json is reported as "scene file
  // town.json".
  const std::string source = "scene file " + file.filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(source + ": cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  Json root;
  try {
    root = Json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    throw SceneError(fmt::format("{}: not JSON: {}", source, e.what()));
  }
  if (!root.is_object()) throw SceneError(source + ": must hold a JSON object");
  // "objects" is the only key allowed at the top, so a misspelt one is an error and not an empty
  // scene.
  for (const auto& [key, value] : root.items())
    if (key != "objects") throw SceneError(fmt::format("{}: unknown key \"{}\"", source, key));
  // A file holding just {} yields no objects. The list returned by `value` is a temporary that
  // lives until the whole call has finished, which covers the pointers the reader keeps into it.
  return ReadObjectTrees(root.value("objects", Json::array()), source, registry);
}

}  // namespace engine

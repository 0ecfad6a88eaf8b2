/*
 * Keeps component and data-record types in owning vectors, with maps of raw pointers beside them
 * for lookup by name or C++ type. Registration fills both and refuses duplicates; lookups give
 * nullptr for an unknown key. The default asset hooks of field loading and a float-to-double
 * conversion sit here too.
 */
#include "engine/core/registry.h"

#include <charconv>

#include "engine/assets/data_asset.h"
#include "engine/core/field_traits.h"

namespace engine {

// Goes through the shortest decimal text that reads back as the same float, so 0.1f gives 0.1 and
// not 0.10000000149011612; infinities and NaN pass unchanged.
double FloatAsWritten(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double wide = value;
  std::from_chars(text, written.ptr, wide);
  return wide;
}

const std::string& AssetName(const Asset& asset) { return asset.name(); }

std::shared_ptr<Asset> FieldContext::ResolveAsset(const Json& value, std::type_index) {
  if (value.is_null()) return nullptr;
  throw FieldError("no asset can be named here");
}

std::optional<AssetLinkBase> FieldContext::LinkAsset(const Json&) { return std::nullopt; }

DataAssetType& ComponentRegistry::AddData(std::unique_ptr<DataAssetType> type) {
  if (data_by_name_.count(type->name)) throw std::logic_error("data type registered twice: " + type->name);
  DataAssetType& added = *type;
  data_by_name_[added.name] = &added;
  data_types_.push_back(std::move(type));
  return added;
}

const DataAssetType* ComponentRegistry::FindData(std::string_view name) const {
  auto it = data_by_name_.find(std::string(name));
  return it == data_by_name_.end() ? nullptr : it->second;
}

// The first match wins, and the pointer holds only until `fields` changes.
const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MessageInfo* ComponentType::FindMessage(std::string_view method) const {
  for (const auto& m : messages)
    if (m.name == method) return &m;
  return nullptr;
}

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  // Both keys are checked before anything is stored, so a refused type leaves the registry as it
  // was.
  if (by_name_.count(type->name) || by_type_.count(type->type))
    throw std::logic_error("component type registered twice: " + type->name);
  ComponentType& added = *type;
  by_name_[added.name] = &added;
  by_type_[added.type] = &added;
  // Moving the owner leaves the heap object in place, so the map pointers stay good as the vector
  // grows.
  types_.push_back(std::move(type));
  return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::types() const {
  std::vector<const ComponentType*> all;
  for (const auto& t : types_) all.push_back(t.get());
  return all;
}

}  // namespace engine

// Data records of a bundle, from the scene's extras: {"data": [{"name",
// "type", "fields": {field: value}}]}. Built on the engine's thread only.

#include <fmt/format.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/data_asset.h"
#include "engine/core/engine.h"

namespace engine {

// The scene's extras must already hold a record at `record_index` with a text name and type, since
// const operator[] does not test for a missing key.
std::shared_ptr<Asset> AssetStore::BuildData(std::size_t entry, int record_index) {
  const Json& record = Extras(document_->json, "scenes", layout_.scene)["data"][static_cast<std::size_t>(record_index)];
  const std::string name = record["name"].get<std::string>();
  const std::string type_name = record["type"].get<std::string>();
  const DataAssetType* type = Engine::Current().registry().FindData(type_name);
  if (!type) throw BundleError(fmt::format(bundle_text::kUnknownData, name, type_name));
  std::shared_ptr<DataAsset> made = type->create(name);
  kept_[entry] = made;  // so that references back to this record resolve
  auto fields = record.find("fields");
  // Without "fields" the record stays as `create` made it.
  if (fields == record.end()) return made;
  if (!fields->is_object())
    throw BundleError(fmt::format(bundle_text::kDataField, name, "\"fields\" must be an object"));
  BundleFieldContext context(*this, -1, nullptr);
  // Walks the authored keys, not the type's fields: a field left out keeps what `create` gave it,
  // while a key the type does not know ends the build.
  for (const auto& [key, value] : fields->items()) {
    const BasicFieldInfo<DataAsset>* field = type->FindField(key);
    if (!field) throw BundleError(fmt::format(bundle_text::kUnknownDataField, name, type_name, key));
    // A field's own refusal and a JSON value of the wrong type both become a BundleError that
    // names the record and the key, with `e.what()` as the detail.
    try {
      field->load(*made, value, context);
    } catch (const FieldError& e) {
      throw BundleError(fmt::format(bundle_text::kDataField, name, fmt::format("field \"{}\": {}", key, e.what())));
    } catch (const nlohmann::json::exception& e) {
      throw BundleError(fmt::format(bundle_text::kDataField, name, fmt::format("field \"{}\": {}", key, e.what())));
    }
  }
  return made;
}

}  // namespace engine

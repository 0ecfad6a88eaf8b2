#include "engine/assets/packaged_assets.h"

#include <filesystem>
#include <typeindex>

#include <fmt/format.h>

#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"

namespace engine {
namespace {

bool StaysInside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (const auto& part : relative)
    if (part == "..") return false;
  return true;
}

/// The kind a reference names, or nothing. Throws FieldError for a
/// reference of the wrong form, an unknown kind or a path that leaves the
/// folder.
std::optional<std::type_index> CheckedKind(const Json& reference) {
  const auto text = [&](const char* key) { return reference.contains(key) && reference[key].is_string(); };
  const bool has_kind = reference.is_object() && reference.contains("kind");
  if (!reference.is_object() || reference.size() != (has_kind ? 3u : 2u) || !text("bundle") || !text("asset") ||
      (has_kind && !text("kind")))
    throw FieldError(bundle_text::kPackagedRef);
  std::optional<std::type_index> kind_type;
  if (has_kind) {
    const std::string kind = reference["kind"].get<std::string>();
    kind_type = AssetKindType(kind);
    if (!kind_type) throw FieldError(fmt::format(bundle_text::kPackagedKind, kind, AssetKindNames()));
  }
  const std::string relative = reference["bundle"].get<std::string>();
  if (!StaysInside(relative)) throw FieldError(fmt::format(bundle_text::kPackagedPath, relative));
  return kind_type;
}

}  // namespace

void CheckPackagedReference(const Json& reference) { CheckedKind(reference); }

std::shared_ptr<Asset> LoadPackagedAsset(const Json& reference, std::type_index type) {
  const std::optional<std::type_index> kind_type = CheckedKind(reference);
  const bool has_kind = kind_type.has_value();
  if (kind_type) type = *kind_type;
  const std::string relative = reference["bundle"].get<std::string>();
  const std::string name = reference["asset"].get<std::string>();

  std::shared_ptr<Bundle> bundle;
  try {
    // The engine's cache keeps it open until a scene change closes it.
    bundle = OpenBundle(Engine::Current().settings().packaged_data / relative);
  } catch (const std::exception& e) {
    throw FieldError(e.what());
  }
  // A field of an asset type that no name fits takes the first of the name,
  // so that the field's reader says it is of another kind.
  std::shared_ptr<Asset> asset = bundle->LoadAsset(name, type);
  if (!asset && !has_kind) asset = bundle->LoadAsset(name, typeid(Asset));
  if (!asset && has_kind)
    throw FieldError(fmt::format(bundle_text::kPackagedMissingKind, relative, reference["kind"].get<std::string>(), name));
  if (!asset) throw FieldError(fmt::format(bundle_text::kPackagedMissing, relative, name));
  return asset;
}

Engine::SceneAssets PackagedSceneAssets() {
  Engine::SceneAssets assets;
  assets.load = LoadPackagedAsset;
  assets.check = CheckPackagedReference;
  return assets;
}

}  // namespace engine

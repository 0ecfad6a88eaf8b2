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

}  // namespace

std::shared_ptr<Asset> LoadPackagedAsset(const Json& reference) {
  if (!reference.is_object() || reference.size() != 2 || !reference.contains("bundle") ||
      !reference.contains("asset") || !reference["bundle"].is_string() || !reference["asset"].is_string())
    throw FieldError("an asset reference must be {\"bundle\": path, \"asset\": name} or null");
  const std::string relative = reference["bundle"].get<std::string>();
  const std::string name = reference["asset"].get<std::string>();
  if (!StaysInside(relative)) throw FieldError(fmt::format("the bundle path \"{}\" leaves the packaged data", relative));

  std::shared_ptr<Bundle> bundle;
  try {
    // The engine's cache keeps it open until a scene change closes it.
    bundle = OpenBundle(Engine::Current().settings().packaged_data / relative);
  } catch (const std::exception& e) {
    throw FieldError(e.what());
  }
  std::shared_ptr<Asset> asset = bundle->LoadAsset(name, typeid(Asset));
  if (!asset) throw FieldError(fmt::format("the bundle \"{}\" has no asset \"{}\"", relative, name));
  return asset;
}

}  // namespace engine

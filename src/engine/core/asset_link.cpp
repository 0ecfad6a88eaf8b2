/*
 * Keeps the state that copies of an asset link share and opens the asset when it is first asked
 * for. A link begins either with an asset in hand or with a reference and a location text; Resolve
 * records the outcome in the shared state, where the other copies find it.
 */
#include "engine/core/asset_link.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "engine/assets/bundle_errors.h"
#include "engine/core/engine.h"

namespace engine {

/// What every copy of one link shares.
struct AssetLinkState {
  std::unique_ptr<const Json> reference;  // none for an asset given in code
  std::string where;
  std::shared_ptr<Asset> asset;
  bool failed = false;
};

AssetLinkBase AssetLinkBase::Holding(std::shared_ptr<Asset> asset) {
  AssetLinkBase link;
  if (!asset) return link;
  link.state_ = std::make_shared<AssetLinkState>();
  link.state_->asset = std::move(asset);
  return link;
}

AssetLinkBase AssetLinkBase::Lazy(const Json& reference, std::string where) {
  AssetLinkBase link;
  link.state_ = std::make_shared<AssetLinkState>();
  // The reference is copied, so the link does not depend on the caller's Json staying alive.
  link.state_->reference = std::make_unique<const Json>(reference);
  link.state_->where = std::move(where);
  return link;
}

const Json* AssetLinkBase::reference() const { return state_ ? state_->reference.get() : nullptr; }

std::shared_ptr<Asset> AssetLinkBase::Resolve(std::type_index type, bool (*fits)(const Asset&)) const {
  // After a failure `asset` is still null, so this returns nullptr without loading again. Links
  // made by Holding also leave here, which matters because they have no reference to dereference
  // below.
  if (!state_ || state_->asset || state_->failed) return state_ ? state_->asset : nullptr;
  Engine& engine = Engine::Current();
  const Engine::SceneAssets& assets = engine.sceneAssets();
  std::string why;
  try {
    if (!assets.load) throw FieldError(bundle_text::kLinkNoAssets);
    std::shared_ptr<Asset> asset = assets.load(*state_->reference, type);
    // Checked before the asset is stored, so a link never keeps one of the wrong kind.
    if (asset && !fits(*asset)) throw FieldError(fmt::format(bundle_text::kLinkOtherKind, asset->name()));
    state_->asset = std::move(asset);
    return state_->asset;
  } catch (const std::exception& e) {
    why = fmt::format(bundle_text::kLinkFailed, state_->where, e.what());
  }
  // Set before the report goes out: a listener that asks this link again gets nullptr instead of a
  // second load.
  state_->failed = true;
  engine.console().Error(why);
  if (assets.report) assets.report(why);
  return nullptr;
}

}  // namespace engine

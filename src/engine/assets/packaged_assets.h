#pragma once

#include <memory>
#include <typeindex>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace engine {

class Asset;

/// Resolves {"bundle": "avatars/female_nosplit", "asset": "female_nosplit"}
/// in a scene file: the asset of that name in the bundle file at that path
/// of the packaged data folder. A bundle may give one name to assets of
/// several kinds, so the reference may say which with "kind" ("template",
/// "mesh", ...: see AssetKindType); without one, the asset of that name
/// that fits `type`, the field's asset type, is taken. Each bundle stays in
/// the engine's cache of open bundles until something closes every bundle
/// (a scene change), and is then opened again when named. The path must
/// stay inside the folder. Throws FieldError for another form, an unknown
/// kind, a bad path, a missing bundle or asset.
std::shared_ptr<Asset> LoadPackagedAsset(const Json& reference, std::type_index type);

/// Refuses, as LoadPackagedAsset would, a reference of another form, an
/// unknown kind or a bad path, without opening anything.
void CheckPackagedReference(const Json& reference);

/// The scene assets of the packaged data folder: LoadPackagedAsset, and
/// CheckPackagedReference for the asset links that open on first use. No
/// report: the caller adds one when the host is to hear of failures.
Engine::SceneAssets PackagedSceneAssets();

}  // namespace engine

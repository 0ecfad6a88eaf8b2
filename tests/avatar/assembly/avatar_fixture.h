#pragma once

#include <memory>
#include <string>
#include <vector>

#include "avatar/assembly/character_manager.h"
#include "engine/assets/template.h"
#include "support/bundle_builder.h"
#include "support/engine_fixture.h"

namespace velnari_test {

/// An engine with the avatar's components, the host plugin as its host
/// library (so host errors can be read back) and a feature folder
/// `store/` that item bundles are written to.
class AvatarTest : public EngineTest {
 protected:
  AvatarTest();
  ~AvatarTest() override;

  /// A small avatar template made in code: a body with the skin-colour
  /// updater, hair with the hair and hair-colour updaters, a head, glasses, brows,
  /// beard, freckle and face-tattoo decals (the eye parts of the last two
  /// on an "EyeShape" object without an eye model), and top, bottom and
  /// shoe slots over the body, in the 25-slot table.
  static std::shared_ptr<engine::Template> MakeAvatarTemplate(const std::string& name);
  /// The manager, with `MakeAvatarTemplate` in every pair.
  CharacterManager& Manager();

  std::string store() const { return (dir() / "store").string(); }
  /// Writes a mesh item: a bundle whose template `name` is a renderer on its
  /// root, skinned unless `skinned` is false, drawn with `shader`.
  void WriteMeshItem(const std::string& folder, const std::string& name, bool skinned = true,
                     const std::string& shader = "Velnari/Body");
  /// Writes a texture item: a bundle whose picture `name` is its texture.
  void WriteTextureItem(const std::string& folder, const std::string& name);
  /// Writes a garment: a ClothesAsset `name` with the three weights.
  void WriteGarment(const std::string& folder, const std::string& name, int v1, int v2, int v3);
  /// Writes a bundle to `file` below the feature folder.
  void WriteBundle(const std::string& file, const BundleBuilder& bundle);
  /// Writes an avatar description and returns its path.
  std::string WriteDescription(const std::string& file, const std::string& json);

  /// The host errors since the last call.
  std::vector<std::string> TakeHostErrors();

 private:
  std::size_t calls_seen_ = 0;
};

}  // namespace velnari_test

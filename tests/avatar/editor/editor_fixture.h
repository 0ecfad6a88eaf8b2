#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatar/editor/init_assemble_character.h"
#include "avatar/model/character.h"
#include "avatar/updaters/feature_updater.h"
#include "engine/assets/bundle.h"
#include "support/render_fixture.h"

namespace velnari_test {

/// The name of the mesh a slot's renderer draws, or "".
std::string MeshOf(Velnari::Characters::FeatureUpdater* slot);

/// The kit's female and male NoSplit templates, each given an
/// InitAssembleCharacter of its sex as the editor scenes give them, in the
/// avatar manager; a fresh feature-bundle folder `store/` holding the
/// default profiles' built-ins (linked from the kit's store), a fresh
/// user-information folder `user/`, the app's components and a renderer.
class EditorTest : public RenderTest {
 protected:
  using Character = Velnari::Characters::Character;
  using Sex = Velnari::Resources::Sex;

  static constexpr int kMostFrames = 20;

  EditorTest();
  ~EditorTest() override;

  std::filesystem::path store() const { return dir() / "store"; }
  std::filesystem::path user() const { return dir() / "user"; }
  /// The kit's store.
  static std::filesystem::path kit();
  /// Puts the kit's item `android/<sex>/<folder>/<name>` (a file, or a
  /// suit's folder) into the feature folder under the save name of an item
  /// reference for it, and returns that reference.
  std::string Item(const std::string& sex, const std::string& folder, const std::string& name);

  /// A new avatar of the template of `sex`, its components awake.
  Character* NewAvatar(Sex sex);
  /// The avatar's key-dictionary slot, or nullptr.
  static Velnari::Characters::FeatureUpdater* Keyed(Character& avatar, int slot);
  /// StartAssembleSelfCharacter on `avatar`, stepping frames until it calls
  /// back (at most kMostFrames); how many times it called back.
  int AssembleSelf(Character& avatar);

  /// Sets preference texts.
  static void Store(const std::vector<std::pair<std::string, std::string>>& entries);
  /// Writes "Character.json" into the user-information folder.
  void WriteProfile(const std::string& json);
  /// The host calls named `name` since the test began, by their first argument.
  static std::vector<std::string> HostCalls(const std::string& name);
  /// Whether a console line from the `from`-th on contains `text`.
  bool Logged(const std::string& text, std::size_t from = 0);
  /// How many console lines there are so far, for Logged.
  std::size_t ConsoleMark() { return engine().console().lines().size(); }

 private:
  std::shared_ptr<engine::Bundle> female_, male_;
};

}  // namespace velnari_test

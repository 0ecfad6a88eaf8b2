/*
 * Sets up the world the avatar editor tests run in: a plugin with prepared answers, a store and a
 * user folder of the test's own, and female and male templates handed to CharacterManager. The
 * constructor links the kit's built-ins into the store, and Item() adds single downloadable items
 * later under the name the game would save them by. NewAvatar() then builds from the templates,
 * and the other helpers run frames until an avatar is assembled or read back its meshes, host
 * calls and log.
 */
#include "avatar/editor/editor_fixture.h"

#include <velnari_host_plugin.h>

#include <fstream>

#include "app/register_components.h"
#include "avatar/assembly/character_manager.h"
#include "engine/assets/template.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/host/host_library.h"
#include "foundation/util/help.h"
#include "support/host_calls.h"

namespace velnari_test {

namespace fs = std::filesystem;
using namespace Velnari::Characters;

fs::path EditorTest::kit() { return fs::path(VELNARI_TEST_CONTENT_DIR) / "store"; }

// The plugin keeps its answers and calls between tests, so they are cleared first. The folder
// answers are set before the host library is installed and the resource manager created, so
// whichever asks finds the test's folders.
EditorTest::EditorTest() {
  Velnari::RegisterComponents(engine().registry());
  vhp_clear_answers();
  vhp_clear_calls();
  vhp_set_quiet(1);
  fs::create_directories(store());
  fs::create_directories(user());
  vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store().c_str());
  vhp_set_answer("_getCurrentUserInfoFolder", nullptr, user().c_str());
  Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
  Velnari::DIradi::ResourceManager::instance();
  // The built-ins: every file and suit folder at the top of the kit's store.
  for (const fs::directory_entry& entry : fs::directory_iterator(kit())) {
    const std::string name = entry.path().filename().string();
    // The android items stay out, so an item is missing from the store until Item() links it.
    if (name != "android" && name != "avatars") fs::create_symlink(entry.path(), store() / name);
  }
  const fs::path avatars = fs::path(VELNARI_TEST_CONTENT_DIR) / "packaged" / "avatars";
  // The bundles are kept in members, so they stay open while the templates loaded from them are in
  // use.
  female_ = engine::OpenBundle(avatars / "female_nosplit");
  male_ = engine::OpenBundle(avatars / "male_nosplit");
  auto& manager = CharacterManager::instance();
  manager.newFemaleTemplate = female_->Load<engine::Template>("female_nosplit");
  manager.newMaleTemplate = male_->Load<engine::Template>("male_nosplit");
  // Adds the component to the template's root and not to one avatar, so avatars made from it carry
  // it with the right sex; AssembleSelf() relies on finding it there.
  for (auto [link, sex] : {std::pair{&manager.newFemaleTemplate, Sex::female}, {&manager.newMaleTemplate, Sex::male}})
    link->get()->root().AddComponent<InitAssembleCharacter>().MysSex = sex;
}

EditorTest::~EditorTest() { vhp_clear_answers(); }

std::string EditorTest::Item(const std::string& sex, const std::string& folder, const std::string& name) {
  const std::string reference = "http://ios.example/" + name + ",http://android.example/" + name + "," + name;
  const fs::path link = store() / Velnari::Help::GetSaveBundleName(reference);
  // A second call for the same item keeps the first link, since creating it again would throw.
  if (!fs::exists(link)) fs::create_symlink(kit() / "android" / sex / folder / name, link);
  return reference;
}

Character* EditorTest::NewAvatar(Sex sex) {
  Character* avatar = CharacterManager::instance().CreateNewCharacter(sex);
  Frames(1);  // its components have started
  return avatar;
}

FeatureUpdater* EditorTest::Keyed(Character& avatar, int slot) {
  // A slot out of range gives null, which MeshOf() accepts and turns into "".
  if (slot < 0 || static_cast<std::size_t>(slot) >= avatar.featureUpdaters.size()) return nullptr;
  return avatar.featureUpdaters[static_cast<std::size_t>(slot)].get();
}

std::string MeshOf(FeatureUpdater* slot) {
  engine::MeshRenderer* renderer = slot ? slot->mMeshRenderer() : nullptr;
  return renderer && renderer->mesh ? renderer->mesh->name() : "";
}

// Returns how often the callback ran: 0 means it did not come within kMostFrames, and more than 1
// shows a repeated call.
int EditorTest::AssembleSelf(Character& avatar) {
  int done = 0;
  avatar.object().GetComponent<InitAssembleCharacter>()->StartAssembleSelfCharacter([&done] { ++done; });
  for (int i = 0; i < kMostFrames && done == 0; ++i) Frames(1);
  return done;
}

void EditorTest::Store(const std::vector<std::pair<std::string, std::string>>& entries) {
  for (const auto& [key, value] : entries) engine::Prefs().SetString(key, value);
}

// The temporary stream closes at the end of the statement, so the file is complete on return.
void EditorTest::WriteProfile(const std::string& json) { std::ofstream(user() / "Character.json") << json; }

std::vector<std::string> EditorTest::HostCalls(const std::string& name) { return FirstArguments(name); }

// Pass the line count noted earlier as from to leave out older lines; a start past the end finds
// nothing.
bool EditorTest::Logged(const std::string& text, std::size_t from) {
  const auto& lines = engine().console().lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return true;
  return false;
}

}  // namespace velnari_test

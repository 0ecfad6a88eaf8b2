// The user's avatar in the editor: which map it starts from, that it
// completes once, what it saves, and how it looks.

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "avatar/editor/editor_fixture.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/assets/material.h"
#include "engine/assets/template.h"
#include "engine/render/render_texture.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/util/help.h"
#include "support/golden.h"
#include "support/picture_checks.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr int kHairSlot = 5, kMouthSlot = 7, kEyeShapeSlot = 8, kFemaleLashSlot = 10;

std::string MeshOf(FeatureUpdater* slot) {
  engine::MeshRenderer* renderer = slot ? slot->mMeshRenderer() : nullptr;
  return renderer && renderer->mesh ? renderer->mesh->name() : "";
}

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

using InitAssembleCharacterTest = EditorTest;

TEST_F(InitAssembleCharacterTest, ASexChoiceStartsFromTheDefaultMapOfTheTemplatesSexAndConsumesTheChoice) {
  const std::string saved_hair = Item("female", "hair", "g_hair_a001");
  WriteProfile(R"({"femalehead":"g_head_a","femalehaircut":")" + saved_hair + R"("})");
  for (const Sex sex : {Sex::female, Sex::male}) {
    SCOPED_TRACE(std::string(Velnari::Resources::SexName(sex)));
    Store({{"is_From_Sex", "1"}});
    Character* avatar = NewAvatar(sex);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(AssembleSelf(*avatar), 1);
    const Velnari::ProfileMap defaults =
        sex == Sex::female ? Velnari::Help::getDefaultFemaleDict() : Velnari::Help::getDefaultMaleDict();
    for (const auto& [key, value] : defaults.entries()) EXPECT_EQ(engine::Prefs().GetString(key), value) << key;
    EXPECT_EQ(engine::Prefs().GetString("is_From_Sex"), "0");
    EXPECT_EQ(MeshOf(Keyed(*avatar, kHairSlot)), sex == Sex::female ? "g_hair_a000" : "b_hair_a024");
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(InitAssembleCharacterTest, TheSavedMapOfTheTemplatesSexIsCopiedInAndOneOfTheOtherSexIsNot) {
  const std::string saved_hair = Item("female", "hair", "g_hair_a001");
  const std::string stored_hair = Item("male", "hair", "b_hair_a025");
  WriteProfile(R"({"femalehead":"g_head_a","femalehaircut":")" + saved_hair + R"("})");
  Store({{"malehaircut", stored_hair}});
  const struct {
    Sex sex;
    const char* hair;   // the mesh the hair shows after
    bool copied;        // the saved map reached the store
  } cases[] = {{Sex::male, "b_hair_a025", false}, {Sex::female, "g_hair_a001", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Velnari::Resources::SexName(c.sex)));
    Character* avatar = NewAvatar(c.sex);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(AssembleSelf(*avatar), 1);
    EXPECT_EQ(engine::Prefs().HasKey("femalehead"), c.copied);
    EXPECT_EQ(MeshOf(Keyed(*avatar, kHairSlot)), c.hair);
    engine::DestroyImmediate(avatar->object());
  }
  EXPECT_EQ(engine::Prefs().GetString("malehaircut"), stored_hair) << "the male keys were left as they were";
}

TEST_F(InitAssembleCharacterTest, TheCompletionRunsOnceAfterTheLastPartOrNextFrameWithNothingToApply) {
  const std::string hair = Item("female", "hair", "g_hair_a001");
  const std::string shape = Item("female", "eyeshape", "g_eyep_b");
  const struct {
    const char* what;
    Sex sex;
    std::vector<std::pair<std::string, std::string>> stored;
    bool spoilSlots;  // the hair slot empty, the mouth slot holding the hair's updater
  } cases[] = {
      {"three parts", Sex::female, {{"femaleeyeshape", shape}, {"femalehaircut", hair}, {"femalemouth", "g_mouth_a001"}},
       false},
      {"nothing stored", Sex::male, {}, false},
      {"an empty and a wrong slot", Sex::female, {{"femalehaircut", hair}, {"femalemouth", "g_mouth_a001"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs().DeleteAll();
    Store(c.stored);
    Character* avatar = NewAvatar(c.sex);
    ASSERT_NE(avatar, nullptr);
    if (c.spoilSlots) {
      avatar->featureUpdaters[kMouthSlot] = avatar->featureUpdaters[kHairSlot];
      avatar->featureUpdaters[kHairSlot] = nullptr;
    }
    const std::size_t mark = ConsoleMark();
    int done = 0;
    std::string hair_then, eyes_then;
    avatar->object().GetComponent<InitAssembleCharacter>()->StartAssembleSelfCharacter([&] {
      ++done;
      hair_then = MeshOf(Keyed(*avatar, kHairSlot));
      auto* eyes = dynamic_cast<EyeShapeUpdater*>(Keyed(*avatar, kEyeShapeSlot));
      eyes_then = eyes && eyes->lastObject ? eyes->lastObject->name() : "";
    });
    EXPECT_EQ(done, 0) << "not inside the call";
    Frames(1);  // every part, or the completion alone, waits one frame
    EXPECT_EQ(done, 1);
    Frames(3);
    EXPECT_EQ(done, 1) << "once";
    if (c.stored.size() == 3) {
      EXPECT_EQ(hair_then, "g_hair_a001") << "the parts were in when it ran";
      EXPECT_THAT(eyes_then, ::testing::HasSubstr("g_eyep_b"));
    }
    if (c.spoilSlots) {
      EXPECT_TRUE(Logged("slot 5 is empty", mark));
      EXPECT_TRUE(Logged("slot 7 holds no TextureUpdater", mark));
    }
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(InitAssembleCharacterTest, SavingWritesTheTemplatesSexKindByKindEachBeforeItsColour) {
  Store({{"femalehaircutcolor", "RGBA(0.392, 0.271, 0.188, 1.000)"},
         {"femaleskincolor", "RGBA(0.988, 0.820, 0.827, 1.000)"},
         {"femalehaircut", "g_hair_a000"},
         {"malehead", "b_head_a"},
         {"femaletop", "http://i/t,http://a/t,g_top_a001"},
         {"femalesuitcolor_other", "RGBA(1.000, 1.000, 1.000, 1.000)"}});
  Character* avatar = NewAvatar(Sex::female);
  ASSERT_NE(avatar, nullptr);
  const Velnari::ProfileMap saved = avatar->object().GetComponent<InitAssembleCharacter>()->SaveCharacterJson();
  EXPECT_THAT(saved.entries(), ElementsAre(Pair("femaletop", "http://i/t,http://a/t,g_top_a001"),
                                           Pair("femalehaircut", "g_hair_a000"),
                                           Pair("femalehaircutcolor", "RGBA(0.392, 0.271, 0.188, 1.000)"),
                                           Pair("femaleskincolor", "RGBA(0.988, 0.820, 0.827, 1.000)")));
  EXPECT_EQ(ReadFile(user() / "Character.json"),
            R"j({"femaletop":"http://i/t,http://a/t,g_top_a001","femalehaircut":"g_hair_a000",)j"
            R"j("femalehaircutcolor":"RGBA(0.392, 0.271, 0.188, 1.000)",)j"
            R"j("femaleskincolor":"RGBA(0.988, 0.820, 0.827, 1.000)"})j");
}

}  // namespace
}  // namespace velnari_test

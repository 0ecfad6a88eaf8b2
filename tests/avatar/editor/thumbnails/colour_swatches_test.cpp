// The editor's colour swatch rows in a scene file: the stored colour's
// swatch starts on, a picked swatch stores its colour text under the kind's
// key and shows on the worn item at once, an empty list hides the row's
// background, and a feature row is as wide as its swatches.

#include "avatar/editor/catalogue/item_catalogues.h"
#include "avatar/editor/thumbnails/colour_swatches.h"
#include "avatar/editor/thumbnails/thumbnail_texts.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "avatar/editor/register_editor_frame.h"
#include "avatar/model/character.h"
#include "avatar/updaters/feature_updater.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "foundation/framework/singleton.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/object_pool.h"
#include "ui_fixture.h"
#include "support/golden.h"

namespace velnari_test {
namespace {

namespace T = Velnari::Characters::ThumbnailText;
using Velnari::Characters::FeatureItemColorGrid;
using Velnari::Characters::SkinColorItemGrid;
using Velnari::Resources::AssetType;
using Velnari::Resources::Color32;
using Velnari::Resources::Sex;

// The canvas holds a full row of twelve: from x 10, twelve swatches of 80 with eleven gaps of 10
// end at 10 + 960 + 110 = 1080, inside the 1100.
constexpr int kWidth = 1100;
constexpr int kHeight = 300;
// The swatch size and the spacing are written out again as plain numbers in the scene text below,
// so a change here needs the same change there, or the taps and pixel reads miss their swatches.
constexpr float kSwatch = 80;
constexpr float kSpacing = 10;
/// The row's upper left corner, from the canvas's upper left.
constexpr float kRowLeft = 10, kRowTop = 10;
// As stored text, with three decimals, brown reads 100/255 = 0.392, 69/255 = 0.271, 48/255 =
// 0.188, and pink reads 0.953, 0.796, 0.792. The tests spell these texts out, so they change with
// the colours.
constexpr Color32 kBrown{100, 69, 48, 255};
constexpr Color32 kPink{243, 203, 202, 255};

/// Twelve colours, the hair brown fourth.
std::vector<Color32> TwelveColours() {
  std::vector<Color32> colours;
  // Both ramps stay within a byte: the last colour, i = 11, has red 220 and blue 20. The others
  // all have green 120 and brown has 69, so no second swatch can match the stored brown.
  for (int i = 0; i < 12; ++i)
    colours.push_back(i == 3 ? kBrown : Color32{static_cast<std::uint8_t>(20 * i), 120, static_cast<std::uint8_t>(240 - 20 * i), 255});
  return colours;
}

// Loads the scene afresh for each test and keeps pointers to its two rows. A test sets the
// profile's sex and the stored preference, builds a row, taps and lets a frame pass, then reads
// the toggles, the preferences or the screen.
class ColourSwatches : public UiTest {
 protected:
  ColourSwatches() : UiTest(kWidth, kHeight) {
    // The scene text names its components by type, so the types are registered before LoadScene
    // reads it.
    Velnari::Characters::RegisterEditorFrame(engine().registry());
    engine().registry().Register<Velnari::Utils::ObjectPool>("ObjectPool");
    // The two swatch templates are inactive and sit beside the rows, not in them, so they add
    // nothing to a row's child count. The Skin grid starts 120 down and its swatches are 60 wide.
    // Bare leaves its references out on purpose.
    WriteScene("Swatches", R"({"objects": [{
      "name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Background", "id": "background", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "anchoredPosition": [0, 0], "sizeDelta": [1100, 100]},
          {"type": "Image", "color": [0.3, 0.3, 0.3, 1]}]},
        {"name": "Row", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "anchoredPosition": [10, -10], "sizeDelta": [0, 80]},
          {"type": "HorizontalLayoutGroup", "spacing": 10},
          {"type": "ToggleGroup", "allowSwitchOff": true},
          {"type": "FeatureItemColorGrid", "swatchTemplate": {"ref": "swatch"}, "background": {"ref": "background"}}]},
        {"name": "Skin", "id": "skin", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "anchoredPosition": [10, -120], "sizeDelta": [300, 0]},
          {"type": "ToggleGroup", "allowSwitchOff": true},
          {"type": "MixedLayoutGroup", "gridWidth": 300, "spacing": [10, 10]},
          {"type": "SkinColorItemGrid", "swatchTemplate": {"ref": "skinSwatch"}}]},
        {"name": "SkinTab", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [40, 40]},
          {"type": "Image"}, {"type": "Toggle", "isOn": true},
          {"type": "SkinColorToggle", "grid": {"ref": "skin"}}]},
        {"name": "Bare", "components": [
          {"type": "RectTransform"}, {"type": "FeatureItemColorGrid"}, {"type": "FeatureItemColorToggle"}]},
        {"name": "Swatch", "id": "swatch", "active": false, "components": [
          {"type": "RectTransform", "sizeDelta": [80, 80]},
          {"type": "Image"}, {"type": "Toggle", "isOn": false},
          {"type": "FeatureItemColorToggle", "mImage": {"ref": "swatch"}, "mToggle": {"ref": "swatch"}}]},
        {"name": "SkinSwatch", "id": "skinSwatch", "active": false, "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [60, 60]},
          {"type": "Image"}, {"type": "Toggle", "isOn": false},
          {"type": "SkinColorItemToggle", "mImage": {"ref": "skinSwatch"}, "mToggle": {"ref": "skinSwatch"}}]}
      ]}]})");
    engine().scenes().LoadScene("Swatches");
    Frames(2);
    row_ = engine().FindObject("Row")->GetComponent<FeatureItemColorGrid>();
    skin_ = engine().FindObject("Skin")->GetComponent<SkinColorItemGrid>();
    background_ = engine().FindObject("Background");
  }

  // The profile is one shared instance, and its sex chooses the preference key a row reads and
  // writes. It is therefore set before the row is built.
  static void UseSex(Sex sex) { Velnari::Resources::CharacterProfile::instance().sex = sex; }
  /// Which swatches of a row are on.
  template <class Grid>
  static std::vector<bool> OnStates(const Grid& grid) {
    std::vector<bool> on;
    for (const auto& swatch : grid.mCreatedToggles) on.push_back(swatch->mToggle->isOn);
    return on;
  }
  /// The screen pixel at the centre of the feature row's swatch `i`.
  static glm::vec2 SwatchCentre(int i) {
    // Screen points count up from the bottom, while the row is placed from the top. Swatch 0 is
    // centred at (50, 250), as 300 - 10 - 40 = 250; swatch 3 at x 320 and swatch 11 at x 1040.
    return {kRowLeft + kSwatch / 2 + (kSwatch + kSpacing) * i, kHeight - kRowTop - kSwatch / 2};
  }

  FeatureItemColorGrid* row_ = nullptr;
  SkinColorItemGrid* skin_ = nullptr;
  engine::Object* background_ = nullptr;  // found while it shows
};

TEST_F(ColourSwatches, TheStoredColourSwitchesItsSwatchOnAndTwelveSwatchesMakeARow1080Wide) {
  UseSex(Sex::female);
  // The stored text is rounded: 100/255 is 0.39216 but is kept as 0.392. Matching it to a swatch
  // has to work at three decimals, as an exact comparison of floats would find none.
  engine::Prefs().SetString("femalehaircutcolor", "RGBA(0.392, 0.271, 0.188, 1.000)");
  ASSERT_TRUE(row_ && skin_);
  row_->CreateColorWithColors(TwelveColours(), AssetType::haircut);
  EXPECT_FALSE(Velnari::Singleton::GetInstance().mInitUINow) << "the recorder's flag is down after the build";
  std::vector<bool> expected(12, false);
  expected[3] = true;
  EXPECT_EQ(OnStates(*row_), expected);
  auto& rect = *row_->object().GetComponent<engine::RectTransform>();
  // The width counts a gap after the last swatch too: 12 * 90 = 1080, where the swatches and the
  // gaps between them take 1070.
  EXPECT_FLOAT_EQ(rect.rect().size.x, 12 * (kSwatch + kSpacing));
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0) << "the row scrolls back to its start";
  EXPECT_TRUE(background_->activeSelf());

  // Drawn: each swatch in its colour, in order, the brown one fourth.
  rect.anchoredPosition.x = kRowLeft;
  // The build left the row at x 0, while SwatchCentre counts from kRowLeft. The row is therefore
  // moved back, and a frame drawn, before the pixels are read.
  Frames(1);
  const Image screen = Screen();
  WriteForReview("swatch_row", screen);
  // Image rows count from the top, so y is turned over: a swatch centre at 250 is read from row
  // 300 - 1 - 250 = 49.
  const auto at = [&](glm::vec2 p) { return screen.at(int(p.x), kHeight - 1 - int(p.y)); };
  const std::uint8_t* brown = at(SwatchCentre(3));
  EXPECT_NEAR(brown[0], kBrown.r, 2);
  EXPECT_NEAR(brown[1], kBrown.g, 2);
  EXPECT_NEAR(brown[2], kBrown.b, 2);
  EXPECT_NEAR(at(SwatchCentre(11))[2], 240 - 220, 2) << "the last swatch lies where a row of 12 ends";
}

TEST_F(ColourSwatches, APickedSkinSwatchStoresItsTextUnderTheSexsKey) {
  const struct { Sex sex; const char* key; } cases[] = {{Sex::female, "femaleskincolor"}, {Sex::male, "maleskincolor"}};
  // Starts at a kind that no skin swatch reports, so a pick that raises no event cannot pass the
  // check. It is set back in each round, or the second sex could pass on the first one's event.
  AssetType heardKind = AssetType::top;
  glm::vec4 heard{0};
  // The event is reached through the class, not through a swatch, so one subscription made before
  // the loop also hears the swatches that ShowColors makes later.
  Velnari::Characters::ColorToggle::onColorPicked().Subscribe(*skin_, [&](AssetType kind, const glm::vec4& colour) {
    heardKind = kind;
    heard = colour;
  });
  for (const auto& c : cases) {
    UseSex(c.sex);
    // A pink left in the preferences would start the second swatch on, and since the group allows
    // switching off, the tap would then turn it off instead of picking it.
    engine::Prefs().DeleteKey(c.key);
    skin_->ShowColors({kBrown, kPink});
    EXPECT_EQ(OnStates(*skin_), (std::vector<bool>{false, false})) << "nothing stored: every swatch off";
    heardKind = AssetType::top;
    // The second swatch sits beside the first in the mixed layout: 70 to 130 across, 120 to 180 down.
    Tap({kRowLeft + 70 + 30, kHeight - 120 - 30});
    Frames(1);
    EXPECT_EQ(engine::Prefs().GetString(c.key), "RGBA(0.953, 0.796, 0.792, 1.000)") << c.key;
    EXPECT_EQ(OnStates(*skin_), (std::vector<bool>{false, true}));
    EXPECT_EQ(heardKind, AssetType::skincolor);
    // The event carries the unrounded colour: 243/255 is 0.952941, about 0.00006 from the stored
    // 0.953, so a tolerance of 1e-6 rejects a value read back from the text.
    EXPECT_NEAR(heard.r, 243 / 255.0f, 1e-6);
  }
}

TEST_F(ColourSwatches, AnEmptyListHidesTheBackgroundAndARebuildReplacesEverySwatch) {
  UseSex(Sex::female);
  engine::Prefs().SetString("femaleglasscolor", "RGBA(0.100, 0.100, 0.100, 1.000)");  // matches no swatch
  row_->CreateColorWithColors(TwelveColours(), AssetType::glass);
  EXPECT_EQ(OnStates(*row_), std::vector<bool>(12, false));
  // Copied before the rebuild, because the row's own list is replaced. A Ref turns empty once its
  // object is destroyed, which a plain pointer could not show.
  std::vector<engine::Ref<Velnari::Characters::ColorToggle>> first = row_->mCreatedToggles;
  row_->CreateColorWithColors(std::vector<Color32>{kPink, kBrown}, AssetType::glass);
  EXPECT_EQ(row_->mCreatedToggles.size(), 2u);
  for (const auto& gone : first) EXPECT_TRUE(gone.empty()) << "the old swatches are destroyed";
  // Counted without a frame in between, so the old swatches must leave the row during the rebuild
  // itself.
  EXPECT_EQ(row_->object().childCount(), 2u);

  // No list at all and a list without colours must act alike. The one-swatch build at the end of
  // each round shows the background again, so the second round has something to hide.
  for (const auto& empty : {std::optional<std::vector<Color32>>{}, std::optional<std::vector<Color32>>{std::vector<Color32>{}}}) {
    row_->CreateColorWithColors(empty, AssetType::glass);
    EXPECT_TRUE(row_->mCreatedToggles.empty());
    EXPECT_FALSE(background_->activeSelf());
    row_->CreateColorWithColors(std::vector<Color32>{kPink}, AssetType::glass);
    EXPECT_TRUE(background_->activeSelf());
  }
}

TEST_F(ColourSwatches, TheSkinTabShowsItsGridWhileOnAndMissingReferencesAreLogged) {
  auto* tab = engine().FindObject("SkinTab")->GetComponent<engine::Toggle>();
  ASSERT_TRUE(tab);
  tab->SetIsOn(false);
  EXPECT_FALSE(skin_->object().activeSelf());
  tab->SetIsOn(true);
  EXPECT_TRUE(skin_->object().activeSelf());

  // "Bare" has a row and a swatch with nothing set: each says what it misses, and a row without
  // its group or template makes no swatch.
  engine::Object* bare = engine().FindObject("Bare");
  auto* row = bare->GetComponent<FeatureItemColorGrid>();
  row->CreateColorWithColors(TwelveColours(), AssetType::haircut);
  EXPECT_TRUE(row->mCreatedToggles.empty());
  // The group is borrowed from the skin grid because Bare has none; what this swatch lacks is its
  // image and its toggle.
  bare->GetComponent<Velnari::Characters::FeatureItemColorToggle>()->Init(*skin_->mToggleGroup.get(), {1, 0, 0, 1});
  const std::string console = ConsoleText();
  for (const char* text : {T::kNoToggleGroup, T::kNoBackground, T::kNoImage, T::kNoToggle})
    EXPECT_NE(console.find(text), std::string::npos) << text;
}

/// A slot that keeps the colours it was given.
class RecordingSlot : public Velnari::Characters::FeatureUpdater {
 public:
  // Grows by one for each call, so its size tells how often the slot was coloured as well as
  // whether it was.
  std::vector<glm::vec4> colours;
  bool UpdateColor(const glm::vec4& color) override {
    colours.push_back(color);
    return true;
  }
  void UpdateFeature(std::shared_ptr<engine::Asset>, Velnari::Characters::UpdateComplete) override {}
};

TEST_F(ColourSwatches, ThePreviewShowsAPickedColourOnTheWornItemAtOnce) {
  UseSex(Sex::female);
  // The preview is given the anchor, not the avatar, and has to find the character below it.
  engine::Object& anchor = engine::Object::Create("Anchor");
  engine::Object& avatarObject = anchor.AddChild(engine::Object::CreateDetached("Avatar"));
  auto& avatar = avatarObject.AddComponent<Velnari::Characters::Character>();
  avatar.CharacterSex = Sex::female;
  std::vector<RecordingSlot*> slots;
  // Slots are told apart by their position in featureUpdaters, so they are added in order, and
  // there must be enough of them for the indices 5, 6 and 8 used below.
  for (int i = 0; i < 12; ++i) {
    slots.push_back(&avatarObject.AddChild(engine::Object::CreateDetached("slot")).AddComponent<RecordingSlot>());
    avatar.featureUpdaters.emplace_back(slots.back());
  }
  auto& preview = engine::Object::Create("Preview").AddComponent<Velnari::Characters::SwatchColourPreview>();
  preview.avatarAnchor = &anchor;

  row_->CreateColorWithColors(TwelveColours(), AssetType::haircut);
  Tap(SwatchCentre(3));
  Frames(1);
  constexpr int kFemaleHairSlot = 5, kHeadSlot = 6, kEyeShapeSlot = 8;
  ASSERT_EQ(slots[kFemaleHairSlot]->colours.size(), 1u) << "the hair takes the colour the moment it is picked";
  EXPECT_NEAR(slots[kFemaleHairSlot]->colours[0].g, 69 / 255.0f, 1e-6);
  EXPECT_TRUE(slots[kHeadSlot]->colours.empty());

  skin_->ShowColors({kPink});
  Tap({kRowLeft + 30, kHeight - 120 - 30});
  Frames(1);
  for (int slot : {kHeadSlot, kEyeShapeSlot}) EXPECT_EQ(slots[slot]->colours.size(), 1u) << "slot " << slot;
  EXPECT_NEAR(avatar.skinColor().r, 243 / 255.0f, 1e-6);
  // Still one colour, the one from the hair pick: picking a skin colour must leave the hair slot
  // alone.
  EXPECT_EQ(slots[kFemaleHairSlot]->colours.size(), 1u);
}

}  // namespace
}  // namespace velnari_test

/*
 * Builds rows of colour swatches and carries a picked colour to the preferences and to the avatar.
 * A row is rebuilt from 8-bit colours: each swatch is spawned, set up by Init, and switched on if
 * its colour text equals the stored one. Switching a swatch on stores its colour under SwatchKey
 * and then raises the shared onColorPicked event. SwatchColourPreview hears that event once its
 * Awake has run and recolours the matching slots. Rows and preview share only the preferences and
 * the event, not references to each other.
 */
#include "avatar/editor/thumbnails/colour_swatches.h"

#include "avatar/editor/help_assemble.h"
#include "avatar/editor/thumbnails/mixed_layout_group.h"
#include "avatar/editor/thumbnails/thumbnail_texts.h"
#include "avatar/model/character.h"
#include "avatar/updaters/feature_updater.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/framework/log.h"
#include "foundation/framework/singleton.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/help.h"
#include "foundation/util/object_pool.h"

namespace Velnari::Characters {
namespace {

namespace T = ThumbnailText;
using Resources::AssetType;

constexpr const char* kColorSuffix = "color";
constexpr const char* kSkinColor = "skincolor";
constexpr float kChannelMax = 255.0f;

// Held through the current engine's Local, so swatches and previews reach one event through
// onColorPicked without a global variable.
struct SwatchState {
  engine::Event<AssetType, const glm::vec4&> picked;
};

/// Raises the recorder's "building swatches" flag for its lifetime.
struct BuildingSwatches {
  // The flag is a plain bool, not a count, so these scopes must not be nested: the inner one's end
  // would lower it for the outer one.
  BuildingSwatches() { Singleton::GetInstance().mInitUINow = true; }
  ~BuildingSwatches() { Singleton::GetInstance().mInitUINow = false; }
  // A copy would lower the flag when it is destroyed, while the first object is still alive.
  BuildingSwatches(const BuildingSwatches&) = delete;
  BuildingSwatches& operator=(const BuildingSwatches&) = delete;
};

// Maps 0-255 channels to 0-1: (255, 0, 51, 255) becomes (1, 0, 0.2, 1).
glm::vec4 Unit(const Resources::Color32& c) { return glm::vec4(c.r, c.g, c.b, c.a) / kChannelMax; }

}  // namespace

// The sex is read from the profile on every call, so the same swatch uses another key once the
// profile's sex has changed.
std::string SwatchKey(AssetType kind) {
  const std::string sex = Resources::CharacterProfile::instance().sexName();
  if (kind == AssetType::skincolor) return sex + kSkinColor;
  return sex + std::string(Resources::AssetTypeName(kind)) + kColorSuffix;
}

// ---- rows -------------------------------------------------------------------

void ColorGrid::TakeToggleGroup() {
  // A group that is already set is kept. CreateColorToggles calls this too, so a row can be built
  // before Start has run.
  if (!mToggleGroup.get()) mToggleGroup = engine::Ref<engine::ToggleGroup>(object().GetComponent<engine::ToggleGroup>());
}

void ColorGrid::Start() {
  TakeToggleGroup();
  if (!mToggleGroup.get()) DIradi::Log::Error(T::kNoToggleGroup);
}

void ColorGrid::CreateColorToggles(const std::optional<std::vector<Resources::Color32>>& colors, AssetType kind) {
  BuildingSwatches building;
  // The old swatches go before the new ones are spawned into the same group.
  for (const engine::Ref<ColorToggle>& swatch : mCreatedToggles)
    if (ColorToggle* s = swatch.get()) engine::Engine::Current().DestroyImmediate(s->object());
  // UpdateContentSize counts this list, so entries left from the last row would make the new one
  // too wide.
  mCreatedToggles.clear();
  // The old row is already gone here, so no colours means an empty row; its size stays as it was.
  if (!colors || colors->empty()) return;
  TakeToggleGroup();
  engine::ToggleGroup* group = mToggleGroup.get();
  engine::Object* prefab = swatchTemplate.get();
  if (!group || !prefab) {
    DIradi::Log::Error(group ? T::kNoSwatchTemplate : T::kNoToggleGroup);
    return;
  }
  engine::Preferences& prefs = engine::Prefs();
  engine::RectTransform* last = nullptr;
  for (const Resources::Color32& c : *colors) {
    ColorToggle* swatch = Utils::ObjectPool::instance().Spawn<ColorToggle>(*prefab);
    if (!swatch) {
      DIradi::Log::Error(T::kNoSwatchTemplate);
      return;
    }
    const glm::vec4 colour = Unit(c);
    // The kind must be set before the swatch is switched on, because OnValueChanged builds the
    // preference key from it.
    if (auto* feature = dynamic_cast<FeatureItemColorToggle*>(swatch)) feature->MyAssetType = kind;
    swatch->Init(*group, colour);
    mCreatedToggles.emplace_back(swatch);
    const std::string stored = prefs.GetString(SwatchKey(kind));
    // Colours are compared as text made by the same function that StoreColour uses, which avoids
    // comparing floats. This must follow Init, which sets isOn to false and would undo it.
    if (!stored.empty() && stored == Help::ColorToRGBAText(colour))
      if (engine::Toggle* t = swatch->mToggle.get()) t->SetIsOn(true);
    last = swatch->object().GetComponent<engine::RectTransform>();
  }
  if (last) UpdateContentSize(*last);
}

void FeatureItemColorGrid::Start() {
  ColorGrid::Start();
  if (!background.get()) DIradi::Log::Error(T::kNoBackground);
}

void FeatureItemColorGrid::CreateColorWithColors(const std::optional<std::vector<Resources::Color32>>& colors,
                                                 AssetType kind) {
  CreateColorToggles(colors, kind);
  // Runs after the rebuild and also for an empty row, so a background left from an earlier list is
  // hidden.
  if (engine::Object* bg = background.get()) bg->SetActive(colors && !colors->empty());
}

void FeatureItemColorGrid::UpdateContentSize(engine::RectTransform& lastItem) {
  auto* row = object().GetComponent<engine::RectTransform>();
  if (!row) return;
  const auto* layout = object().GetComponent<engine::HorizontalLayoutGroup>();
  const float spacing = layout ? layout->spacing : 0;
  // The last swatch's width stands for all of them, and spacing is counted once per swatch: 5
  // swatches of 40 with spacing 10 give 250.
  const float width = (lastItem.rect().size.x + spacing) * static_cast<float>(mCreatedToggles.size());
  row->SetSize({width, row->rect().size.y});
  row->anchoredPosition.x = 0;
}


// ---- swatches ---------------------------------------------------------------

engine::Event<AssetType, const glm::vec4&>& ColorToggle::onColorPicked() {
  return engine::Engine::Current().Local<SwatchState>().picked;
}

// Missing references are only logged: without an image the swatch is still parented and wired,
// without a toggle it stops after colouring.
void ColorToggle::Init(engine::ToggleGroup& parent, const glm::vec4& color) {
  if (!mImage.get()) DIradi::Log::Error(T::kNoImage);
  if (!mToggle.get()) DIradi::Log::Error(T::kNoToggle);
  object().SetParent(&parent.object(), /*keep_world_pose=*/false);
  if (engine::Image* image = mImage.get()) image->color = color;
  engine::Toggle* t = mToggle.get();
  if (!t) return;
  t->isOn = false;  // a reused copy may have been on in its last row
  t->group = engine::Ref<engine::ToggleGroup>(&parent);
  // A reused swatch passes through Init again. Remembering the subscribed toggle prevents a second
  // handler, which would store and announce each pick twice.
  if (subscribed_.get() != t) {
    subscribed_ = mToggle;
    t->onValueChanged.Subscribe(*this, [this](bool isOn) { OnValueChanged(isOn); });
  }
}

void ColorToggle::StoreColour(const std::string& key) {
  engine::Image* image = mImage.get();
  if (!image) return;
  // The text is stored before the event is raised, so a listener that reads the preference finds
  // the new colour.
  engine::Prefs().SetString(key, Help::ColorToRGBAText(image->color));
  onColorPicked().Raise(kind(), image->color);
}

void FeatureItemColorToggle::OnValueChanged(bool isOn) {
  // Switching off is ignored: when the group moves to another swatch, the one left behind must not
  // store its colour.
  if (isOn) StoreColour(SwatchKey(MyAssetType));
}

void SkinColorItemToggle::OnValueChanged(bool isOn) {
  if (isOn) StoreColour(SwatchKey(AssetType::skincolor));
}


// ---- the worn item ----------------------------------------------------------

void SwatchColourPreview::Awake() {
  ColorToggle::onColorPicked().Subscribe(*this, [this](AssetType kind, const glm::vec4& color) { Show(kind, color); });
}

void SwatchColourPreview::Show(AssetType kind, const glm::vec4& color) {
  engine::Object* anchor = avatarAnchor.get();
  // A set anchor decides alone: if no Character is found below it, nothing is shown, and the
  // user's avatar is not tried instead.
  Character* avatar = anchor ? anchor->GetComponentInChildren<Character>() : Character::user();
  if (!avatar) return;
  auto slotUpdater = [&](const KeyedSlot& row) -> FeatureUpdater* {
    const int slot = row.SlotFor(avatar->CharacterSex);
    // The slot depends on the avatar's sex and may be absent; with 12 updaters only slots 0 to 11
    // pass, anything else gives null.
    if (slot < 0 || static_cast<std::size_t>(slot) >= avatar->featureUpdaters.size()) return nullptr;
    return avatar->featureUpdaters[static_cast<std::size_t>(slot)].get();
  };
  if (kind == AssetType::skincolor) {
    avatar->SetSkinColor(color);
    // Skin shows in several slots, so each row marked skinColored is recoloured along with the
    // avatar itself.
    for (const KeyedSlot& row : kKeyedSlots)
      if (row.skinColored())
        if (FeatureUpdater* updater = slotUpdater(row)) updater->UpdateColor(color);
    return;
  }
  if (const KeyedSlot* row = FindKeyedSlot(kind))
    if (FeatureUpdater* updater = slotUpdater(*row)) updater->UpdateColor(color);
}

}  // namespace Velnari::Characters

/*
 * Turns the colour texts of an avatar description into colours on materials. A skin text is parsed
 * once and handed to every slot that wears it; a hair text is split into one or two groups and
 * passed as a gradient to the hair colour slot. Updaters of other slots are reached through the
 * SlotFinder, and a slot without an updater is passed over.
 */
#include "avatar/updaters/color_updaters.h"

#include <fmt/format.h>

#include "avatar/model/character_data.h"
#include "avatar/updaters/moji_updaters.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/material.h"
#include "engine/core/engine.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

// Looked up at each call, so messages go to the console of the engine that is current at that
// moment.
engine::Console& Console() { return engine::Engine::Current().console(); }

/// The slots that wear the skin colour, besides the skin colour's own.
constexpr FeatureType kSkinned[] = {FeatureType::skinColor, FeatureType::head, FeatureType::eyeshape};

}  // namespace

// Reports success even without a renderer, in which case nothing is coloured.
bool SkinColorUpdater::UpdateColor(const glm::vec4& color) {
  if (engine::MeshRenderer* renderer = mMeshRenderer()) renderer->material()->SetColor(Color, color);
  return true;
}

glm::vec4 SkinColorUpdater::GetSkinColor() {
  engine::MeshRenderer* renderer = mMeshRenderer();
  // White stands in when there is no renderer to ask.
  if (!renderer) return glm::vec4(1.0f);
  return renderer->material()->GetColor(Color);
}

void SkinColorUpdater::UpdateDescribedColor(const std::string& text, const SlotFinder& slots) {
  // An empty text is logged and leaves the present colours as they are.
  if (text.empty()) {
    Console().Error(UpdaterText::kNoSkinColor);
    return;
  }
  const glm::vec4 skin = Help::HSB2RGB(text);
  for (FeatureType skinned : kSkinned)
    if (FeatureUpdater* updater = slots(skinned)) updater->UpdateColor(skin);
}

// Touches no material: it keeps the colour and marks it as stored, so a colour that was set can be
// told from the initial value.
bool MojiSkinColorUpdater::UpdateColor(const glm::vec4& color) {
  _skinColor = color;
  stored_ = true;
  return true;
}

engine::Material* HairColorUpdater::HairMaterial() {
  engine::MeshRenderer* renderer = mMeshRenderer();
  if (!renderer) return nullptr;
  // The first material with this shader wins and empty entries are skipped. The pointer returned
  // is not an owning one; the renderer's list holds the material.
  for (const auto& material : renderer->sharedMaterials)
    if (material && material->shaderName == "Velnari/Hair3D") return material.get();
  return nullptr;
}

bool HairColorUpdater::UpdateColor(const glm::vec4& color) {
  engine::MeshRenderer* renderer = mMeshRenderer();
  // A missing renderer or an empty material list is an error for the host and gives false. A list
  // that merely lacks the hair shader changes nothing and still gives true.
  if (!renderer || renderer->sharedMaterials.empty()) {
    Help::NativeLogError(fmt::format(UpdaterText::kHairColorNoMaterialsHost, featureName()));
    return false;
  }
  if (engine::Material* hair = HairMaterial()) hair->SetColor(START_COLOR, color);
  return true;
}

// Has no such check: without a hair material it does nothing and returns true.
bool HairColorUpdater::UpdateEndColor(const glm::vec4& color) {
  if (engine::Material* hair = HairMaterial()) hair->SetColor(END_COLOR, color);
  return true;
}

void HairColorUpdater::UpdateDescribedColor(const std::string& text, const SlotFinder& slots) {
  UpdateHairGradient(text, slots);
}

void UpdateHairGradient(const std::string& text, const SlotFinder& slots) {
  if (text.empty()) {
    Console().Error(UpdaterText::kNoHairColor);
    return;
  }
  const std::vector<std::string> groups = SplitColorGroups(text);
  // White at both ends is the result when the text holds no complete group, or more than two.
  glm::vec4 start(1.0f), end(1.0f);
  // One group colours both ends alike, giving a plain colour; with two, the first is the start and
  // the second the end.
  if (groups.size() == 1) start = end = Help::HSB2RGB(groups[0]);
  if (groups.size() == 2) {
    start = Help::HSB2RGB(groups[0]);
    end = Help::HSB2RGB(groups[1]);
  }
  Console().Debug(fmt::format(UpdaterText::kHairColors, Help::ColorToRGBAText(start), Help::ColorToRGBAText(end)));
  // The gradient goes to the updater in the hairColor slot, whichever updater the text was given
  // to.
  if (FeatureUpdater* gradient = slots(FeatureType::hairColor)) gradient->UpdateGradient(start, end);
}

}  // namespace Velnari::Characters

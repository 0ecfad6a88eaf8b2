#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

/// The sex screen, "Sex Selection": the first press of either sex button
/// starts a new avatar of that sex ("RESET_CHAR" 1, the profile's sex, the
/// default map on the next assembly) and, a frame later, opens "Character
/// Setup"; later presses on the same visit do nothing. Without a saved
/// "Character.json" the back button is hidden, as a first avatar cannot be
/// abandoned here.
class SexSelection : public engine::Component {
 public:
  bool sexSelected = false;
  engine::Ref<engine::Object> backButton;

  void OnClickFemale() { Choose(Resources::Sex::female); }
  void OnClickMale() { Choose(Resources::Sex::male); }
  void BackToNative();

  static void Describe(engine::Describer<SexSelection>& d) {
    d.Field("backButton", &SexSelection::backButton)
        .Message("OnClickFemale", &SexSelection::OnClickFemale)
        .Message("OnClickMale", &SexSelection::OnClickMale)
        .Message("BackToNative", &SexSelection::BackToNative);
  }

 protected:
  void Start() override;

 private:
  void Choose(Resources::Sex sex);
  engine::Routine OpenEditorNextFrame();
};

}  // namespace Velnari::Characters

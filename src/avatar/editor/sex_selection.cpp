/*
 * Records the chosen sex and the reset flag in stored state, then opens the editor scene from a
 * routine; going back clears the flag instead.
 */
#include "avatar/editor/sex_selection.h"

#include "avatar/editor/top_bar.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/character_profile.h"
#include "foundation/shell/home.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

constexpr const char* kFromSexChoice = "1";

}  // namespace

void SexSelection::Start() {
  engine::Object* back = backButton.get();
  if (back && !Utils::FileUtility::Exists(Help::GetCurrentUserInfoFolder() + Help::CharacterJsonName))
    back->SetActive(false);
}

void SexSelection::Choose(Resources::Sex sex) {
  // Stops a second press, in the frame before the scene changes, from switching the sex or loading
  // the scene twice.
  if (sexSelected) return;
  sexSelected = true;
  engine::Prefs().SetInt(TopBar::RESET_CHAR, 1);
  Resources::CharacterProfile::UpdateSex(sex);
  engine::Prefs().SetString(Help::IS_FORM_SEX, kFromSexChoice);
  StartRoutine(OpenEditorNextFrame());
}

engine::Routine SexSelection::OpenEditorNextFrame() {
  co_await engine::NextFrame{};
  Home::instance().LoadScene(Home::SCENE_CHAR_SETUP);
}

void SexSelection::BackToNative() {
  // Withdraws a reset request that may still be stored, so that leaving does not start a new
  // avatar.
  engine::Prefs().SetInt(TopBar::RESET_CHAR, 0);
  HomeNative::_wantToBack();
}

}  // namespace Velnari::Characters

/*
 * Implements the widgets a pointer works: tinting by state, clicks that run bound calls, toggles
 * with their groups, and a text field. Pointer handlers set flags in Selectable, and ShowState
 * turns them into a tint. A Toggle changes its own value first and then has its ToggleGroup switch
 * the others off, while the group holds only references to its members. InputField reads keys and
 * touches in Update while it is focused and passes typed text through SetText, which applies the
 * limit and raises the event.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_texts.h"

namespace engine {

// Selectable ------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(object()); }

// The object's own graphic is only a fallback: a target that was assigned stays.
void Selectable::Awake() {
  if (!targetGraphic.assigned())
    if (auto* own = object().GetComponent<Graphic>()) targetGraphic = own;
}

// The order of the tests is the priority: disabled hides pressed, and pressed hides hovered.
// Update calls this too, so a change of `interactable` made by code shows without a pointer event.
void Selectable::ShowState() {
  Graphic* target = targetGraphic.get();
  if (!target) return;
  if (!IsInteractable())
    target->tint = colors.disabledColor;
  else if (pressed_)
    target->tint = colors.pressedColor;
  else if (hovered_)
    target->tint = colors.highlightedColor;
  else
    target->tint = colors.normalColor;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ShowState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ShowState();
}
void Selectable::OnPointerDown(PointerEventData&) {
  // A press that lands while the widget is not interactable does not count, even if it becomes
  // interactable before the finger lifts.
  pressed_ = IsInteractable();
  ShowState();
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ShowState();
}
void Selectable::OnDisable() {
  hovered_ = pressed_ = false;
  ShowState();
}

void AuthoredCall::Invoke(const Object& from) const {
  Object* to = target.get();
  if (!to) return;
  // SetActive with any other argument is not handled here and goes on to the components as an
  // ordinary message.
  if (method == "SetActive" && (argument == "true" || argument == "false")) {
    to->SetActive(argument == "true");
    return;
  }
  if (!Engine::Current().Deliver(*to, method, argument))
    Engine::Current().console().Warning(fmt::format(ui_text::kCallNotTaken, from.name(), to->name(), method));
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Raise();
  // A call may destroy this button's object: the list is copied first.
  const std::vector<AuthoredCall> calls = clickCalls;
  const Ref<Object> self(&object());
  for (const AuthoredCall& call : calls) {
    // The reference turns false once a call has destroyed the object, and the remaining calls are
    // dropped.
    if (!self) break;
    call.Invoke(*self);
  }
}

// Toggle ----------------------------------------------------------------------

void Toggle::Awake() {
  Selectable::Awake();
  ShowMark();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  JoinGroup();
  ShowMark();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = joined_.get()) g->UnregisterToggle(*this);
  // Without the reset JoinGroup would see no change of group after enabling and return before
  // registering.
  joined_.reset();
  Selectable::OnDisable();
}

void Toggle::Update() {
  Selectable::Update();
  JoinGroup();
}

void Toggle::JoinGroup() {
  if (joined_ == group) return;
  if (ToggleGroup* old = joined_.get()) old->UnregisterToggle(*this);
  joined_ = group;
  if (ToggleGroup* g = group.get(); g && isActiveAndEnabled()) g->RegisterToggle(*this);
}

void Toggle::ShowMark() {
  if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool on, bool notify) {
  JoinGroup();
  if (on == isOn) return;
  ToggleGroup* g = group.get();
  // This toggle is still on here and counts itself, so a count of 1 means it is the last one on
  // and has to stay on. With two on, the count is 2 and it may go off.
  if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && g->ActiveToggles().size() <= 1) return;
  isOn = on;
  ShowMark();
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
  // Raised last, so a listener finds the mark updated and the group's other toggles already off.
  if (notify) onValueChanged.Raise(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t.empty(); });
  // Registering a member again changes nothing, so the list holds no duplicates.
  for (const Ref<Toggle>& t : toggles_)
    if (t == &toggle) return;
  toggles_.emplace_back(&toggle);
  // One that joins while on turns the others off.
  if (toggle.isOn) NotifyToggleOn(toggle, true);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return t.empty() || t == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  bool member = false;
  for (const Ref<Toggle>& t : toggles_) member = member || t == &toggle;
  if (!member) throw std::invalid_argument(fmt::format(ui_text::kToggleOutsideGroup, toggle.object().name(), object().name()));
  // The loop runs over a copy because a listener may register or unregister toggles while events
  // are raised.
  const std::vector<Ref<Toggle>> now = toggles_;
  for (const Ref<Toggle>& t : now)
    if (Toggle* other = t.get(); other && other != &toggle && other->isOn) {
      // Written directly rather than through SetIsOn, which could refuse to switch a toggle off.
      other->isOn = false;
      if (Graphic* mark = other->graphic.get()) mark->SetEnabled(false);
      if (notify) other->onValueChanged.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* toggle = t.get(); toggle && toggle->isOn) on.push_back(toggle);
  return on;
}

// With several on, the one registered first stays on and the others go off.
void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t.empty(); });
  const std::vector<Toggle*> on = ActiveToggles();
  if (!allowSwitchOff && on.empty() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
  } else if (on.size() > 1) {
    NotifyToggleOn(*on.front(), true);
  }
}

// InputField ------------------------------------------------------------------

void InputField::SetText(const std::string& value) {
  std::string cut = value;
  if (characterLimit > 0) {
    // The limit counts characters: cut before the first byte of the one past it.
    int characters = 0;
    for (std::size_t i = 0; i < cut.size(); ++i) {
      // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are not counted.
      // With a limit of 2, "aéb" is the bytes a, C3, A9, b: the third character starts at index 3,
      // so the cut leaves "aé" whole.
      const bool starts_character = (static_cast<unsigned char>(cut[i]) & 0xC0) != 0x80;
      if (starts_character && characters++ == characterLimit) {
        cut.resize(i);
        break;
      }
    }
  }
  // Update calls this on each focused frame, so unchanged text must not raise the event.
  if (cut == text) return;
  text = std::move(cut);
  if (Text* shown = textComponent.get()) shown->text = text;
  onValueChanged.Raise(text);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls this again does not raise it twice.
  focused_ = false;
  onEndEdit.Raise(text);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  focused_frame_ = Engine::Current().frameCount();
}

void InputField::Update() {
  Selectable::Update();
  if (Text* shown = textComponent.get()) shown->text = text;  // code may set `text` itself
  if (!focused_) return;
  Engine& engine = Engine::Current();
  const Input& input = engine.input();
  if (input.GetKeyDown("Escape")) {
    DeactivateInputField();
    return;
  }
  // A finger that comes down elsewhere ends the edit (not the tap that began it).
  if (engine.frameCount() != focused_frame_)
    for (const Touch& touch : input.touches()) {
      if (touch.phase != TouchPhase::kBegan) continue;
      const PointerEventData* finger = UiInput::Current().Finger(touch.finger);
      const Object* over = finger ? finger->pointerCurrentRaycast.get() : nullptr;
      bool inside = false;
      // Walking up the parents makes a touch on a child, such as the shown text, count as inside.
      // With nothing under the finger the touch is outside.
      for (const Object* o = over; o && !inside; o = o->parent()) inside = o == &object();
      if (!inside) {
        DeactivateInputField();
        return;
      }
    }
  std::string typed = text;
  // Letters that go down in the same frame are added in alphabetical order: B and A together type
  // "AB". Letters past the limit are cut off by SetText.
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (input.GetKeyDown(std::string(1, letter))) typed.push_back(letter);
  SetText(typed);
}

// Disabling a focused field ends the edit and so raises onEndEdit with the text as it stands.
void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

namespace engine {

/// The colours a widget's target graphic is tinted with in each state.
struct ColorBlock {
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static void Describe(RecordDescriber<ColorBlock>& d) {
    d.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
  }
};

/// The base of the widgets a finger works: it tints `targetGraphic` (its
/// object's graphic when none is named) by state (normal, under a finger,
/// pressed, not interactable) and takes touches only while `interactable`
/// and no CanvasGroup above it says otherwise.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  /// Interactable, and no group above it forbids it.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void Awake() override;
  void OnEnable() override { ShowState(); }
  void Update() override { ShowState(); }
  void OnDisable() override;

  template <class T>
  static void DescribeSelectable(Describer<T>& d) {
    d.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
  }

 protected:
  void ShowState();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

/// A call that a scene file binds to a widget: `method` with `argument`,
/// delivered to `target` as a host message is (to each of its components
/// that takes a message of that name); "SetActive" with "true" or "false"
/// shows or hides the object itself. A target that is gone is skipped; one
/// that takes no such method is a console warning.
struct AuthoredCall {
  Ref<Object> target;
  std::string method;
  std::string argument;
  void Invoke(const Object& from) const;
  static void Describe(RecordDescriber<AuthoredCall>& d) {
    d.Field("target", &AuthoredCall::target).Field("method", &AuthoredCall::method).Field("argument", &AuthoredCall::argument);
  }
};

/// Runs `onClick`, then the calls its scene file binds (`clickCalls`), once
/// for each tap that presses and lets go on it.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  std::vector<AuthoredCall> clickCalls;
  void OnPointerClick(PointerEventData&) override;
  static void Describe(Describer<Button>& d) {
    DescribeSelectable(d);
    d.Field("onClick", &Button::clickCalls);
  }
};

class ToggleGroup;

/// A switch: a tap turns it on or off (in a group that allows no switching
/// off, a tap on the one that is on leaves it on). `graphic` (the check
/// mark) shows while it is on. `onValueChanged` comes after each change,
/// by a tap or by code, with the new value.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Ref<ToggleGroup> group;
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  /// Sets the value; `notify` false leaves onValueChanged silent.
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData&) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(Describer<Toggle>& d) {
    DescribeSelectable(d);
    d.Field("isOn", &Toggle::isOn).Field("group", &Toggle::group).Field("graphic", &Toggle::graphic);
  }

 private:
  void ShowMark();
  /// Joins the group `group` names now (code may set it after enabling).
  void JoinGroup();
  Ref<ToggleGroup> joined_;
};

/// Keeps at most one of its toggles on, and with `allowSwitchOff` false
/// exactly one once any is registered: turning one on turns the others
/// off, and when it is enabled with none on (or several) the first is on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  /// Turns the others off after `toggle` came on (it must be a member:
  /// std::invalid_argument otherwise).
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// Puts the group right: one on when switching off is not allowed.
  void EnsureValidState();
  void Start() override { EnsureValidState(); }

  static void Describe(Describer<ToggleGroup>& d) { d.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

/// A field of text a tap focuses. While focused it takes the keys the host
/// reports ("A" to "Z" type a letter) up to `characterLimit` characters
/// (0: no limit);
/// Escape, a tap elsewhere or DeactivateInputField ends the edit, and
/// `onEndEdit` comes with the text. `onValueChanged` comes after each
/// change of the text. `textComponent`, a text element, shows the text.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  std::string text;
  int characterLimit = 0;
  Ref<Text> textComponent;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  void SetText(const std::string& value);
  void ActivateInputField() { focused_ = IsInteractable(); }
  void DeactivateInputField();
  void OnPointerClick(PointerEventData&) override;
  void Update() override;
  void OnDisable() override;

  static void Describe(Describer<InputField>& d) {
    DescribeSelectable(d);
    d.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent);
  }

 private:
  bool focused_ = false;
  std::uint64_t focused_frame_ = 0;
};

}  // namespace engine

/*
 * Builds interface elements in layers, ButtonAt on ImageAt on Element, so a button, its image and
 * its rect share one object, and drives them with queued touches that take effect as frames run.
 */
#include "ui_fixture.h"

#include "engine/core/engine.h"

namespace velnari_test {

engine::Canvas& UiTest::AddCanvas(const std::string& name) {
  return engine::Object::Create(name).AddComponent<engine::Canvas>();
}

engine::RectTransform& UiTest::Element(const std::string& name, engine::Object& parent, glm::vec2 position,
                                       glm::vec2 size) {
  auto made = engine::Object::CreateDetached(name);
  // The handle is moved into the parent, so only the reference that AddChild returns may be used
  // from here on.
  engine::Object& object = parent.AddChild(std::move(made));
  auto& rt = object.AddComponent<engine::RectTransform>();
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

engine::Image& UiTest::ImageAt(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                               glm::vec4 color) {
  auto& image = Element(name, parent, position, size).object().AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Button& UiTest::ButtonAt(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                                 int& clicks) {
  auto& button = ImageAt(name, parent, position, size).object().AddComponent<engine::Button>();
  // The counter is captured by reference, so the caller's int must outlive every click the button
  // can still report.
  button.onClick.Subscribe(button, [&clicks] { ++clicks; });
  return button;
}

void UiTest::Touch(int finger, engine::TouchPhase phase, glm::vec2 at) {
  engine().input().QueueTouch({finger, phase, at});
}

void UiTest::Tap(glm::vec2 at, int finger) {
  Touch(finger, engine::TouchPhase::kBegan, at);
  // This frame keeps press and release from being queued together; a tap thus advances the engine
  // two frames, and two taps four.
  Frames(1);
  Touch(finger, engine::TouchPhase::kEnded, at);
  Frames(1);
}

}  // namespace velnari_test

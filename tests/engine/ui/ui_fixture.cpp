#include "ui_fixture.h"

#include "engine/core/engine.h"

namespace velnari_test {

UiTest::UiTest(int width, int height) : width_(width), height_(height) {
  engine::RendererSettings settings;
  settings.shaderFolder = VELNARI_TEST_SHADER_DIR;
  settings.screenWidth = width;
  settings.screenHeight = height;
  engine().SetRenderSystem(engine::Renderer::Create(settings));
  WriteScene("Stage", R"({"objects": []})");
  engine().scenes().LoadScene("Stage");
  Frames(1);
}

engine::Canvas& UiTest::AddCanvas(const std::string& name) {
  return engine::Object::Create(name).AddComponent<engine::Canvas>();
}

engine::RectTransform& UiTest::Element(const std::string& name, engine::Object& parent, glm::vec2 position,
                                       glm::vec2 size) {
  auto made = engine::Object::CreateDetached(name);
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

void UiTest::Touch(int finger, engine::TouchPhase phase, glm::vec2 at) {
  engine().input().QueueTouch({finger, phase, at});
}

void UiTest::Tap(glm::vec2 at, int finger) {
  Touch(finger, engine::TouchPhase::kBegan, at);
  Frames(1);
  Touch(finger, engine::TouchPhase::kEnded, at);
  Frames(1);
}

Image UiTest::Screen() {
  Image image{width_, height_, std::vector<std::uint8_t>(std::size_t(width_) * height_ * 4)};
  renderer().ReadScreen(image.rgba.data(), image.rgba.size());
  return image;
}

std::string UiTest::ConsoleText() {
  std::string text;
  for (const auto& line : engine().console().lines()) text += line + "\n";
  return text;
}

}  // namespace velnari_test

/*
 * Sets up an engine with a renderer and an empty scene, and gives tests short ways to fill the
 * scene and read back what was drawn. The constructor does the set-up in order, so AddCamera and
 * AddRenderer can create objects straight away. Screen and Read then return pictures for checking,
 * and Flat and Lit make the materials.
 */
#include "support/render_fixture.h"

#include "engine/core/scene.h"

namespace velnari_test {

RenderTest::RenderTest(int width, int height) : EngineTest(width, height), width_(width), height_(height) {
  engine::RendererSettings settings;
  settings.shaderFolder = VELNARI_TEST_SHADER_DIR;
  settings.screenWidth = width;
  settings.screenHeight = height;
  // The renderer goes in before the scene is loaded and the first frame runs, so that frame
  // already has one.
  engine().SetRenderSystem(engine::Renderer::Create(settings));
  WriteScene("Stage", R"({"objects": []})");
  engine().scenes().LoadScene("Stage");
  Frames(1);
}

engine::Camera& RenderTest::AddCamera(const std::string& name, const glm::dvec3& position) {
  engine::Object& object = engine::Object::Create(name);
  object.transform().SetPosition(position);
  return object.AddComponent<engine::Camera>();
}

engine::MeshRenderer& RenderTest::AddRenderer(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                              std::shared_ptr<engine::Material> material,
                                              const glm::dvec3& position) {
  engine::Object& object = engine::Object::Create(name);
  object.transform().SetPosition(position);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  // The count comes from renderer.mesh because `mesh` was moved from above, and it must not be
  // null. The slots share one material, so changing it changes them all.
  renderer.sharedMaterials.assign(renderer.mesh->subMeshes.size(), material);
  return renderer;
}

Image RenderTest::Screen() {
  Image image{width_, height_, std::vector<std::uint8_t>(std::size_t(width_) * std::size_t(height_) * 4)};
  renderer().ReadScreen(image.rgba.data(), image.rgba.size());
  return image;
}

Image RenderTest::Read(engine::RenderTexture& target) {
  // ReadPixels gives the bottom row first; FromBottomUp turns the rows over so that y counts down
  // from the top, as in Screen.
  return Image::FromBottomUp(target.width(), target.height(),
                             renderer().ReadPixels(&target, {0, 0, target.width(), target.height()}));
}

std::string RenderTest::ConsoleText() const {
  std::string text;
  // The cast is needed because engine() is not callable on a const fixture; the lines are only
  // read.
  for (const auto& line : const_cast<RenderTest*>(this)->engine().console().lines()) text += line + "\n";
  return text;
}

std::shared_ptr<engine::Material> Flat(const glm::vec4& color, const std::string& shader) {
  auto material = std::make_shared<engine::Material>("flat", shader);
  material->SetColor("_Color", color);
  return material;
}

std::shared_ptr<engine::Material> Lit(const glm::vec4& color, float outline) {
  auto material = std::make_shared<engine::Material>("lit", "Velnari/Body");
  material->SetColor("_Color", color);
  material->SetFloat("_Outline", outline);
  return material;
}

}  // namespace velnari_test

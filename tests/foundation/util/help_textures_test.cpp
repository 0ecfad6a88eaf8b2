// Pictures from files and bytes, a material found by its shader, and an
// object's root.

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "foundation/util/help.h"
#include "support/bundle_builder.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

namespace Help = Velnari::Help;
using testing::Contains;
using testing::HasSubstr;

// Checks image decoding through the size, pixels and log lines of the result, and object lookups
// on a small tree built in the test. Image files are written into the test's folder, read back
// through the helper and compared with the pixels they were made from. Failures are expected as an
// empty result plus a console line, which the fixture searches for by a part of its text.
class HelpTextures : public EngineTest {
 protected:
  // Looks through all the lines the console holds, not only the newest, so a text expected twice
  // in one test needs a part that tells the two apart.
  bool Logged(const std::string& part) {
    for (const std::string& line : engine().console().lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps bytes that happen to equal a line break from being translated, which would
    // damage the image.
    std::ofstream(dir() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(HelpTextures, ImageFilesDecodeAtTheirOwnSize) {
  // Top row red, bottom row blue: the texture holds the bottom row first.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                          0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  WriteBytes("wall_wall_002.png", EncodePng(3, 2, rgba));
  WriteBytes("floor.jpg", EncodeJpeg(3, 2, rgba));
  // Only the extension says picture, so this file is found and then fails in decoding.
  dir().Write("notes.png", "not a picture");
  const auto png = Help::LoadExistsImageWithPath((dir() / "wall_wall_002.png").string());
  ASSERT_TRUE(png);
  // The texture is named after the file, without folder or extension.
  EXPECT_EQ(png->name(), "wall_wall_002");
  EXPECT_EQ(png->width(), 3);
  EXPECT_EQ(png->height(), 2);
  // Index 2 is the blue channel of the first pixel. If the rows were not flipped, the first pixel
  // would be red and this value 0.
  EXPECT_EQ(png->pixels()[2], 255) << "the bottom row is blue";
  EXPECT_FALSE(png->mipLevels().empty());
  EXPECT_TRUE(Logged("IO加载用时:"));
  const auto jpg = Help::LoadExistsImageWithPath((dir() / "floor.jpg").string());
  ASSERT_TRUE(jpg);
  // JPEG is lossy, so exact pixel values cannot be expected back, but the size can.
  EXPECT_EQ(jpg->width(), 3);

  EXPECT_FALSE(Help::LoadExistsImageWithPath((dir() / "missing.png").string()));
  EXPECT_TRUE(Logged("LoadExistsImageWithPath: no file"));
  EXPECT_FALSE(Help::LoadExistsImageWithPath((dir() / "notes.png").string()));
  EXPECT_TRUE(Logged("notes.png"));
}

TEST_F(HelpTextures, BytesBecomeATextureOfTheImagesSize) {
  // No bytes give no texture, whatever size is asked for.
  EXPECT_FALSE(Help::CreateTexture(128, 128, {})) << "null bytes make nothing";
  const std::vector<std::uint8_t> png = SolidPng(5, 4, 0, 255, 0);
  const auto texture = Help::CreateTexture(128, 128, png);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 5) << "the image's size, not the one asked for";
  EXPECT_EQ(texture->height(), 4);
  // Index 1 is the green channel of the first pixel, full in this solid green image.
  EXPECT_EQ(texture->pixels()[1], 255);
  const std::vector<std::uint8_t> garbage(16, 7);
  EXPECT_FALSE(Help::CreateTexture(128, 128, garbage));
  EXPECT_TRUE(Logged("CreateTexture:"));
}

TEST_F(HelpTextures, MaterialComesFromTheFirstActiveSkinnedMeshWithThatShader) {
  engine::Object& root = engine::Object::Create("avatar");
  // Adds a child whose renderer carries two materials: the first has the given shader and is named
  // after the child, the second has the eye shader.
  auto add = [&root](const std::string& name, const std::string& shader, bool skinned) -> engine::Object& {
    engine::Object& child = root.AddChild(engine::Object::CreateDetached(name));
    engine::MeshRenderer& renderer = skinned ? child.AddComponent<engine::SkinnedMeshRenderer>()
                                             : child.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterials = {std::make_shared<engine::Material>(name, shader),
                                std::make_shared<engine::Material>(name + " second", "Velnari/Eye")};
    return child;
  };
  // The order matters, since the first match wins. Before "body" come an inactive child, one that
  // is not skinned, one whose shader name only begins with the wanted one, and one that differs in
  // case; "body again" would match too but comes later.
  add("hidden", "Velnari/Body", true).SetActive(false);
  add("plain", "Velnari/Body", false);
  add("outline", "Velnari/BodyOutline", true);
  add("lower", "velnari/body", true);
  engine::Object& body = add("body", "Velnari/Body", true);
  add("body again", "Velnari/Body", true);
  body.AddChild(engine::Object::CreateDetached("below"));

  const auto found = Help::GetMaterialWithShaderName(root, "Velnari/Body");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name(), "body");
  EXPECT_FALSE(Help::GetMaterialWithShaderName(root, "Velnari/Bod")) << "the whole name, exactly";
  // The eye shader sits in the second slot of all these renderers, so a search through the whole
  // material list would wrongly find it.
  EXPECT_FALSE(Help::GetMaterialWithShaderName(root, "Velnari/Eye")) << "only each renderer's shared material";

  engine::Object& below = *body.FindChild("below");
  // Two steps up, from "below" through "body" to "avatar"; an object without a parent is its own
  // root.
  EXPECT_EQ(&Help::GetRootObject(below), &root);
  EXPECT_EQ(&Help::GetRootObject(root), &root);
}

}  // namespace
}  // namespace velnari_test

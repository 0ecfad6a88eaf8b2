// Textures reach the GPU with every mip level, and GL never makes levels:
// a bundle's come made from where it was decoded, a texture made by code
// gets them from the renderer's own reduction. Seen from afar, a fine
// black-and-white check must show the grey of half the light, which only
// those levels give (GL's own would average the bytes to a darker grey).

#include <dlfcn.h>

#include <GLES3/gl3.h>

#include <gmock/gmock.h>

#include "engine/assets/bundle.h"
#include "support/bundle_builder.h"
#include "support/meshes.h"
#include "support/render_fixture.h"

namespace {

int g_generate_mipmap_calls = 0;

}  // namespace

// Every call the engine makes reaches this one first: counted, then passed on.
extern "C" GL_APICALL void GL_APIENTRY glGenerateMipmap(GLenum target) {
  ++g_generate_mipmap_calls;
  using Real = void (*)(GLenum);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glGenerateMipmap"));
  real(target);
}

namespace velnari_test {
namespace {

constexpr int kCheck = 64;
constexpr int kTrilinear = 9987;
constexpr int kLinear = 9729;
/// Half the light of white, in sRGB bytes; the bytes' mean would be 128.
constexpr int kHalfLight = 188;
constexpr int kTolerance = 4;
/// A quad this wide at the camera's distance covers a few pixels, so the
/// check is drawn from its smallest levels.
constexpr float kFarQuad = 0.3f;

/// Black and white texels alternating both ways, `kCheck` a side.
std::vector<std::uint8_t> Check() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kCheck; ++y)
    for (int x = 0; x < kCheck; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      rgba.insert(rgba.end(), {v, v, v, 255});
    }
  return rgba;
}

class TextureUpload : public RenderTest {
 public:  // the test's table names these
  std::shared_ptr<engine::Texture> FromBundle() {
    BundleBuilder b;
    const int image = b.AddImage("Check", EncodePng(kCheck, kCheck, Check()));
    b.Add("samplers", {{"magFilter", kLinear}, {"minFilter", kTrilinear}});
    b.Add("textures", {{"source", image}, {"sampler", 0}});
    bundle_ = engine::OpenBundle(b.Build(), "check");
    return bundle_->Load<engine::Texture>("Check");
  }
  std::shared_ptr<engine::Texture> FromCode() {
    auto texture = std::make_shared<engine::Texture>("check", kCheck, kCheck, Check());
    texture->filter = engine::TextureFilter::kTrilinear;
    return texture;
  }

 protected:
  std::shared_ptr<engine::Bundle> bundle_;
};

TEST_F(TextureUpload, EveryLevelIsOursAndGlMakesNone) {
  const struct {
    const char* what;
    std::shared_ptr<engine::Texture> (TextureUpload::*make)();
    std::uint64_t madeAtUpload;
  } cases[] = {
      {"a bundle's texture, reduced where it was decoded", &TextureUpload::FromBundle, 0},
      {"a texture made by code, reduced when uploaded", &TextureUpload::FromCode, 1},
  };
  AddCamera("Camera", {0, 0, -5});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<engine::Texture> texture = (this->*c.make)();
    ASSERT_TRUE(texture && texture->mipmaps);
    auto material = Flat(glm::vec4(1));
    material->SetTexture("_MainTex", texture);
    engine::MeshRenderer& quad = AddRenderer(c.what, Quad(kFarQuad), material, {0, 0, 0});
    const int calls = g_generate_mipmap_calls;
    const std::uint64_t made = renderer().stats().mipChainsMadeAtUpload;
    for (int frame = 0; frame < 3; ++frame) {
      Frames(1);
      const Image screen = Screen();
      const std::uint8_t* centre = screen.at(kScreen / 2, kScreen / 2);
      EXPECT_NEAR(centre[0], kHalfLight, kTolerance) << "frame " << frame;
    }
    EXPECT_EQ(g_generate_mipmap_calls, calls) << "GL made mip levels during a frame";
    EXPECT_EQ(renderer().stats().mipChainsMadeAtUpload - made, c.madeAtUpload);
    engine().DestroyImmediate(quad.object());
  }
}

}  // namespace
}  // namespace velnari_test

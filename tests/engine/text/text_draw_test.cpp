#include <memory>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/glyph_blit.h"
#include "engine/text/text_block.h"
#include "engine/text/text_fixture.h"
#include "support/golden.h"
#include "support/render_fixture.h"

namespace {

using velnari_test::PackagedCjkFont;

/// Glyph quads as a mesh, in the rectangle's space (a unit a pixel).
std::shared_ptr<engine::Mesh> QuadMesh(const engine::TextLayout& layout) {
  auto mesh = std::make_shared<engine::Mesh>("text");
  engine::SubMesh quads;
  for (const engine::GlyphQuad& q : layout.quads) {
    const auto first = static_cast<std::uint32_t>(mesh->positions.size());
    mesh->positions.insert(mesh->positions.end(),
                           {{q.min.x, q.min.y, 0}, {q.min.x, q.max.y, 0}, {q.max.x, q.max.y, 0}, {q.max.x, q.min.y, 0}});
    mesh->uv0.insert(mesh->uv0.end(), {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}});
    quads.indices.insert(quads.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  mesh->normals.assign(mesh->positions.size(), {0, 0, -1});
  mesh->subMeshes = {quads};
  mesh->RecalculateBounds();
  return mesh;
}

class TextDrawTest : public velnari_test::RenderTest {};

// The atlas is an engine texture like any other: the interface's shader
// draws its glyphs as the layout places them, also after the page grew.
TEST_F(TextDrawTest, InterfaceShaderDrawsTheAtlasPagesAsLaidOut) {
  engine::GlyphAtlas atlas;
  engine::TextBlock block;
  engine::TextStyle style;
  style.fontSize = 20;
  style.horizontal = engine::HorizontalAlignment::kCenter;
  style.vertical = engine::VerticalAlignment::kMiddle;
  const glm::vec4 rect{0, 0, kScreen, kScreen};
  engine::Camera& camera = AddCamera("camera", {kScreen / 2.0, kScreen / 2.0, -10});
  camera.orthographic = true;
  camera.orthographicSize = kScreen / 2.0f;
  camera.backgroundColor = {1, 1, 1, 1};
  auto material = velnari_test::Flat({0, 0, 0, 1}, "UI/Default");
  engine::MeshRenderer* text = nullptr;
  const auto draw = [&](const char* name) {
    ASSERT_TRUE(block.Update(PackagedCjkFont(), atlas, "录音\nRec", style, rect));
    ASSERT_EQ(atlas.pageCount(), 1);
    material->SetTexture("_MainTex", atlas.page(0));
    if (text) {
      text->mesh = QuadMesh(block.layout());
    } else {
      text = &AddRenderer("text", QuadMesh(block.layout()), material, {0, 0, 0});
    }
    Frames(1);
    const velnari_test::Image drawn = Screen();
    const velnari_test::Image expected =
        velnari_test::BlitText(block.layout(), atlas, kScreen, kScreen, {0, 0, 0, 255}, {255, 255, 255, 255});
    velnari_test::WriteForReview(std::string("text_drawn_") + name, drawn);
    const velnari_test::ImageDifference d = velnari_test::Compare(expected, drawn);
    // Texel to pixel, the GPU's bilinear sampling reads each texel whole:
    // the same picture (it measures 0 here), where half a pixel off blurs
    // every edge.
    EXPECT_LE(d.max, 4) << name;
  };
  draw("first");
  const int first_size = atlas.page(0)->width();

  style.fontSize = 60;  // another text grows the page
  engine::LayOutText(PackagedCjkFont(), atlas, "一二三四五六七八九十百千万", style, rect);
  ASSERT_GT(atlas.page(0)->width(), first_size);
  style.fontSize = 20;
  draw("after_growing");
}

}  // namespace

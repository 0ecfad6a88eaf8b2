/*
 * Collects the labels given during a frame and turns them into canvas draws when Take is called.
 * Add and Take both compare frame_ with the engine's frame count, so labels from an earlier frame
 * are dropped, not drawn late. The Text objects are reused by index from frame to frame.
 */
#include "engine/ui/screen_labels.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/text/default_font.h"
#include "engine/text/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_texts.h"

namespace engine {

void DrawLabel(const glm::vec4& rect, std::string_view text, int fontSize, const glm::vec4& color) {
  ScreenLabels::Current().Add(rect, text, fontSize, color);
}

ScreenLabels::ScreenLabels() = default;
// Defined here because destroying the unique_ptrs needs the complete Text, which the header only
// declares.
ScreenLabels::~ScreenLabels() = default;

ScreenLabels& ScreenLabels::Current() { return Engine::Current().Local<ScreenLabels>(); }

void ScreenLabels::Add(const glm::vec4& rect, std::string_view text, int fontSize, const glm::vec4& color) {
  const std::uint64_t now = Engine::Current().frameCount();
  if (frame_ != now) labels_.clear();  // given in a frame that drew no screen
  frame_ = now;
  labels_.push_back({rect, std::string(text), fontSize, color});
}

std::size_t ScreenLabels::count() const { return frame_ == Engine::Current().frameCount() ? labels_.size() : 0; }

// The returned list is reused: the next Take clears it, and a second one in the same frame comes
// back empty unless labels were added between.
const std::vector<CanvasDraw>& ScreenLabels::Take(const glm::ivec2& screen) {
  draws_.clear();
  if (frame_ != Engine::Current().frameCount()) labels_.clear();
  if (labels_.empty()) return draws_;
  // The texts have no object to name in an error: the font is tried here.
  try {
    DefaultFont();
  } catch (const FontError& e) {
    // font_failed_ is not reset here, so the error is logged once, though the font is tried again
    // on later calls.
    if (!font_failed_) Engine::Current().console().Error(fmt::format(ui_text::kLabelWithoutFont, e.what()));
    font_failed_ = true;
    labels_.clear();
    return draws_;
  }
  while (texts_.size() < labels_.size()) texts_.push_back(std::make_unique<Text>());
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const Label& label = labels_[i];
    Text& text = *texts_[i];
    text.text = label.text;
    text.fontSize = label.fontSize;
    text.color = label.color;
    text.alignment = TextAnchor::kUpperLeft;
    text.verticalOverflow = VerticalWrapMode::kOverflow;
    const UiRect rect{{0, 0}, {label.rect.z, label.rect.w}};
    // Flips y from the top to the bottom: on a screen 600 high, a label at y 10 and 20 high has
    // its lower edge at 570.
    const glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(label.rect.x, screen.y - label.rect.y - label.rect.w, 0));
    if (text.Build(rect, 1, {model, nullptr, false})) draws_.push_back({&text, model, rect});
  }
  RebuildStale(draws_, false);
  labels_.clear();
  return draws_;
}

}  // namespace engine

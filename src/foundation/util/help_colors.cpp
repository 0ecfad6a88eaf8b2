#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "foundation/framework/color_utils.h"
#include "foundation/util/help.h"

namespace Velnari::Help {
namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1};

/// The numbers of a colour text after its opening word, read with "." as
/// the decimal point; nullopt when a piece is no number.
std::optional<std::vector<float>> Numbers(std::string text, std::string_view opening) {
  for (std::size_t at; (at = text.find(opening)) != std::string::npos;) text.erase(at, opening.size());
  for (std::size_t at; (at = text.find(')')) != std::string::npos;) text.erase(at, 1);
  std::vector<float> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
    numbers.push_back(value);
    if (comma == std::string::npos) return numbers;
    start = comma + 1;
  }
}

}  // namespace

std::string ColorToRGBAText(const glm::vec4& color) {
  return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", color.r, color.g, color.b, color.a);
}

glm::vec4 StringTOColol(const std::string& text) {
  if (text.empty()) return kWhite;
  const auto numbers = Numbers(text, "RGBA(");
  if (!numbers || numbers->size() < 4) return kWhite;
  return {(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

glm::vec4 HSB2RGB(const std::string& text) {
  if (text.empty()) return kWhite;
  const auto numbers = Numbers(text, "HSB(");
  if (!numbers || numbers->size() < 3) return kWhite;
  const auto rgb = DIradi::ColorUtils::HSB2RGB((*numbers)[0], (*numbers)[1], (*numbers)[2]);
  if (!rgb) return kWhite;
  return {(*rgb)[0], (*rgb)[1], (*rgb)[2], 1};
}

}  // namespace Velnari::Help

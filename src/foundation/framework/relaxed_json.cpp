#include "foundation/framework/relaxed_json.h"

#include <fmt/format.h>

#include "foundation/framework/json.h"

namespace Velnari::DIradi {
namespace {

constexpr const char* kTooDeep = "JSON text nested deeper than {} levels";
constexpr const char* kNulByte = "JSON text holds a NUL byte at offset {}";

/// Letters, digits, "_", "$" and every byte of a multi-byte character may
/// stand in an unquoted key.
bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '$' ||
         b >= 0x80;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Appends the strict form of the text to `out`, one string, comment, word
/// or other character at a time.
class Quoter {
 public:
  Quoter(std::string_view text, std::string& out) : text_(text), out_(out) {}

  void Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        CopyDoubleQuoted();
      } else if (c == '\'') {
        ConvertSingleQuoted();
      } else if (c == '/' && at_ + 1 < text_.size() && (text_[at_ + 1] == '/' || text_[at_ + 1] == '*')) {
        CopyComment();
      } else if (IsWordByte(c)) {
        Word();
      } else {
        if (c == '{' || c == '[') {
          if (++depth_ > kMaxJsonDepth) throw JsonError(fmt::format(kTooDeep, kMaxJsonDepth));
        } else if ((c == '}' || c == ']') && depth_ > 0) {
          --depth_;
        }
        out_ += c;
        ++at_;
      }
    }
  }

 private:
  void CopyDoubleQuoted() {
    const std::size_t start = at_++;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    at_ = std::min(at_ + 1, text_.size());
    out_.append(text_.substr(start, at_ - start));
  }

  void ConvertSingleQuoted() {
    out_ += '"';
    ++at_;
    while (at_ < text_.size() && text_[at_] != '\'') {
      const char c = text_[at_];
      if (c == '\\' && at_ + 1 < text_.size()) {
        if (text_[at_ + 1] == '\'') {
          out_ += '\'';
        } else {
          out_ += c;
          out_ += text_[at_ + 1];
        }
        at_ += 2;
        continue;
      }
      if (c == '"') out_ += '\\';
      out_ += c;
      ++at_;
    }
    if (at_ < text_.size()) {  // an unclosed string stays unclosed for the reader to refuse
      out_ += '"';
      ++at_;
    }
  }

  void CopyComment() {
    const std::size_t start = at_;
    const bool line = text_[at_ + 1] == '/';
    const std::size_t end = line ? text_.find('\n', at_ + 2) : text_.find("*/", at_ + 2);
    at_ = end == std::string_view::npos ? text_.size() : end + (line ? 0 : 2);
    out_.append(text_.substr(start, at_ - start));
  }

  void Word() {
    const std::size_t start = at_;
    while (at_ < text_.size() && IsWordByte(text_[at_])) ++at_;
    std::size_t next = at_;
    while (next < text_.size() && IsSpace(text_[next])) ++next;
    const std::string_view word = text_.substr(start, at_ - start);
    if (next < text_.size() && text_[next] == ':') {
      out_ += '"';
      out_.append(word);
      out_ += '"';
    } else {
      out_.append(word);
    }
  }

  std::string_view text_;
  std::string& out_;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

std::string QuoteRelaxedJson(std::string_view text) {
  // The reader would take a NUL for the end of the text and read only what
  // comes before it; JSON never holds one, so the whole text is refused.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw JsonError(fmt::format(kNulByte, nul));
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  Quoter(text, out).Run();
  return out;
}

}  // namespace Velnari::DIradi

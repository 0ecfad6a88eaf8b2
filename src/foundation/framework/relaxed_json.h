#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Velnari::DIradi {

/// The deepest nesting of arrays and objects that JSON text may have. The
/// reader itself would take more, but writing, copying and comparing a tree
/// recurse, so deeper hostile text is refused before it becomes a tree.
inline constexpr std::size_t kMaxJsonDepth = 512;

/// Turns relaxed JSON into strict JSON for the reader: single-quoted strings
/// become double-quoted ones and unquoted keys ({type: 1}) are quoted. Words
/// in value position, comments and everything inside double-quoted strings
/// are left alone, so strict JSON comes back unchanged and what is still
/// wrong is left for the reader to refuse. Throws JsonError for nesting
/// deeper than kMaxJsonDepth and for a NUL byte anywhere (the reader would
/// stop there and read only what came before). One pass, no recursion.
std::string QuoteRelaxedJson(std::string_view text);

}  // namespace Velnari::DIradi

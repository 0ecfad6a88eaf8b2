// Feeds arbitrary bytes to the JSON facade; see json_check.h for what must hold.

#include <cstdio>
#include <cstdlib>

#include "fuzz/json_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      velnari_fuzz::JsonCheckFailure(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}

#include "host_function_list.h"

#include <algorithm>
#include <iterator>

#include "velnari/velnari.h"

namespace velnari_host {
namespace {

#define VELNARI_HOST_ENTRY(kind, name, ...) {#kind, #name},
constexpr HostFunction kHostFunctions[] = {VELNARI_HOST_FUNCTIONS(VELNARI_HOST_ENTRY)};
#undef VELNARI_HOST_ENTRY

}  // namespace

int HostFunction::parameters() const {
  if (kind == "V_SS") return 2;
  if (kind == "V_S" || kind == "V_I" || kind == "S_S") return 1;
  return 0;
}

bool HostFunction::query() const { return kind[0] == 'S' || kind == "I_V" || kind == "V_PI"; }

const HostFunction* FindHostFunction(std::string_view name) {
  const auto found = std::find_if(std::begin(kHostFunctions), std::end(kHostFunctions),
                                  [&](const HostFunction& f) { return f.name == name; });
  return found == std::end(kHostFunctions) ? nullptr : found;
}

}  // namespace velnari_host

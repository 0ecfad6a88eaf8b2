#include "foundation/host/home_native.h"
#include "foundation/util/help.h"

namespace Velnari::Help {

std::string GetBodyABSaveFolder(const std::string& /*currentAbName*/) {
  return HomeNative::_getCurrentFeatureSaveBundleFolder().value_or("") + "/";
}

}  // namespace Velnari::Help

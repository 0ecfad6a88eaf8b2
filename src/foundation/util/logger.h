#pragma once

#include "foundation/framework/mono_singleton.h"

namespace Velnari::Utils {

/// A component singleton with no behaviour of its own; scenes may carry it.
class Logger : public DIradi::MonoSingleton<Logger> {};

}  // namespace Velnari::Utils

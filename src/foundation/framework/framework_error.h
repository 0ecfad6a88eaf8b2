#pragma once

#include <stdexcept>

namespace Velnari::DIradi {

/// A failure the framework raises on purpose: a missing helper, an invalid
/// argument, or a `Log.Fatal` line. Its text is the one the caller sees.
class FrameworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Velnari::DIradi

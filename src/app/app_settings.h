#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace Velnari {

/// The settings text could not be used; the text says why.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads `velnari_start`'s settings: the folders and the screen size are
/// required; the persistent folder is made when missing.
engine::EngineSettings ReadSettings(const char* json);

}  // namespace Velnari

#pragma once

// OpenGL ES 3.0, for the renderer's own files only: no other part of the
// engine includes GL.
#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

namespace engine {

/// The GL context could not be made, or GL refused an operation.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Throws RenderError naming `what` when GL has recorded an error.
void CheckGl(const char* what);

}  // namespace engine

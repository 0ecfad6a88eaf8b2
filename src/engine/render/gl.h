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

/// Clears all of the bound framebuffer to black of this alpha, depth to the
/// far plane, whatever scissor and write masks were set.
inline void ClearWholeTarget(float alpha) {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, alpha);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine

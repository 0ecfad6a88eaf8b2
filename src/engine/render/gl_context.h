#pragma once

#include <memory>

namespace engine {

/// An OpenGL ES 3.0 context on EGL with no surface at all (Mesa's
/// surfaceless platform), so that drawing needs no display or GPU: the
/// renderer draws into framebuffers of its own. Current on the thread that
/// made it for as long as it lives.
class GlContext {
 public:
  /// Throws RenderError saying which step failed.
  static std::unique_ptr<GlContext> CreateSurfaceless();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();

 private:
  GlContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine

#include "engine/render/gl_context.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include "engine/render/gl.h"

namespace engine {
namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

/// Contexts alive on the display. The display is process-wide in EGL: it is
/// initialised for the first and terminated with the last, which ends the
/// driver's threads (llvmpipe keeps a rasteriser and a compute thread per
/// core) so that none outlives the engine into the process's exit.
std::mutex g_display_mutex;
int g_display_users = 0;
bool g_driver_pinned = false;

/// The shared objects loaded in the process now, by path.
std::set<std::string> LoadedObjects() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

/// Keeps the libraries that EGL loaded for its driver loaded for the rest of
/// the process, though the display is terminated. The next initialise would
/// load them again; and a leak checker at exit no longer sees what an
/// unloaded driver's globals pointed at, so it would report that as leaked.
void PinDriver(const std::set<std::string>& loaded_before) {
  for (const std::string& name : LoadedObjects())
    if (!loaded_before.contains(name)) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  g_driver_pinned = true;
}

[[noreturn]] void Fail(const char* step) {
  throw RenderError(fmt::format("no OpenGL ES 3.0 context: {} failed (EGL error 0x{:x})", step, eglGetError()));
}

}  // namespace

void CheckGl(const char* what) {
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) throw RenderError(fmt::format("{}: GL error 0x{:x}", what, error));
}

std::unique_ptr<GlContext> GlContext::CreateSurfaceless() {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(client, "EGL_MESA_platform_surfaceless"))
    throw RenderError("no OpenGL ES 3.0 context: EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) Fail("eglGetPlatformDisplay");
  std::unique_ptr<GlContext> made(new GlContext);
  {
    std::lock_guard lock(g_display_mutex);
    const std::set<std::string> loaded_before = g_driver_pinned ? std::set<std::string>() : LoadedObjects();
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) Fail("eglInitialize");
    if (!g_driver_pinned) PinDriver(loaded_before);
    ++g_display_users;
    made->display_ = display;  // from here on, the destructor gives the display up again
  }
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!HasExtension(extensions, "EGL_KHR_surfaceless_context"))
    throw RenderError("no OpenGL ES 3.0 context: EGL_KHR_surfaceless_context is missing");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("eglBindAPI");

  EGLConfig config = EGL_NO_CONFIG_KHR;
  if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) Fail("eglChooseConfig");
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) Fail("eglCreateContext");
  made->context_ = context;
  made->MakeCurrent();
  return made;
}

void GlContext::MakeCurrent() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) Fail("eglMakeCurrent");
}

GlContext::~GlContext() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  eglReleaseThread();
  std::lock_guard lock(g_display_mutex);
  if (--g_display_users == 0) eglTerminate(display_);  // a later context initialises it again
}

}  // namespace engine

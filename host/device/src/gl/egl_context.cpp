#include "egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace host::device::gl {
namespace {

// The display is shared by every context of the process and stays initialized until the process
// ends: terminating it unloads the driver, which leaves allocations of its own behind each time.
const EglContext* current = nullptr;

EGLDisplay surfaceless_display() {
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!extensions || !get_platform_display) return EGL_NO_DISPLAY;
    return get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(std::string& why) {
    EGLDisplay display = surfaceless_display();
    if (display == EGL_NO_DISPLAY) {
        why = "no EGL surfaceless display (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        why = "eglInitialize failed";
        return nullptr;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    const std::string list = extensions ? extensions : "";
    // Without a window there is no config to choose: the context needs both of these.
    if (list.find("EGL_KHR_surfaceless_context") == std::string::npos ||
        list.find("EGL_KHR_no_config_context") == std::string::npos || !eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "the EGL display offers no surfaceless OpenGL ES context";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        why = "no OpenGL ES 3.0 context";
        return nullptr;
    }
    std::unique_ptr<EglContext> made(new EglContext(display, context));
    made->make_current();
    return made;
}

EglContext::~EglContext() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    current = nullptr;
    eglDestroyContext(display_, context_);
}

void EglContext::make_current() {
    if (current == this) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    current = this;
}

}  // namespace host::device::gl

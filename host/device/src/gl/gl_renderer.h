#pragma once
#include <memory>
#include <string>

#include "../renderer.h"

namespace host::device::gl {

// The OpenGL ES renderer on a headless EGL context; null with the reason when there is none.
std::unique_ptr<Renderer> make_gl_renderer(std::string& why);

}  // namespace host::device::gl

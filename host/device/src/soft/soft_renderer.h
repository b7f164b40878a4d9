#pragma once
#include <memory>

#include "../renderer.h"

namespace host::device::soft {

// The software renderer: surfaces' pixels in memory are the only copy.
std::unique_ptr<Renderer> make_soft_renderer();

}  // namespace host::device::soft

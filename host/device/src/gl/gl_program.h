#pragma once
// The one shader program of the OpenGL device: pre-transformed vertices and the stage-0 combiner.
#include <GLES3/gl3.h>

#include <string>

namespace host::device::gl {

struct Program {
    GLuint id = 0;
    GLint screen = -1;        // vec2: the target's size in pixels
    GLint color_op = -1;      // ivec3: op, arg1, arg2 (the device's numbers)
    GLint alpha_op = -1;      // ivec3
    GLint has_texture = -1;   // int
    GLint opaque = -1;        // int: the texture's alpha reads as 1
    GLint bounds = -1;        // vec4: a rectangle the texture coordinates are clamped to (zero: none)
    GLint sampler = -1;
};

// Attribute places: position (vec2, pixels), colour (4 normalized bytes), texture coordinates.
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kColorAttribute = 1;
inline constexpr GLuint kTexcoordAttribute = 2;

// false with the compiler's log in why.
bool build_program(Program& program, std::string& why);

}  // namespace host::device::gl

#include "gl_program.h"

#include <vector>

#include "interfaces/render_device.h"

namespace host::device::gl {
namespace {

// Pixel centres lie on integer coordinates; the window's lie on halves, hence + 0.5. The shift of
// 1/256 pixel up and left makes an edge that runs exactly through pixel centres keep them on its
// left and top sides and drop them on its right and bottom ones, whatever the driver's own rule.
// Rows are not flipped: row 0 is the first row in memory, as the device's surfaces are.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texcoord;
uniform vec2 screen;
out vec4 v_color;
out vec2 v_texcoord;
void main() {
    vec2 window = position + vec2(0.5 - 1.0 / 256.0);
    gl_Position = vec4(window * 2.0 / screen - 1.0, 0.0, 1.0);
    v_color = color;
    v_texcoord = texcoord;
}
)";

// Channels stay in memory order (blue, green, red, alpha in .rgba) from upload to read back, so
// nothing is swizzled. Op and argument numbers are the device's.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_texcoord;
uniform ivec3 color_op;
uniform ivec3 alpha_op;
uniform int has_texture;
uniform int opaque;
uniform vec4 bounds;  // texture coordinates kept inside (left, top, right, bottom); all 0: none
uniform sampler2D sampler;
out vec4 fragment;
const int kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3, kModulate = 4;
const int kTexture = 3;
vec4 argument(int which, vec4 texel) { return which == kTexture ? texel : v_color; }
vec4 combine(ivec3 op, vec4 texel) {
    if (op.x == kSelectArg1) return argument(op.y, texel);
    if (op.x == kSelectArg2) return argument(op.z, texel);
    if (op.x == kModulate) return argument(op.y, texel) * argument(op.z, texel);
    return v_color;
}
void main() {
    vec2 at = bounds == vec4(0.0) ? v_texcoord : clamp(v_texcoord, bounds.xy, bounds.zw);
    vec4 texel = has_texture != 0 ? texture(sampler, at) : vec4(1.0);
    if (opaque != 0) texel.a = 1.0;
    fragment = vec4(combine(color_op, texel).rgb, combine(alpha_op, texel).a);
}
)";

static_assert(dx::kTopDisable == 1 && dx::kTopSelectArg1 == 2 && dx::kTopSelectArg2 == 3 && dx::kTopModulate == 4);
static_assert(dx::kTaTexture == 3);

GLuint compile(GLenum type, const char* source, std::string& why) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    std::vector<char> log(4096);
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    why = std::string("shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool build_program(Program& program, std::string& why) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, why);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, why);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        why = "the shader program does not link";
        glDeleteProgram(id);
        return false;
    }
    program.id = id;
    program.screen = glGetUniformLocation(id, "screen");
    program.color_op = glGetUniformLocation(id, "color_op");
    program.alpha_op = glGetUniformLocation(id, "alpha_op");
    program.has_texture = glGetUniformLocation(id, "has_texture");
    program.opaque = glGetUniformLocation(id, "opaque");
    program.bounds = glGetUniformLocation(id, "bounds");
    program.sampler = glGetUniformLocation(id, "sampler");
    return true;
}

}  // namespace host::device::gl

/*
 * Draws the device's surfaces with OpenGL ES on a headless EGL context. Each colour surface gets
 * an RGBA8 texture and a framebuffer holding its bytes in memory order; depth surfaces get
 * nothing. attach seeds the texture from memory, download reads the framebuffer back into memory,
 * and upload pushes memory into the texture. fill clears scissored rectangles, while draw and
 * stretch both go through draw_within, which converts vertices, sets the one program's uniforms
 * and texture state, and draws from a single streamed buffer. Every entry makes the context
 * current first, and the program, vertex array and buffer bound in the constructor are relied on
 * afterwards.
 */
#include "gl_renderer.h"

#include <GLES3/gl3.h>

#include "egl_context.h"
#include "gl_program.h"

namespace host::device::gl {
namespace {

// A colour surface as an RGBA8 texture holding the surface's bytes in memory order, with a
// framebuffer to draw into it and read it back.
class GlSurface final : public RendererData {
public:
    // Zero when not made; release deletes only nonzero names and sets both back to zero.
    GLuint texture = 0;
    GLuint framebuffer = 0;
};

// Null for a depth surface or one whose attach failed, and every entry point below then returns
// early.
GlSurface* data_of(SurfaceObject& s) { return static_cast<GlSurface*>(s.renderer_data()); }

// The vertex as the shader takes it.
struct GlVertex {
    float x, y;
    uint32_t color;  // bytes blue, green, red, alpha: the memory order of every surface
    float u, v;
};

// Any value outside the four handled reads as GL_ONE.
GLenum blend_factor(dx::Blend b) {
    switch (b) {
    case dx::kBlendZero: return GL_ZERO;
    case dx::kBlendOne: return GL_ONE;
    case dx::kBlendSrcAlpha: return GL_SRC_ALPHA;
    case dx::kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Only kFilterLinear filters linearly and only kAddressClamp clamps; every other value samples
// nearest or repeats.
GLint filter_of(dx::TextureFilter f) { return f == dx::kFilterLinear ? GL_LINEAR : GL_NEAREST; }
GLint wrap_of(dx::TextureAddress a) { return a == dx::kAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

class GlRenderer final : public Renderer {
public:
    // Runs with the context current, since EglContext::create leaves it so. The layout follows
    // GlVertex at 20 bytes a vertex: position at 0, the colour as four normalized bytes at 8, and
    // the texture coordinates at 12.
    GlRenderer(std::unique_ptr<EglContext> context, const Program& program)
        : context_(std::move(context)), program_(program) {
        glGenBuffers(1, &buffer_);
        glGenVertexArrays(1, &vertex_array_);
        glBindVertexArray(vertex_array_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(kPositionAttribute);
        glEnableVertexAttribArray(kColorAttribute);
        glEnableVertexAttribArray(kTexcoordAttribute);
        glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), nullptr);
        glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                              reinterpret_cast<void*>(offsetof(GlVertex, color)));
        glVertexAttribPointer(kTexcoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                              reinterpret_cast<void*>(offsetof(GlVertex, u)));
        glUseProgram(program_.id);
        // draw_within binds textures without changing the active unit, so they land on unit 0, the
        // one the sampler reads.
        glUniform1i(program_.sampler, 0);
        // RGBA8 rows are a multiple of 4 bytes, so this alignment leaves no padding between rows
        // in either direction.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);  // the device culls before drawing
        glDisable(GL_DITHER);
    }

    // The context must be current for these deletes. context_ is the first member declared, so it
    // is destroyed last, after this body.
    ~GlRenderer() override {
        context_->make_current();
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vertex_array_);
        glDeleteProgram(program_.id);
    }

    bool attach(SurfaceObject& s) override {
        if (s.is_depth()) return true;  // no depth test: depth lives in memory only
        context_->make_current();
        // Drains errors left by earlier calls so the check below sees only those of this attach.
        while (glGetError() != GL_NO_ERROR) {
        }
        auto data = std::make_unique<GlSurface>();
        glGenTextures(1, &data->texture);
        glBindTexture(GL_TEXTURE_2D, data->texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GLsizei(s.width()), GLsizei(s.height()));
        // pixels() first writes any pending fill, so the texture starts as an exact copy of
        // memory.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width(), s.height(), GL_RGBA, GL_UNSIGNED_BYTE, s.pixels());
        glGenFramebuffers(1, &data->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, data->texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // On failure the surface keeps no data, and later calls on it return early.
        if (glGetError() != GL_NO_ERROR || !complete) {
            release(*data);
            return false;
        }
        // From here the surface holds the data, and detach deletes it.
        s.set_renderer_data(data.release());
        return true;
    }

    void detach(SurfaceObject& s) override {
        GlSurface* data = data_of(s);
        if (!data) return;
        context_->make_current();
        release(*data);
        delete data;
        s.set_renderer_data(nullptr);
    }

    void download(SurfaceObject& s) override {
        GlSurface* data = data_of(s);
        if (!data) return;
        context_->make_current();
        glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
        // s.pixels() writes any pending fill first, and the read then overwrites all of it. Rows
        // are not flipped, so framebuffer row 0 lands in memory row 0.
        glReadPixels(0, 0, s.width(), s.height(), GL_RGBA, GL_UNSIGNED_BYTE, s.pixels());
    }

    void upload(SurfaceObject& s) override {
        GlSurface* data = data_of(s);
        if (!data) return;
        context_->make_current();
        glBindTexture(GL_TEXTURE_2D, data->texture);
        // The whole surface is sent, whichever rows the lock changed.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width(), s.height(), GL_RGBA, GL_UNSIGNED_BYTE, s.pixels());
    }

    void fill(SurfaceObject& target, const std::vector<dx::Rect>& rects, uint32_t argb) override {
        GlSurface* data = data_of(target);
        if (!data) return;
        context_->make_current();
        glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
        // Memory order: blue lands in the texture's first channel.
        glClearColor(float(argb & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float((argb >> 16) & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        // Each clear reaches one rectangle only. The test is switched off again afterwards so
        // draws are not clipped, and an empty list clears nothing.
        glEnable(GL_SCISSOR_TEST);
        for (const dx::Rect& r : rects) {
            glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void draw(const DrawState& state, const dx::TransformedVertex* v, size_t triangles) override {
        // Null bounds set the uniform to zero, so texture coordinates are sampled as given.
        draw_within(state, v, triangles, nullptr);
    }

    // A quad over the destination rectangle sampling the source rectangle; LINEAR weighs texels of
    // the source rectangle only, as if it were a texture of its own.
    void stretch(SurfaceObject& source, const dx::Rect& from, SurfaceObject& dest, const dx::Rect& to,
                 dx::TextureFilter filter) override {
        GlSurface* src = data_of(source);
        if (!src || !data_of(dest)) return;
        DrawState state;
        state.target = &dest;
        state.texture = &source;
        // Colour and alpha both select the texel, so the quad copies the source as it is, with
        // clamped addressing.
        state.color_op = state.alpha_op = dx::kTopSelectArg1;
        state.color_arg1 = state.alpha_arg1 = dx::kTaTexture;
        state.address_u = state.address_v = dx::kAddressClamp;
        state.mag_filter = state.min_filter = filter;
        const float sw = float(source.width()), sh = float(source.height());
        // For example, rectangle 0..64 by 0..32 of a 128 × 64 source gives u and v from 0 to 0.5.
        const float u0 = float(from.left) / sw, u1 = float(from.right) / sw;
        const float v0 = float(from.top) / sh, v1 = float(from.bottom) / sh;
        // The half pixel cancels the vertex shader's + 0.5, leaving the quad's edges on the
        // rectangle's pixel edges.
        const float x0 = float(to.left) - 0.5f, x1 = float(to.right) - 0.5f;
        const float y0 = float(to.top) - 0.5f, y1 = float(to.bottom) - 0.5f;
        const uint32_t white = 0xFFFFFFFFu;
        // Two triangles that share the diagonal from (x1, y0) to (x0, y1).
        const dx::TransformedVertex quad[6] = {{x0, y0, 0, 1, white, u0, v0}, {x1, y0, 0, 1, white, u1, v0},
                                               {x0, y1, 0, 1, white, u0, v1}, {x1, y0, 0, 1, white, u1, v0},
                                               {x1, y1, 0, 1, white, u1, v1}, {x0, y1, 0, 1, white, u0, v1}};
        // Half a texel in from the rectangle's edges: the outermost texel centres.
        const float bounds[4] = {u0 + 0.5f / sw, v0 + 0.5f / sh, u1 - 0.5f / sw, v1 - 0.5f / sh};
        // With the example above, u stays within 0.0039..0.4961, so linear filtering never reaches
        // texel 64 outside the rectangle.
        draw_within(state, quad, 2, bounds);
    }

private:
    // Reads triangles × 3 vertices from v and copies only position, diffuse colour and texture
    // coordinates. vertices_ keeps its capacity from draw to draw.
    void draw_within(const DrawState& state, const dx::TransformedVertex* v, size_t triangles, const float* bounds) {
        GlSurface* target = data_of(*state.target);
        if (!target) return;
        context_->make_current();
        vertices_.resize(triangles * 3);
        for (size_t i = 0; i < vertices_.size(); ++i) vertices_[i] = {v[i].x, v[i].y, v[i].diffuse, v[i].u, v[i].v};
        // A texture with no renderer data draws as untextured: has_texture 0 makes the shader's
        // texel white.
        GlSurface* texture = state.texture ? data_of(*state.texture) : nullptr;
        bind_target(*state.target, *target);
        glUniform3i(program_.color_op, GLint(state.color_op), GLint(state.color_arg1), GLint(state.color_arg2));
        glUniform3i(program_.alpha_op, GLint(state.alpha_op), GLint(state.alpha_arg1), GLint(state.alpha_arg2));
        glUniform1i(program_.has_texture, texture ? 1 : 0);
        if (bounds)
            glUniform4f(program_.bounds, bounds[0], bounds[1], bounds[2], bounds[3]);
        else
            glUniform4f(program_.bounds, 0, 0, 0, 0);
        // X8R8G8B8 leaves its alpha byte unused, so the shader reads that alpha as 1.
        glUniform1i(program_.opaque,
                    state.texture && state.texture->desc().format == dx::kFormatX8R8G8B8 ? 1 : 0);
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture->texture);
            // Filter and wrap live on the texture object, so they are set on every draw that
            // samples it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_of(state.mag_filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_of(state.min_filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_of(state.address_u));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_of(state.address_v));
        }
        if (state.blend) {
            glEnable(GL_BLEND);
            glBlendFunc(blend_factor(state.src_blend), blend_factor(state.dest_blend));
        } else {
            glDisable(GL_BLEND);
        }
        // The storage is replaced on every draw. The vertex array set up in the constructor
        // already points into this buffer.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    }

    void bind_target(SurfaceObject& s, GlSurface& data) {
        glBindFramebuffer(GL_FRAMEBUFFER, data.framebuffer);
        glViewport(0, 0, s.width(), s.height());
        // The shader divides by this size, so x from 0 to width maps to clip space −1 to 1 over
        // the viewport.
        glUniform2f(program_.screen, float(s.width()), float(s.height()));
    }

    static void release(GlSurface& data) {
        if (data.framebuffer) glDeleteFramebuffers(1, &data.framebuffer);
        if (data.texture) glDeleteTextures(1, &data.texture);
        data.framebuffer = data.texture = 0;
    }

    std::unique_ptr<EglContext> context_;
    Program program_;
    GLuint buffer_ = 0, vertex_array_ = 0;
    std::vector<GlVertex> vertices_;
};

}  // namespace

// why receives the reason from whichever step fails. The program is built while the new context is
// current, which create leaves it.
std::unique_ptr<Renderer> make_gl_renderer(std::string& why) {
    std::unique_ptr<EglContext> context = EglContext::create(why);
    if (!context) return nullptr;
    Program program;
    if (!build_program(program, why)) return nullptr;
    return std::make_unique<GlRenderer>(std::move(context), program);
}

}  // namespace host::device::gl

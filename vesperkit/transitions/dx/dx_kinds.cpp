// The three device transitions: a cross-fade for most numbers, the turning and zooming scene of
// 20-23, and the push of 43 and 44.
#include <new>

#include "vesperkit/render/dx/quad.h"
#include "vesperkit/transitions/dx/dx_transition_type.h"
#include "vesperkit/transitions/dx/quad_geometry.h"

using vesperkit::render::pack_diffuse;

namespace vesperkit::transitions {
namespace {

// All-channel colour for the quads that show a scene unchanged.
constexpr uint32_t kWhite = 0xFFFFFFFF;

class CDXTransitionCrossFade final : public CDXTransitionType {
public:
    bool Draw(IDirect3DTexture9* new_scene, IDirect3DTexture9* old_scene, CDXDrawContext& c, float rate) override {
        const float w = float(width_), h = float(height_);
        // The old scene is drawn opaque over the whole screen through b_. Then the new scene goes
        // over it through a_, whose colour carries cross_fade_alpha(rate) as the first
        // pack_diffuse argument. The && chain stops at the first failed step and reports false.
        return write_rect(b_, 0, 0, w, h, kWhite) &&
               write_rect(a_, 0, 0, w, h, pack_diffuse(cross_fade_alpha(rate), 255, 255, 255)) &&
               draw_opaque(c, b_, old_scene, Filter::kPoint) && draw_faded(c, a_, new_scene);
    }
};

class CDXTransitionRotateZ final : public CDXTransitionType {
public:
    CDXTransitionRotateZ(bool in, bool reverse) : in_(in), reverse_(reverse) {}
    bool Draw(IDirect3DTexture9* new_scene, IDirect3DTexture9* old_scene, CDXDrawContext& c, float rate) override {
        const QuadCorners q = rotate_z_corners(width_, height_, rate, in_, reverse_);
        const float corners[4][2] = {{q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y}};
        // a_ covers the whole screen for the scene underneath. b_ takes the four corners
        // rotate_z_corners computes for this rate, direction and turn sense.
        if (!write_rect(a_, 0, 0, float(width_), float(height_), kWhite) || !write(b_, corners, kWhite)) return false;
        // Out: the old scene turns away over the new; in: the new scene turns in over the old.
        IDirect3DTexture9* under = in_ ? old_scene : new_scene;
        IDirect3DTexture9* turning = in_ ? new_scene : old_scene;
        // The full-screen quad maps texels one to one, so point filtering suffices. The turned
        // quad is resampled, so it uses linear filtering.
        return draw_opaque(c, a_, under, Filter::kPoint) && draw_opaque(c, b_, turning, Filter::kLinear);
    }

private:
    bool in_, reverse_;
};

class CDXTransitionStretchLR final : public CDXTransitionType {
public:
    explicit CDXTransitionStretchLR(bool from_right) : from_right_(from_right) {}
    bool Draw(IDirect3DTexture9* new_scene, IDirect3DTexture9* old_scene, CDXDrawContext& c, float rate) override {
        // stretch_edge gives the column where the two scenes meet. a_ covers the screen left of it
        // and b_ the rest.
        const float edge = float(stretch_edge(width_, rate, from_right_));
        const float w = float(width_), h = float(height_);
        if (!write_rect(a_, 0, 0, edge, h, kWhite) || !write_rect(b_, edge, 0, w, h, kWhite)) return false;
        // From the right, the new scene fills the right part and the old scene the left; otherwise
        // the sides swap.
        IDirect3DTexture9* right = from_right_ ? new_scene : old_scene;
        IDirect3DTexture9* left = from_right_ ? old_scene : new_scene;
        return draw_opaque(c, b_, right, Filter::kLinear) && draw_opaque(c, a_, left, Filter::kLinear);
    }

private:
    bool from_right_;
};

}  // namespace

// Only 20-23 and 43-44 get their own kinds. Every other number in 1-52 falls back to the
// cross-fade, for example 5, while 0 or 53 give null. With new (std::nothrow), null also comes
// back when memory runs out.
CDXTransitionType* create_dx_transition(int number) {
    switch (number) {
    case 20: return new (std::nothrow) CDXTransitionRotateZ(false, false);
    case 21: return new (std::nothrow) CDXTransitionRotateZ(true, false);
    case 22: return new (std::nothrow) CDXTransitionRotateZ(false, true);
    case 23: return new (std::nothrow) CDXTransitionRotateZ(true, true);
    case 43: return new (std::nothrow) CDXTransitionStretchLR(false);
    case 44: return new (std::nothrow) CDXTransitionStretchLR(true);
    default: break;
    }
    if (number < 1 || number > 52) return nullptr;
    return new (std::nothrow) CDXTransitionCrossFade;
}

}  // namespace vesperkit::transitions

/*
 * Declares the software transition kinds. Each is a FrameTransition that paints one frame in draw
 * from the opened destination, new and old scenes at the rate the script passed. Kinds that keep
 * state sized at Begin (noise and work surfaces, offset tables, dissolve tables, pixel targets,
 * spans or fragments) override Begin, some also End, and all but the noise kind override limit, so
 * no frame reaches past what Begin built. Variants differ only by constructor flags; the small
 * subclasses at the end fix those flags.
 */
#pragma once
// Every software transition kind. Numbers map onto them in transition_table.cpp.
#include <cstdint>
#include <utility>
#include <vector>

#include "vesperkit/transitions/detail/span_filler.h"
#include "vesperkit/transitions/detail/surface_ref.h"
#include "vesperkit/transitions/detail/transition_type.h"

namespace vk_tr = vesperkit::transitions;

// ---- mixing the two scenes colour by colour ----

class CTransitionCrossFade : public vk_tr::FrameTransition {
public:
    using FrameTransition::FrameTransition;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
};

class CTransitionZoomInCrossFade : public vk_tr::FrameTransition {
public:
    using FrameTransition::FrameTransition;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
};

// A gradient band of 254 pixels moving across the screen, the new scene behind it.
enum class BandDirection { kLeftToRight, kRightToLeft, kTopToBottom, kBottomToTop };
// One class serves all four band directions. The LR, RL, TB and BT subclasses below each fix one
// BandDirection.
class CTransitionCrossFadeBand : public vk_tr::FrameTransition {
public:
    CTransitionCrossFadeBand(CTransitionToolkit* toolkit, ISurfaceFactory* factory, BandDirection direction)
        : FrameTransition(toolkit, factory), direction_(direction) {}

protected:
    void draw(const vk_tr::Frame& f, float rate) override;

private:
    // Fixed at construction; the same object draws the same direction every frame.
    BandDirection direction_;
};

class CTransitionCrossFadeMosaic : public vk_tr::FrameTransition {
public:
    using FrameTransition::FrameTransition;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
};

// A noise layer that rises to full opacity halfway, grey (35) or sepia (37).
class CTransitionCrossFadeNoize : public vk_tr::FrameTransition {
public:
    // random_ is a reference, so the generator is borrowed and must outlive the transition. The
    // grey kind is this class built with sepia false; the sepia kind is the subclass below that
    // passes true.
    CTransitionCrossFadeNoize(CTransitionToolkit* toolkit, ISurfaceFactory* factory, vesperkit::util::RuntimeRandom& random,
                              bool sepia)
        : FrameTransition(toolkit, factory), random_(random), sepia_(sepia) {}
    // The noise surface is tied to one Begin/End pair, unlike the stateless FrameTransition
    // defaults.
    bool Begin(int width, int height) override;
    bool End() override;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;

private:
    vesperkit::util::RuntimeRandom& random_;
    bool sepia_;
    // Holds one reference to the noise layer. SurfaceRef releases it when reset, when replaced by
    // a move, or when the transition is destroyed, so a transition dropped without End leaks
    // nothing.
    vk_tr::SurfaceRef noise_;
};

class CTransitionCrossFadeUneune : public vk_tr::FrameTransition {
public:
    using FrameTransition::FrameTransition;
    bool Begin(int width, int height) override;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
    // The offset tables are sized at Begin. Cutting the frame to width_ x height_ keeps every
    // column and row index inside them when the surfaces are larger than the size Begin was given.
    void limit(vk_tr::Frame& f) const override { vk_tr::limit_frame(f, width_, height_); }

private:
    std::vector<int64_t> column_offsets_, row_offsets_;
    // Zero until Begin runs, which limits the frame to nothing.
    int width_ = 0, height_ = 0;
};

class CTransitionCrossFadeUneuneY : public vk_tr::FrameTransition {
public:
    using FrameTransition::FrameTransition;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
};

// ---- blurs ----

// Blurs drawn through work surfaces of the screen's size.
enum class BlurKind {
    kCrossFade,  // 51: the mixed scenes blurred both ways, strongest halfway
    kLine,       // 40: horizontally
    kColumn,     // 41: vertically
    kFadeOut,    // 50: the old scene blurs away while the new one fades in
};
// The four BlurKind values share this class. The four subclasses further down each fix one kind.
class CTransitionBlur : public vk_tr::FrameTransition {
public:
    CTransitionBlur(CTransitionToolkit* toolkit, ISurfaceFactory* factory, BlurKind kind)
        : FrameTransition(toolkit, factory), kind_(kind) {}
    bool Begin(int width, int height) override;
    bool End() override;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
    // The frame is cut to the size the work surfaces were made at, so per-pixel reads and writes
    // stay inside first_ and second_.
    void limit(vk_tr::Frame& f) const override { vk_tr::limit_frame(f, width_, height_); }

private:
    BlurKind kind_;
    // Work surfaces of the Begin size, each held by one reference that SurfaceRef releases.
    vk_tr::SurfaceRef first_, second_;
    int width_ = 0, height_ = 0;
};

// ---- blinds and blocks ----

class CTransitionBlind : public vk_tr::FrameTransition {
public:
    // columns_ and rows_ pick the blind direction. BlindTB passes only rows, BlindLR only columns,
    // and BlindTBLR both.
    CTransitionBlind(CTransitionToolkit* toolkit, ISurfaceFactory* factory, bool columns, bool rows)
        : FrameTransition(toolkit, factory), columns_(columns), rows_(rows) {}

protected:
    void draw(const vk_tr::Frame& f, float rate) override;

private:
    bool columns_, rows_;
};

class CTransitionBlockDissolve : public vk_tr::FrameTransition {
public:
    CTransitionBlockDissolve(CTransitionToolkit* toolkit, ISurfaceFactory* factory,
                             vesperkit::util::RuntimeRandom& random)
        : FrameTransition(toolkit, factory), random_(random) {}
    // The random table is filled here, so every Update between Begin and End reuses the same
    // dissolve order.
    bool Begin(int width, int height) override;
    bool End() override;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
    // The frame is cut to columns_ x rows_ as Begin set them. Before Begin both are 0 and nothing
    // is drawn.
    void limit(vk_tr::Frame& f) const override { vk_tr::limit_frame(f, columns_, rows_); }

private:
    vesperkit::util::RuntimeRandom& random_;
    // One byte per entry, filled from random_ at Begin.
    std::vector<uint8_t> table_;
    int columns_ = 0, rows_ = 0;
};

// ---- geometric ----

// Rotation about the screen centre with zoom: out (20, 22) turns the old scene away, in (21, 23)
// brings the new one.
class CTransitionRotate : public vk_tr::FrameTransition {
public:
    // RotateOut and RotateIn below fix in_. reverse_ stays a constructor argument, so each of
    // those subclasses serves two numbers.
    CTransitionRotate(CTransitionToolkit* toolkit, ISurfaceFactory* factory, bool in, bool reverse)
        : FrameTransition(toolkit, factory), in_(in), reverse_(reverse) {}

protected:
    void draw(const vk_tr::Frame& f, float rate) override;

private:
    bool in_, reverse_;
};

// A card flip about the vertical (25, 26) or horizontal (28, 29) axis.
class CTransitionCardFlip : public vk_tr::FrameTransition {
public:
    // RotateY passes vertical_axis true and RotateX false. forward stays a constructor argument,
    // the remaining choice within each pair of numbers.
    CTransitionCardFlip(CTransitionToolkit* toolkit, ISurfaceFactory* factory, bool vertical_axis, bool forward)
        : FrameTransition(toolkit, factory), vertical_axis_(vertical_axis), forward_(forward) {}

protected:
    void draw(const vk_tr::Frame& f, float rate) override;

private:
    bool vertical_axis_, forward_;
};

class CTransitionStretchLR : public vk_tr::FrameTransition {
public:
    // from_right_ is fixed per object. The device version of this kind maps 43 to false and 44 to
    // true.
    CTransitionStretchLR(CTransitionToolkit* toolkit, ISurfaceFactory* factory, bool from_right)
        : FrameTransition(toolkit, factory), from_right_(from_right) {}

protected:
    void draw(const vk_tr::Frame& f, float rate) override;

private:
    bool from_right_;
};

class CTransitionTurnPage : public vk_tr::FrameTransition {
public:
    using FrameTransition::FrameTransition;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
};

// ---- pieces flying over the new scene ----

// Every old pixel moves toward a target chosen at Begin by (target - own position) * r^2, fading
// out: falling below the screen (49) or thrown outward from the centre (47).
class CTransitionPixelMove : public vk_tr::FrameTransition {
public:
    // PixelFall passes explosion false and PixelExplosion true. The targets for either are chosen
    // from random_ at Begin.
    CTransitionPixelMove(CTransitionToolkit* toolkit, ISurfaceFactory* factory,
                         vesperkit::util::RuntimeRandom& random, bool explosion)
        : FrameTransition(toolkit, factory), random_(random), explosion_(explosion) {}
    bool Begin(int width, int height) override;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
    // target_x_ and target_y_ hold width_ x height_ entries from Begin. Cutting the frame to that
    // size keeps the lookup y * width_ + x inside them.
    void limit(vk_tr::Frame& f) const override { vk_tr::limit_frame(f, width_, height_); }

private:
    vesperkit::util::RuntimeRandom& random_;
    bool explosion_;
    // A product table kept by this kind itself, separate from the shared one the toolkit's table()
    // returns.
    vk_tr::ProductTable own_table_;
    std::vector<int32_t> curve_;
    // Entry for pixel (x, y) is at y * width_ + x. Example: width_ 640, pixel (3, 2) is entry
    // 1283.
    std::vector<int32_t> target_x_, target_y_;  // height rows of width entries
    int width_ = 0, height_ = 0, offset_ = 0;
};

class CTransitionZoomStar : public vk_tr::FrameTransition {
public:
    // shrinking_ and six_points_ are fixed per object. Begin sizes spans_ to the screen before any
    // triangle is filled.
    CTransitionZoomStar(CTransitionToolkit* toolkit, ISurfaceFactory* factory, bool shrinking, bool six_points)
        : FrameTransition(toolkit, factory), shrinking_(shrinking), six_points_(six_points) {}
    bool Begin(int width, int height) override;
    bool End() override;

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
    // The frame is cut to the size spans_ was last resized to. Until Begin resizes it, that is 0 x
    // 0 and nothing is drawn.
    void limit(vk_tr::Frame& f) const override { vk_tr::limit_frame(f, spans_.width(), spans_.height()); }

private:
    bool shrinking_, six_points_;
    vk_tr::SpanFiller spans_;
};

// The polygon explosion (34): the old scene cut into 128 random triangles that spin and fly toward
// the viewer over the new scene, drawn by a small perspective renderer with a depth buffer.
class CTransitionPolyExplosion : public vk_tr::FrameTransition {
public:
    CTransitionPolyExplosion(CTransitionToolkit* toolkit, ISurfaceFactory* factory,
                             vesperkit::util::RuntimeRandom& random)
        : FrameTransition(toolkit, factory), random_(random) {}
    bool Begin(int width, int height) override;
    bool End() override;

    // One corner of a fragment triangle, in the space of the perspective renderer.
    struct Corner {
        float x, y, z, u, v;
    };
    struct Fragment {
        float cx, cy, cz;
        // Scaled by the rate each frame; a negative value moves the fragment nearer to the viewer
        // as r grows.
        int speed;  // depth units at r = 1, negative: toward the viewer
        Corner corners[3];
        int reserved;
        // Like speed, these scale with the rate. At r = 0.5 a spin of 180 has turned 90 degrees.
        int spin_a, spin_b;  // degrees at r = 1, about the vertical and the horizontal axis
    };
    // Read-only views of the state Begin builds, for use outside the class.
    const std::vector<Fragment>& fragments() const { return fragments_; }
    float base_depth() const { return base_depth_; }

protected:
    void draw(const vk_tr::Frame& f, float rate) override;
    void limit(vk_tr::Frame& f) const override { vk_tr::limit_frame(f, width_, height_); }

private:
    // Splits the triangle a, b, c recursively, with depth bounding the recursion, to produce the
    // fragments.
    void subdivide(Corner a, Corner b, Corner c, int depth);
    // Rasterises one projected triangle into the frame, testing and updating depth_ per pixel.
    void draw_triangle(const vk_tr::Frame& f, const Corner (&v)[3]);

    vesperkit::util::RuntimeRandom& random_;
    // One entry per pixel of width_ x height_. The limit below keeps the frame within it.
    std::vector<float> depth_;  // 1/z of the nearest fragment drawn at each pixel
    std::vector<Fragment> fragments_;
    float base_depth_ = 0;
    int width_ = 0, height_ = 0;
};

// ---- the kinds under the names scripts' numbers are documented by ----

class CTransitionCrossFadeLR : public CTransitionCrossFadeBand {
public:
    // These subclasses only fix the constructor flags of the general kinds, so each scripted
    // number maps to a type of its own name. The sepia noise passes true and the grey noise is
    // CTransitionCrossFadeNoize with false.
    CTransitionCrossFadeLR(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionCrossFadeBand(t, f, BandDirection::kLeftToRight) {}
};
class CTransitionCrossFadeRL : public CTransitionCrossFadeBand {
public:
    CTransitionCrossFadeRL(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionCrossFadeBand(t, f, BandDirection::kRightToLeft) {}
};
class CTransitionCrossFadeTB : public CTransitionCrossFadeBand {
public:
    CTransitionCrossFadeTB(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionCrossFadeBand(t, f, BandDirection::kTopToBottom) {}
};
class CTransitionCrossFadeBT : public CTransitionCrossFadeBand {
public:
    CTransitionCrossFadeBT(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionCrossFadeBand(t, f, BandDirection::kBottomToTop) {}
};
class CTransitionCrossFadeSepiaNoize : public CTransitionCrossFadeNoize {
public:
    CTransitionCrossFadeSepiaNoize(CTransitionToolkit* t, ISurfaceFactory* f, vesperkit::util::RuntimeRandom& r)
        : CTransitionCrossFadeNoize(t, f, r, true) {}
};
class CTransitionCrossFadeBlur : public CTransitionBlur {
public:
    CTransitionCrossFadeBlur(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlur(t, f, BlurKind::kCrossFade) {}
};
class CTransitionLineBlur : public CTransitionBlur {
public:
    CTransitionLineBlur(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlur(t, f, BlurKind::kLine) {}
};
class CTransitionColumnBlur : public CTransitionBlur {
public:
    CTransitionColumnBlur(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlur(t, f, BlurKind::kColumn) {}
};
class CTransitionFadeOutBlur : public CTransitionBlur {
public:
    CTransitionFadeOutBlur(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlur(t, f, BlurKind::kFadeOut) {}
};
class CTransitionBlindTB : public CTransitionBlind {
public:
    CTransitionBlindTB(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlind(t, f, false, true) {}
};
class CTransitionBlindLR : public CTransitionBlind {
public:
    CTransitionBlindLR(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlind(t, f, true, false) {}
};
class CTransitionBlindTBLR : public CTransitionBlind {
public:
    CTransitionBlindTBLR(CTransitionToolkit* t, ISurfaceFactory* f) : CTransitionBlind(t, f, true, true) {}
};
class CTransitionRotateOut : public CTransitionRotate {
public:
    // Out passes in false, so the old scene turns away. RotateIn passes true, bringing the new
    // scene in. Both keep reverse as an argument.
    CTransitionRotateOut(CTransitionToolkit* t, ISurfaceFactory* f, bool reverse) : CTransitionRotate(t, f, false, reverse) {}
};
class CTransitionRotateIn : public CTransitionRotate {
public:
    CTransitionRotateIn(CTransitionToolkit* t, ISurfaceFactory* f, bool reverse) : CTransitionRotate(t, f, true, reverse) {}
};
class CTransitionRotateY : public CTransitionCardFlip {
public:
    CTransitionRotateY(CTransitionToolkit* t, ISurfaceFactory* f, bool forward) : CTransitionCardFlip(t, f, true, forward) {}
};
class CTransitionRotateX : public CTransitionCardFlip {
public:
    CTransitionRotateX(CTransitionToolkit* t, ISurfaceFactory* f, bool forward) : CTransitionCardFlip(t, f, false, forward) {}
};
// PixelFall moves pixels below the screen (explosion false); PixelExplosion throws them outward
// from the centre (true).
class CTransitionPixelFall : public CTransitionPixelMove {
public:
    CTransitionPixelFall(CTransitionToolkit* t, ISurfaceFactory* f, vesperkit::util::RuntimeRandom& r)
        : CTransitionPixelMove(t, f, r, false) {}
};
class CTransitionPixelExplosion : public CTransitionPixelMove {
public:
    CTransitionPixelExplosion(CTransitionToolkit* t, ISurfaceFactory* f, vesperkit::util::RuntimeRandom& r)
        : CTransitionPixelMove(t, f, r, true) {}
};

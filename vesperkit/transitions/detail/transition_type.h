#pragma once
// The software transitions' common ground: the toolkit they share, the abstract transition, and the
// frame they draw (three 32-bit surfaces seen as pixel blocks of one common size).
#include <cstddef>
#include <cstdint>

#include "interfaces/graph.h"
#include "interfaces/surface_factory.h"
#include "vesperkit/transitions/detail/product_table.h"
#include "vesperkit/util/runtime_random.h"

// Shared by every software transition of one facade: the drawing interface (borrowed) and the
// product table.
class CTransitionToolkit {
public:
    explicit CTransitionToolkit(IGraph3* graph) : graph_(graph) {}
    bool Init() { return table_.build(); }
    IGraph3* graph() const { return graph_; }
    const vesperkit::transitions::ProductTable& table() const { return table_; }

private:
    IGraph3* graph_;
    vesperkit::transitions::ProductTable table_;
};

// One software transition: Begin once with the screen size, Update once per frame with the rate the
// script passes (not clamped), End once.
class CTransitionType {
public:
    CTransitionType(CTransitionToolkit* toolkit, ISurfaceFactory* factory) : toolkit_(toolkit), factory_(factory) {}
    virtual ~CTransitionType() = default;
    CTransitionType(const CTransitionType&) = delete;
    CTransitionType& operator=(const CTransitionType&) = delete;

    virtual bool Begin(int width, int height) = 0;
    virtual bool End() = 0;
    virtual bool Update(ISurface* destination, ISurface* new_scene, ISurface* old_scene, float rate) = 0;

protected:
    CTransitionToolkit* toolkit_;
    ISurfaceFactory* factory_;
};

namespace vesperkit::transitions {

// 32-bit pixels: first pixel and bytes per line.
struct Pixels {
    uint8_t* base = nullptr;
    ptrdiff_t pitch = 0;
    uint8_t* at(int64_t x, int64_t y) const { return base + y * pitch + x * 4; }
    uint8_t* row(int64_t y) const { return base + y * pitch; }
};

// Writes blue, green and red; the fourth byte of the destination stays.
inline void put_colour(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// What one Update draws: the surfaces and their pixels, width and height being the smallest of the
// three (and of the size given to Begin, where a transition keeps tables of that size).
struct Frame {
    ISurface* destination = nullptr;
    ISurface* new_scene = nullptr;
    ISurface* old_scene = nullptr;
    Pixels to, next, prev;
    int width = 0, height = 0;
};

// False when a surface is missing, is not 32-bit or has no pixels, or nothing is left to draw.
bool open_frame(ISurface* destination, ISurface* new_scene, ISurface* old_scene, Frame& frame);
// The frame cut to width x height from its top-left corner.
void limit_frame(Frame& frame, int width, int height);

// A transition drawn from the frame alone; Begin and End have nothing to do unless overridden.
class FrameTransition : public CTransitionType {
public:
    using CTransitionType::CTransitionType;
    bool Begin(int, int) override { return true; }
    bool End() override { return true; }
    bool Update(ISurface* destination, ISurface* new_scene, ISurface* old_scene, float rate) final;

protected:
    virtual void draw(const Frame& frame, float rate) = 0;
    // The transition's own limit on the frame (the size of its tables); none by default.
    virtual void limit(Frame&) const {}
    IGraph3* graph() const { return toolkit_->graph(); }
    const ProductTable& table() const { return toolkit_->table(); }
};

}  // namespace vesperkit::transitions

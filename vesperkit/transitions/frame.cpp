/*
 * Opens a frame on three 32-bit surfaces and lets a frame transition draw it. open_frame records
 * the surfaces and their pixel bases and pitches, and sizes the frame to the smallest of the
 * three. FrameTransition::Update opens the frame, lets limit narrow it, and calls draw only when
 * some area is left.
 */
#include <algorithm>

#include "vesperkit/transitions/detail/transition_type.h"

namespace vesperkit::transitions {
namespace {

bool pixels_of(ISurface* s, Pixels& p) {
    // Only surfaces that have pixels at 32 bits per pixel are accepted; the frame code reads 4
    // bytes per pixel.
    if (!s || !s->HasPixel() || s->GetBitsPerPixel() != 32) return false;
    p.base = s->GetPixelAddress(0, 0);
    p.pitch = s->GetPitch();
    return p.base != nullptr;
}

}  // namespace

bool open_frame(ISurface* destination, ISurface* new_scene, ISurface* old_scene, Frame& frame) {
    frame.destination = destination;
    frame.new_scene = new_scene;
    frame.old_scene = old_scene;
    if (!pixels_of(destination, frame.to) || !pixels_of(new_scene, frame.next) || !pixels_of(old_scene, frame.prev))
        return false;
    // The smallest of the three sizes, so every pixel read or written lies inside all three
    // surfaces.
    frame.width = std::min({destination->GetWidth(), new_scene->GetWidth(), old_scene->GetWidth()});
    frame.height = std::min({destination->GetHeight(), new_scene->GetHeight(), old_scene->GetHeight()});
    return frame.width > 0 && frame.height > 0;
}

void limit_frame(Frame& frame, int width, int height) {
    // The result is never above the frame's size, and a negative limit gives 0.
    frame.width = std::max(0, std::min(frame.width, width));
    frame.height = std::max(0, std::min(frame.height, height));
}

bool FrameTransition::Update(ISurface* destination, ISurface* new_scene, ISurface* old_scene, float rate) {
    Frame frame;
    if (!open_frame(destination, new_scene, old_scene, frame)) return false;
    limit(frame);
    // limit may leave nothing to draw, which counts as failure like a failed open.
    if (frame.width <= 0 || frame.height <= 0) return false;
    draw(frame, rate);
    return true;
}

}  // namespace vesperkit::transitions

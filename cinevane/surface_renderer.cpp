#include "cinevane/surface_renderer.h"

#include <limits>
#include <new>
#include <utility>

#include "cinevane/frame_copy.h"

namespace cinevane {
namespace {

// A frame larger than this is refused rather than allocated (twice, as there are two buffers):
// 4096 × 4096 pictures and a little more.
constexpr int64_t kMaxFrameBytes = int64_t{64} << 20;

}  // namespace

bool CSurfaceRenderer::check_media_type(const platform::VideoMediaType& type) {
    // A negative height would mean top-down rows, which the copy into the sprite does not expect.
    return type.major == platform::MediaMajorType::kVideo && type.subtype == platform::MediaSubtype::kRgb24 &&
           type.format_type == platform::MediaFormatType::kVideoInfo && type.bit_count == 24 &&
           type.compression == platform::kBitmapRgb && type.width > 0 && type.height > 0 &&
           platform::rgb24_stride(type.width) * type.height <= kMaxFrameBytes;
}

bool CSurfaceRenderer::set_media_type(const platform::VideoMediaType& type) {
    if (!check_media_type(type)) return false;
    const int64_t stride = platform::rgb24_stride(type.width);
    const size_t size = static_cast<size_t>(stride * type.height);
    std::lock_guard<std::mutex> lock(mutex_);
    // Not cleared: nothing is read from a buffer before a whole picture was written into it.
    if (frames_.capacity < size) {
        frames_ = {};
        frame_size_ = 0;
        for (auto& buffer : frames_.buffers) {
            buffer.reset(new (std::nothrow) uint8_t[size]);
            if (!buffer) {
                frames_ = {};
                return false;
            }
        }
        frames_.capacity = size;
    }
    frame_size_ = size;
    new_frame_ = false;
    width_ = type.width;
    height_ = type.height;
    stride_ = stride;
    return true;
}

void CSurfaceRenderer::render_sample(const platform::SampleWriter& write) {
    uint8_t* unshown = nullptr;
    size_t size = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (frame_size_ == 0) return;  // no format yet: nothing to write into
        unshown = frames_.buffers[1 - shown_].get();
        size = frame_size_;
    }
    // Only this thread swaps the buffers, so the unshown one stays its own until it does, while Draw
    // copies from the shown one.
    if (!write(unshown, size)) return;  // a part of a picture is never shown
    std::lock_guard<std::mutex> lock(mutex_);
    shown_ = 1 - shown_;
    new_frame_ = true;
}

void CSurfaceRenderer::end_of_stream() { ended_.store(true); }

bool CSurfaceRenderer::has_new_frame() {
    std::lock_guard<std::mutex> lock(mutex_);
    return new_frame_;
}

bool CSurfaceRenderer::draw_into(ISurface& surface) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (frame_size_ == 0 || !surface_fits(surface, width_, height_)) return false;
    if (!new_frame_) return true;  // the surface keeps the picture it has
    copy_picture(frames_.buffers[shown_].get(), stride_, width_, height_, surface);
    new_frame_ = false;
    if (frames_delivered_ < std::numeric_limits<int>::max()) ++frames_delivered_;
    return true;
}

FrameBytes CSurfaceRenderer::take_bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    frame_size_ = 0;
    new_frame_ = false;
    // Emptied, capacity included: a moved-from FrameBytes would still claim the buffers it gave away.
    return std::exchange(frames_, FrameBytes{});
}

}  // namespace cinevane

#include "cinevane/surface_renderer.h"

#include <cstring>
#include <limits>

#include "cinevane/frame_copy.h"

namespace cinevane {
namespace {

// A frame larger than this is refused rather than allocated: 4096 × 4096 pictures and a little more.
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
    std::lock_guard<std::mutex> lock(mutex_);
    frame_.assign(static_cast<size_t>(stride * type.height), 0);
    new_frame_ = false;
    width_ = type.width;
    height_ = type.height;
    stride_ = stride;
    return true;
}

void CSurfaceRenderer::render_sample(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!data || frame_.empty() || size < frame_.size()) return;  // not a whole picture: ignored
    std::memcpy(frame_.data(), data, frame_.size());
    new_frame_ = true;
}

void CSurfaceRenderer::end_of_stream() { ended_.store(true); }

bool CSurfaceRenderer::has_new_frame() {
    std::lock_guard<std::mutex> lock(mutex_);
    return new_frame_;
}

bool CSurfaceRenderer::draw_into(ISurface& surface) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (frame_.empty() || !surface_fits(surface, width_, height_)) return false;
    copy_picture(frame_.data(), stride_, width_, height_, surface);
    new_frame_ = false;
    if (frames_delivered_ < std::numeric_limits<int>::max()) ++frames_delivered_;
    return true;
}

}  // namespace cinevane

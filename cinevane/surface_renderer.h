#pragma once
// The video renderer: takes the pipeline's 24-bit pictures on the streaming thread and keeps the
// newest one until the script thread draws it into a sprite. The picture and its new-picture flag
// are the one datum both threads touch; a lock covers the copy in and the copy out, so a surface
// never receives half of one picture and half of the next.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "interfaces/surface.h"
#include "platform/media.h"

namespace cinevane {

inline constexpr const char* kRendererName = "SurfaceRenderer";

// The bytes of a frame buffer, handed from one renderer to the next: a buffer of megabytes freed
// and allocated again would be faulted in page by page for every movie.
struct FrameBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t capacity = 0;
};

class CSurfaceRenderer : public platform::VideoRenderer {
public:
    // `recycled`: a buffer of an earlier renderer, used when the picture fits in it.
    explicit CSurfaceRenderer(FrameBytes recycled = {}) : frame_(std::move(recycled)) {}

    // Uncompressed 24-bit RGB video with bottom-up rows, and a size whose frame fits in memory.
    bool check_media_type(const platform::VideoMediaType& type) override;
    bool set_media_type(const platform::VideoMediaType& type) override;
    // The picture is written into the frame buffer under the lock, so Draw waits at most for one
    // picture's conversion and never sees half of one.
    void render_sample(const platform::SampleWriter& write) override;
    void end_of_stream() override;

    bool has_new_frame();
    // Copies the pending picture into the surface, counts it and clears the flag; false (the picture
    // stays pending) when the surface does not fit it or there is no picture format yet. Without a
    // pending picture the surface is left as it is: true.
    bool draw_into(ISurface& surface);

    bool ended() const { return ended_.load(); }
    int frames_delivered() const { return frames_delivered_; }  // script thread only
    // The frame buffer, for the next renderer; once the stream is stopped and nothing writes.
    FrameBytes take_bytes();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;   // set before streaming starts, read-only afterwards
    int height_ = 0;
    int64_t stride_ = 0;

    std::mutex mutex_;
    FrameBytes frame_;       // at least frame_size_ bytes
    size_t frame_size_ = 0;  // stride × height bytes, bottom-up; 0 until a format is set
    bool new_frame_ = false;

    int frames_delivered_ = 0;
    std::atomic<bool> ended_{false};
};

}  // namespace cinevane

#pragma once
// The video renderer: takes the pipeline's 24-bit pictures on the streaming thread and keeps the
// newest one until the script thread draws it into a sprite. It has two frame buffers: the shown
// one, which Draw copies from under the lock, and the other, which belongs to the streaming thread
// while it writes the next picture without the lock; a whole picture is handed over by swapping the
// two under the lock. So a surface never receives half of one picture and half of the next, Draw
// never waits for a conversion and the stream never waits for a copy into a sprite.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "interfaces/surface.h"
#include "platform/media.h"

namespace cinevane {

inline constexpr const char* kRendererName = "SurfaceRenderer";

// The bytes of the two frame buffers, handed from one renderer to the next: buffers of megabytes
// freed and allocated again would be faulted in page by page for every movie.
struct FrameBytes {
    std::array<std::unique_ptr<uint8_t[]>, 2> buffers;
    size_t capacity = 0;  // bytes of each buffer
};

class CSurfaceRenderer : public platform::VideoRenderer {
public:
    // `recycled`: the buffers of an earlier renderer, used when the picture fits in them.
    explicit CSurfaceRenderer(FrameBytes recycled = {}) : frames_(std::move(recycled)) {}

    // Uncompressed 24-bit RGB video with bottom-up rows, and a size whose frame fits in memory.
    bool check_media_type(const platform::VideoMediaType& type) override;
    bool set_media_type(const platform::VideoMediaType& type) override;
    // Comes from one streaming thread at a time. The picture is written into the buffer that is not
    // shown and becomes the pending one only once it is whole; a writer that fails leaves the
    // picture pending before it as it was.
    void render_sample(const platform::SampleWriter& write) override;
    void end_of_stream() override;

    bool has_new_frame();
    // Copies the pending picture into the surface, counts it and clears the flag; false (the picture
    // stays pending) when the surface does not fit it or there is no picture format yet. Without a
    // pending picture the surface is left as it is: true.
    bool draw_into(ISurface& surface);

    bool ended() const { return ended_.load(); }
    int frames_delivered() const { return frames_delivered_; }  // script thread only
    // The frame buffers, for the next renderer; once the stream is stopped and nothing writes.
    FrameBytes take_bytes();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;   // set before streaming starts, read-only afterwards
    int height_ = 0;
    int64_t stride_ = 0;

    std::mutex mutex_;
    FrameBytes frames_;       // each at least frame_size_ bytes
    size_t frame_size_ = 0;   // stride × height bytes, bottom-up; 0 until a format is set
    int shown_ = 0;           // the buffer Draw copies from; the other is the streaming thread's
    bool new_frame_ = false;  // the shown buffer holds a picture not yet drawn

    int frames_delivered_ = 0;
    std::atomic<bool> ended_{false};
};

}  // namespace cinevane

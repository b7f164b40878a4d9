#pragma once
// The video renderer: takes the pipeline's 24-bit pictures on the streaming thread and keeps the
// newest one until the script thread draws it into a sprite. The picture and its new-picture flag
// are the one datum both threads touch; a lock covers the copy in and the copy out, so a surface
// never receives half of one picture and half of the next.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "interfaces/surface.h"
#include "platform/media.h"

namespace cinevane {

inline constexpr const char* kRendererName = "SurfaceRenderer";

class CSurfaceRenderer : public platform::VideoRenderer {
public:
    // Uncompressed 24-bit RGB video with bottom-up rows, and a size whose frame fits in memory.
    bool check_media_type(const platform::VideoMediaType& type) override;
    bool set_media_type(const platform::VideoMediaType& type) override;
    void render_sample(const uint8_t* data, size_t size) override;
    void end_of_stream() override;

    bool has_new_frame();
    // Copies the pending picture into the surface, counts it and clears the flag; false (the picture
    // stays pending) when the surface does not fit it or there is no picture format yet.
    bool draw_into(ISurface& surface);

    bool ended() const { return ended_.load(); }
    int frames_delivered() const { return frames_delivered_; }  // script thread only
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;   // set before streaming starts, read-only afterwards
    int height_ = 0;
    int64_t stride_ = 0;

    std::mutex mutex_;
    std::vector<uint8_t> frame_;  // stride × height bytes, bottom-up
    bool new_frame_ = false;

    int frames_delivered_ = 0;
    std::atomic<bool> ended_{false};
};

}  // namespace cinevane

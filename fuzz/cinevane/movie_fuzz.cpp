// Movie files through the whole media pipeline: container probing, stream checks, the first
// picture, conversion and the streaming thread, with a renderer that checks every picture's size.
// The clock jumps an hour a look, so no picture waits; at most kMaxPictures are taken an input.
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/media.h"
#include "support/runaway_clock.h"

namespace {

constexpr int kMaxPictures = 64;

class CheckingRenderer : public platform::VideoRenderer {
public:
    bool check_media_type(const platform::VideoMediaType& type) override {
        return type.width > 0 && type.height > 0 && type.bit_count == 24;
    }
    bool set_media_type(const platform::VideoMediaType& type) override {
        size_ = static_cast<size_t>(platform::rgb24_stride(type.width) * type.height);
        return true;
    }
    // The picture is converted into a buffer of exactly the announced size, with a guard byte
    // behind it: a conversion that writes past the frame shows as a changed guard.
    void render_sample(const platform::SampleWriter& write) override {
        frame_.assign(size_ + 1, 0xA5);
        write(frame_.data(), size_);
        if (frame_[size_] != 0xA5) std::abort();
        pictures.fetch_add(1);
    }
    void end_of_stream() override { ended.store(true); }

    std::atomic<int> pictures{0};
    std::atomic<bool> ended{false};

private:
    size_t size_ = 0;
    std::vector<uint8_t> frame_;
};

// The input is written to a file in a folder of the target's own: the pipeline opens files by path.
const std::string& input_path() {
    static const std::string path = [] {
        char folder[] = "/tmp/vk-movie-fuzz-XXXXXX";
        return std::string(mkdtemp(folder) ? folder : "/tmp") + "/input.bin";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static test_support::RunawayClock clock;
    platform::set_clock(&clock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(input_path().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CheckingRenderer renderer;
    {
        std::unique_ptr<platform::MediaGraph> graph = platform::create_media_graph();
        if (!graph || !graph->add_renderer(&renderer, "SurfaceRenderer")) return 0;
        const std::string& path = input_path();
        if (graph->render_file(std::u16string(path.begin(), path.end())) == platform::MediaStatus::kOk && graph->run()) {
            while (!renderer.ended.load() && renderer.pictures.load() < kMaxPictures) std::this_thread::yield();
        }
        graph->remove_renderer(&renderer);  // stops and joins the streaming thread first
    }
    std::remove(input_path().c_str());
    return 0;
}

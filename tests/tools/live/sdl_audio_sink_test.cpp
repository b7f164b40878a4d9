// The speakers' queue between the script thread and SDL's audio thread, on the disk driver: what
// the script thread writes while the device pulls is played whole and in order. The test builds
// under ThreadSanitizer too, where it checks that the two threads share the queue soundly.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "live/sdl_audio_sink.h"
#include "support/temp_dir.h"

namespace {

TEST(SdlAudioSink, WritesWhileTheDevicePullsArePlayedWholeAndInOrder) {
    test_support::TempDir dir;
    const std::string device_file = dir / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device_file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // pull as fast as the thread can, not in real time
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();

    // A ramp that never passes through silence, so the device's own silent frames (before the
    // preroll is queued, and whenever the queue runs dry) can be told apart from the written ones.
    constexpr int kFrames = 44100 / 2;
    std::vector<int16_t> ramp;
    for (int f = 0; f < kFrames; ++f) ramp.insert(ramp.end(), {int16_t(1 + f % 30000), int16_t(-1 - f % 30000)});
    {
        std::string error;
        auto sink = vesper_play::live::SdlAudioSink::open(error);
        ASSERT_TRUE(sink) << error;
        // Small writes from the script thread while the audio thread takes from the queue, with
        // the counters read on the way as the live session does.
        for (size_t at = 0; at < ramp.size(); at += 2 * 441) {
            const size_t n = std::min<size_t>(2 * 441, ramp.size() - at);
            sink->write(std::span<const int16_t>(ramp.data() + at, n));
            if (at % (2 * 441 * 10) == 0) std::this_thread::yield();
            EXPECT_EQ(sink->dropped_frames(), 0u);
        }
        sink->drain();
        (void)sink->silent_frames();
    }  // closing the device joins its thread and closes the file
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    std::ifstream in(device_file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> heard;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    for (size_t f = 0; f < bytes.size() / 4; ++f)
        if (samples[2 * f] || samples[2 * f + 1]) heard.insert(heard.end(), {samples[2 * f], samples[2 * f + 1]});
    EXPECT_EQ(heard, ramp);
}

}  // namespace

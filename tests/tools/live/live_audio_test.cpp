// The live mode's sound: SDL's disk audio driver writes what the device would have played, which
// must be the mix a headless run writes to its WAV file.
#include <fstream>
#include <iterator>

#include "host/audio_clip.h"
#include "live_fixture.h"

namespace {

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stereo frames that are not silent. The device plays silence before the first frames arrive
// and whenever the queue runs dry, which moves the mix in time but never changes it: dropping
// every silent frame on both sides compares what was heard, in order.
std::vector<std::array<int16_t, 2>> sounding(const int16_t* samples, size_t frames) {
    std::vector<std::array<int16_t, 2>> out;
    for (size_t f = 0; f < frames; ++f)
        if (samples[2 * f] || samples[2 * f + 1]) out.push_back({samples[2 * f], samples[2 * f + 1]});
    return out;
}

TEST(LiveAudio, TheDeviceGetsTheMixAHeadlessRunWrites) {
    test_support::TempDir dir;
    const std::string assets = dir / "assets", scene = std::string(VK_SOURCE_DIR) + "/examples/demo/sound.scene";
    ASSERT_EQ(live_test::run_command(std::string(MAKE_DEMO_ASSETS) + " " + assets), 0);
    ASSERT_EQ(live_test::run_command(std::string(VESPER_PLAY) + " " + scene + " --assets " + assets + " --out " +
                                     (dir / "headless") + " --audio-out " + (dir / "mix.wav")),
              0);
    host::AudioClip mix;
    ASSERT_EQ(host::decode_clip(file_bytes(dir / "mix.wav"), mix), host::ClipError::kNone);
    ASSERT_EQ(mix.channels, 2);

    const std::string device_file = dir / "device.raw";
    {
        live_test::ScopedEnv video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "disk"),
            file("SDL_DISKAUDIOFILE", device_file);
        auto live = live_test::open_live(800, 600, /*mute=*/false);
        ASSERT_TRUE(live);
        ASSERT_TRUE(live->speakers());
        live_test::Watch watch(*live);
        vesper_play::PlayerOptions options = live_test::player_options(dir / "live", 800, 600);
        options.assets_dir = assets;
        std::ifstream in(scene);
        EXPECT_EQ(live_test::play_live(watch, options, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}),
                  vesper_play::Outcome::kPassed);
        EXPECT_EQ(live->speakers()->dropped_frames(), 0u);
    }  // the session lets the queue play out, then closes the device and its file

    const std::vector<uint8_t> device = file_bytes(device_file);
    const auto heard = sounding(reinterpret_cast<const int16_t*>(device.data()), device.size() / 4);
    const auto mixed = sounding(mix.samples.data(), mix.frames());
    ASSERT_GT(mixed.size(), 44100u) << "the scene sounds for more than a second";
    ASSERT_EQ(heard.size(), mixed.size());
    EXPECT_TRUE(heard == mixed);
}

TEST(LiveAudio, WithoutASoundDeviceTheRunSaysSoUnlessMuted) {
    live_test::ScopedEnv video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "no-such-driver");
    vesper_play::live::LiveOptions options;
    std::string error;
    EXPECT_FALSE(vesper_play::live::LiveSession::open(options, error));
    EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    options.mute = true;
    auto muted = vesper_play::live::LiveSession::open(options, error);
    ASSERT_TRUE(muted) << error;
    EXPECT_EQ(muted->audio_sink(), nullptr);
}

}  // namespace

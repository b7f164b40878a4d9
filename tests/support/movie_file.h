#pragma once
// Movie files made with FFmpeg's encoders for the movie player's tests, benchmarks and fuzz seeds:
// pictures from a colour function, optional 16-bit PCM sound from a sample function.
#include <cstdint>
#include <functional>
#include <string>

namespace test_support {

struct Bgr {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Bgr&) const = default;
};

struct MovieRecipe {
    // "matroska" with "ffv1" keeps every colour exactly; "avi" with "mpeg4" is lossy.
    std::string container = "matroska";
    std::string codec = "ffv1";
    int width = 320;
    int height = 240;
    int frames = 5;
    int fps = 25;
    bool video = true;  // false: a file with the sound only (frames still count the sound blocks)
    std::function<Bgr(int frame, int x, int y)> picture;
    // Sound: none when channels is 0; otherwise PCM s16 at sample_rate, fps-aligned blocks.
    int channels = 0;
    int sample_rate = 8000;
    std::function<int16_t(int64_t index)> sample;  // index over interleaved samples
};

// Writes the movie; false when FFmpeg refuses any step.
bool write_movie(const std::string& path, const MovieRecipe& recipe);

}  // namespace test_support

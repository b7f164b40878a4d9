// Writes the movie fuzz target's seeds into <dir>: small lossless and lossy movies, with and without
// sound, made with the tests' movie writer.
#include <cstdio>
#include <filesystem>

#include "support/movie_file.h"

int main(int argc, char** argv) {
    // Exit code 2 marks a wrong argument count, kept apart from 1 for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // x×16, y×16 and frame×80 become the three channels; x 3, y 2 and frame 1 give 48, 32 and 80.
    auto picture = [](int frame, int x, int y) {
        return test_support::Bgr{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), static_cast<uint8_t>(frame * 80)};
    };
    // i×997 cut to 16 bits; i = 40 gives 39880, which becomes -25656.
    auto sample = [](int64_t i) { return static_cast<int16_t>(i * 997); };

    test_support::MovieRecipe lossless;
    lossless.width = 14;
    lossless.height = 6;
    lossless.frames = 2;
    lossless.picture = picture;
    lossless.channels = 2;
    lossless.sample_rate = 800;
    lossless.sample = sample;
    // silent is the lossless recipe with no sound channels; lossy copies silent, so it has no
    // sound either.
    test_support::MovieRecipe silent = lossless;
    silent.channels = 0;
    test_support::MovieRecipe lossy = silent;
    // Only the lossy movie changes its container, codec and size.
    lossy.container = "avi";
    lossy.codec = "mpeg4";
    lossy.width = 16;
    lossy.height = 16;

    // && stops at the first failed write, so later seeds are not written and the exit code is 1.
    bool ok = test_support::write_movie((dir / "sound.mkv").string(), lossless) &&
              test_support::write_movie((dir / "silent.mkv").string(), silent) &&
              test_support::write_movie((dir / "lossy.avi").string(), lossy);
    return ok ? 0 : 1;
}

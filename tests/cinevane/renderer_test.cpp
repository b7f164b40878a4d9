// The renderer on its own: which picture formats it takes, how a bottom-up padded picture lands in
// a sprite, which surfaces it refuses, and that a picture is never torn between two frames.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cinevane/surface_renderer.h"
#include "fixtures/movie_rig.h"

namespace {

using cinevane::CSurfaceRenderer;
using cinevane_test::pixel;
using cinevane_test::Sprites;
using platform::VideoMediaType;
using test_support::Bgr;

VideoMediaType rgb24(int width, int height) {
    VideoMediaType type;
    type.width = width;
    type.height = height;
    return type;
}

TEST(SurfaceRenderer, TakesOnlyBottomUpUncompressedRgb24) {
    CSurfaceRenderer renderer;
    EXPECT_TRUE(renderer.check_media_type(rgb24(320, 240)));
    struct Case {
        const char* why;
        void (*edit)(VideoMediaType&);
    };
    const Case refused[] = {
        {"audio", [](VideoMediaType& t) { t.major = platform::MediaMajorType::kAudio; }},
        {"32-bit subtype", [](VideoMediaType& t) { t.subtype = platform::MediaSubtype::kRgb32; }},
        {"other subtype", [](VideoMediaType& t) { t.subtype = platform::MediaSubtype::kOther; }},
        {"other format block", [](VideoMediaType& t) { t.format_type = platform::MediaFormatType::kOther; }},
        {"32 bits in the header", [](VideoMediaType& t) { t.bit_count = 32; }},
        {"compressed", [](VideoMediaType& t) { t.compression = 3; }},
        {"top-down rows", [](VideoMediaType& t) { t.height = -240; }},
        {"no width", [](VideoMediaType& t) { t.width = 0; }},
        {"no height", [](VideoMediaType& t) { t.height = 0; }},
        {"larger than memory allows", [](VideoMediaType& t) { t.width = t.height = 1 << 20; }},
    };
    for (const Case& c : refused) {
        VideoMediaType type = rgb24(320, 240);
        c.edit(type);
        EXPECT_FALSE(renderer.check_media_type(type)) << c.why;
        EXPECT_FALSE(renderer.set_media_type(type)) << c.why;
    }
}

// A w × h picture with padded rows, bottom-up: stored row r is picture row h - 1 - r. Padding bytes
// hold 0xEE, which must never reach the sprite.
std::vector<uint8_t> bottom_up_picture(int width, int height, Bgr (*colour)(int x, int y)) {
    const int64_t stride = platform::rgb24_stride(width);
    std::vector<uint8_t> bytes(static_cast<size_t>(stride * height), 0xEE);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bytes.data() + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            Bgr c = colour(x, y);
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    return bytes;
}

Bgr gradient(int x, int y) { return cinevane_test::pattern(0, x, y); }

TEST(SurfaceRenderer, CopiesPaddedBottomUpRowsTopDownWithOpaqueAlpha) {
    EXPECT_EQ(platform::rgb24_stride(320), 960);
    EXPECT_EQ(platform::rgb24_stride(318), 956);  // 954 bytes padded to a multiple of 4
    for (int width : {320, 318, 1, 3}) {
        SCOPED_TRACE(width);
        const int height = 7;
        CSurfaceRenderer renderer;
        ASSERT_TRUE(renderer.set_media_type(rgb24(width, height)));
        std::vector<uint8_t> picture = bottom_up_picture(width, height, gradient);
        renderer.render_sample(picture.data(), picture.size() - 1);  // short: not a whole picture
        EXPECT_FALSE(renderer.has_new_frame());
        renderer.render_sample(picture.data(), picture.size());
        EXPECT_TRUE(renderer.has_new_frame());

        Sprites sprites;
        host::Surface& surface = sprites.make(1, width + 2, height + 1);
        for (int y = 0; y < height + 1; ++y) std::memset(surface.GetPixelAddress(0, y), 0x11, (width + 2) * 4);
        ASSERT_TRUE(renderer.draw_into(surface));
        EXPECT_FALSE(renderer.has_new_frame());
        EXPECT_EQ(renderer.frames_delivered(), 1);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t alpha = 0;
                ASSERT_EQ(pixel(surface, x, y, &alpha), gradient(x, y)) << x << "," << y;
                ASSERT_EQ(alpha, 255);
            }
        }
        // Outside the picture the surface keeps what it had.
        EXPECT_EQ(pixel(surface, width, 0), (Bgr{0x11, 0x11, 0x11}));
        EXPECT_EQ(pixel(surface, width + 1, height - 1), (Bgr{0x11, 0x11, 0x11}));
        EXPECT_EQ(pixel(surface, 0, height), (Bgr{0x11, 0x11, 0x11}));
    }
}

// A surface the picture does not fit leaves the picture pending, for a later draw into one it fits.
TEST(SurfaceRenderer, RefusesSurfacesThePictureDoesNotFit) {
    CSurfaceRenderer renderer;
    ASSERT_TRUE(renderer.set_media_type(rgb24(16, 8)));
    std::vector<uint8_t> picture = bottom_up_picture(16, 8, gradient);
    renderer.render_sample(picture.data(), picture.size());

    Sprites sprites;
    struct Case {
        const char* why;
        int width, height, bits;
    };
    for (Case c : {Case{"narrower", 15, 8, 32}, Case{"lower", 16, 7, 32}, Case{"24 bits a pixel", 16, 8, 24},
                   Case{"16 bits a pixel", 64, 64, 16}}) {
        host::Surface& surface = sprites.make(2, c.width, c.height, c.bits);
        EXPECT_FALSE(renderer.draw_into(surface)) << c.why;
        EXPECT_TRUE(renderer.has_new_frame()) << c.why;
    }
    EXPECT_EQ(renderer.frames_delivered(), 0);
    EXPECT_TRUE(renderer.draw_into(sprites.make(3, 16, 8)));
    EXPECT_EQ(renderer.frames_delivered(), 1);

    CSurfaceRenderer without_format;
    EXPECT_FALSE(without_format.draw_into(sprites.make(4, 16, 8)));
}

// Constant-colour pictures arrive as fast as a thread can send them while the script thread draws;
// every drawn picture must be one colour from corner to corner.
TEST(SurfaceRenderer, NeverHandsOverATornPicture) {
    const int width = 160, height = 120;
    CSurfaceRenderer renderer;
    ASSERT_TRUE(renderer.set_media_type(rgb24(width, height)));
    const size_t size = static_cast<size_t>(platform::rgb24_stride(width) * height);
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        std::vector<uint8_t> pictures[2] = {std::vector<uint8_t>(size, 0x00), std::vector<uint8_t>(size, 0xFF)};
        for (unsigned n = 0; !stop.load(); ++n) renderer.render_sample(pictures[n % 2].data(), size);
    });
    Sprites sprites;
    host::Surface& surface = sprites.make(1, width, height);
    int drawn = 0, torn = 0;
    auto draw_one = [&] { return renderer.has_new_frame() && renderer.draw_into(surface); };
    while (drawn < 100 && cinevane_test::eventually(draw_one)) {
        ++drawn;
        const uint8_t first = surface.GetPixelAddress(0, 0)[0];
        bool uniform = true;
        for (int y = 0; y < height && uniform; ++y)
            for (int x = 0; x < width; ++x)
                if (surface.GetPixelAddress(x, y)[0] != first) uniform = false;
        if (!uniform) ++torn;
    }
    stop.store(true);
    stream.join();
    EXPECT_EQ(drawn, 100);
    EXPECT_EQ(torn, 0);
}

}  // namespace

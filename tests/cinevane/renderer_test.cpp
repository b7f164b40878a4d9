// The renderer on its own: which picture formats it takes, how a bottom-up padded picture lands in
// a sprite, which surfaces it refuses, and that a picture is never torn between two frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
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

// The pipeline's side: writes a ready picture of `size` bytes into the lent frame buffer, or fails,
// writing nothing, when it is not a whole picture for that buffer.
platform::SampleWriter copying(const std::vector<uint8_t>& picture, size_t size) {
    return [&picture, size](uint8_t* frame, size_t capacity) {
        if (size < capacity) return false;
        std::memcpy(frame, picture.data(), capacity);
        return true;
    };
}

TEST(SurfaceRenderer, CopiesPaddedBottomUpRowsTopDownWithOpaqueAlpha) {
    EXPECT_EQ(platform::rgb24_stride(320), 960);
    EXPECT_EQ(platform::rgb24_stride(318), 956);  // 954 bytes padded to a multiple of 4
    for (int width : {320, 318, 1, 3}) {
        SCOPED_TRACE(width);
        const int height = 7;
        CSurfaceRenderer renderer;
        ASSERT_TRUE(renderer.set_media_type(rgb24(width, height)));
        std::vector<uint8_t> picture = bottom_up_picture(width, height, gradient);
        renderer.render_sample(copying(picture, picture.size() - 1));  // short: not a whole picture
        EXPECT_FALSE(renderer.has_new_frame());
        renderer.render_sample(copying(picture, picture.size()));
        EXPECT_TRUE(renderer.has_new_frame());
        // A writer that fails after a good picture scribbles only on the buffer it was lent: the
        // good picture stays pending and whole.
        renderer.render_sample([](uint8_t* frame, size_t) {
            frame[0] ^= 0xFF;
            return false;
        });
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

// Frame buffers handed on from an earlier renderer are used when the picture fits in them; a new
// renderer never shows what the buffers held before.
TEST(SurfaceRenderer, ReusesRecycledBuffersThePictureFits) {
    CSurfaceRenderer first;
    ASSERT_TRUE(first.set_media_type(rgb24(32, 16)));
    std::vector<uint8_t> picture = bottom_up_picture(32, 16, gradient);
    first.render_sample(copying(picture, picture.size()));
    cinevane::FrameBytes bytes = first.take_bytes();
    EXPECT_FALSE(first.has_new_frame());
    const uint8_t* kept[2] = {bytes.buffers[0].get(), bytes.buffers[1].get()};
    ASSERT_TRUE(kept[0] && kept[1] && kept[0] != kept[1]);
    ASSERT_EQ(bytes.capacity, picture.size());

    CSurfaceRenderer smaller(std::move(bytes));
    ASSERT_TRUE(smaller.set_media_type(rgb24(8, 8)));
    EXPECT_FALSE(smaller.has_new_frame());
    Sprites sprites;
    host::Surface& surface = sprites.make(1, 32, 16);
    std::memset(surface.GetPixelAddress(0, 0), 0x11, 4);
    EXPECT_TRUE(smaller.draw_into(surface)) << "nothing pending: nothing to do";
    EXPECT_EQ(pixel(surface, 0, 0), (Bgr{0x11, 0x11, 0x11})) << "the old movie's picture must not show";
    EXPECT_EQ(smaller.frames_delivered(), 0);
    std::vector<uint8_t> small_picture = bottom_up_picture(8, 8, gradient);
    smaller.render_sample(copying(small_picture, small_picture.size()));
    bytes = smaller.take_bytes();
    EXPECT_EQ(bytes.buffers[0].get(), kept[0]);
    EXPECT_EQ(bytes.buffers[1].get(), kept[1]);
    EXPECT_EQ(bytes.capacity, picture.size());
    // A renderer that gave its buffers away takes a picture format again with buffers of its own.
    ASSERT_TRUE(smaller.set_media_type(rgb24(8, 8)));
    smaller.render_sample(copying(small_picture, small_picture.size()));
    EXPECT_TRUE(smaller.draw_into(surface));
    EXPECT_EQ(pixel(surface, 0, 0), gradient(0, 0));

    CSurfaceRenderer larger(std::move(bytes));
    ASSERT_TRUE(larger.set_media_type(rgb24(64, 16)));
    EXPECT_GE(larger.take_bytes().capacity, static_cast<size_t>(platform::rgb24_stride(64) * 16));
}

// Pictures that arrive while nothing draws replace one another, and a writer that fails neither
// replaces nor damages the pending picture, whichever of the two buffers it was lent. Each step
// writes pictures of one byte value (0x99 from a writer that fails after scribbling), then draws.
TEST(SurfaceRenderer, HandsOverTheNewestWholePicture) {
    const int width = 5, height = 3;
    CSurfaceRenderer renderer;
    ASSERT_TRUE(renderer.set_media_type(rgb24(width, height)));
    Sprites sprites;
    host::Surface& surface = sprites.make(1, width, height);
    constexpr int kFails = -1;
    struct Step {
        std::vector<int> writes;  // a byte value, or kFails
        int drawn;                // the byte value the sprite shows afterwards
        bool fresh;               // whether that picture was pending
    };
    const Step steps[] = {
        {{1, 2, 3}, 3, true},
        {{kFails}, 3, false},
        {{4, kFails}, 4, true},
        {{kFails, 5, kFails, kFails}, 5, true},
        {{6, 7, kFails}, 7, true},
        {{kFails, kFails}, 7, false},
        {{8}, 8, true},
    };
    int delivered = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        for (int value : steps[i].writes) {
            renderer.render_sample([value](uint8_t* frame, size_t size) {
                std::memset(frame, value == kFails ? 0x99 : value, size);
                return value != kFails;
            });
        }
        EXPECT_EQ(renderer.has_new_frame(), steps[i].fresh);
        ASSERT_TRUE(renderer.draw_into(surface));
        if (steps[i].fresh) ++delivered;
        EXPECT_EQ(renderer.frames_delivered(), delivered);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto v = static_cast<uint8_t>(steps[i].drawn);
                ASSERT_EQ(pixel(surface, x, y), (Bgr{v, v, v})) << x << "," << y;
            }
    }
}

// A surface the picture does not fit leaves the picture pending, for a later draw into one it fits.
TEST(SurfaceRenderer, RefusesSurfacesThePictureDoesNotFit) {
    CSurfaceRenderer renderer;
    ASSERT_TRUE(renderer.set_media_type(rgb24(16, 8)));
    std::vector<uint8_t> picture = bottom_up_picture(16, 8, gradient);
    renderer.render_sample(copying(picture, picture.size()));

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
        for (unsigned n = 0; !stop.load(); ++n) renderer.render_sample(copying(pictures[n % 2], size));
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

// Surfaces into texture memory: the image in the corner, zero everywhere else, alpha from the
// alpha plane, opaque without one, and the power-of-two sizes.
#include <gtest/gtest.h>

#include <vector>

#include "host/surface.h"
#include "vesperkit/render/dx/texture_upload.h"

namespace {

using vesperkit::render::round_up_power_of_two;
using vesperkit::render::upload_surface;

struct Uploaded {
    int tw, th, pitch;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int x, int y) const { return bytes.data() + size_t(y) * pitch + size_t(x) * 4; }
};

// Uploads into a texture of tw x th whose rows carry 8 extra bytes, prefilled with 0xEE so that
// anything left unwritten shows.
Uploaded upload(ISurface* s, int tw, int th) {
    Uploaded u{tw, th, tw * 4 + 8, {}};
    u.bytes.assign(size_t(u.pitch) * th, 0xEE);
    upload_surface(s, u.bytes.data(), u.pitch, tw, th);
    return u;
}

host::Surface* painted(int w, int h, bool alpha) {
    host::Surface* s = host::Surface::create(w, h, 32, alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = s->GetPixelAddress(x, y);
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y), p[3] = 0x77;  // fourth byte: not alpha
            if (alpha) *s->GetAlphaAddress(x, y) = uint8_t(x * 16 + y);
        }
    return s;
}

TEST(TextureUpload, PowerOfTwoSizes) {
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {200, 256}, {256, 256}, {300, 512}, {1025, 2048}};
    for (const auto& c : cases) EXPECT_EQ(round_up_power_of_two(c[0]), c[1]) << c[0];
}

TEST(TextureUpload, ImageInTheCornerAndZeroMargins) {
    for (bool alpha : {false, true}) {
        host::Surface* s = painted(3, 2, alpha);
        const Uploaded u = upload(s, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint8_t* p = u.at(x, y);
                if (x < 3 && y < 2) {
                    EXPECT_EQ(p[0], x);
                    EXPECT_EQ(p[1], y);
                    EXPECT_EQ(p[2], x + y);
                    EXPECT_EQ(p[3], alpha ? x * 16 + y : 255) << x << "," << y;
                } else {
                    EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << x << "," << y << " alpha " << alpha;
                }
            }
        // The bytes past the texture's width in each row are not the texture's.
        EXPECT_EQ(u.bytes[size_t(u.pitch) - 1], 0xEE);
        s->Release();
    }
}

TEST(TextureUpload, OnePixelAndExactSize) {
    host::Surface* s = painted(1, 1, false);
    const Uploaded u = upload(s, 1, 1);
    EXPECT_EQ(u.at(0, 0)[3], 255);
    s->Release();
}

// A surface with only an alpha plane: the coverage shows as grey, read from the plane itself.
class AlphaOnly final : public ISurface {
public:
    int AddRef() override { return 1; }
    int Release() override { return 0; }
    uint8_t* GetPixelAddress(int, int) override { return nullptr; }
    uint8_t* GetAlphaAddress(int x, int y) override { return plane_ + y * 2 + x; }
    int GetWidth() override { return 2; }
    int GetHeight() override { return 2; }
    int GetBitsPerPixel() override { return 32; }
    int GetPitch() override { return 0; }
    int GetAlphaPitch() override { return 2; }
    bool HasPixel() override { return false; }
    bool HasAlphaMap() override { return true; }

private:
    uint8_t plane_[4] = {10, 20, 30, 40};
};

TEST(TextureUpload, AlphaOnlySurfaceShowsItsCoverageAsGrey) {
    AlphaOnly s;
    const Uploaded u = upload(&s, 2, 2);
    const uint8_t want[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) {
        const uint8_t* p = u.at(i % 2, i / 2);
        EXPECT_EQ(p[0], want[i]);
        EXPECT_EQ(p[1], want[i]);
        EXPECT_EQ(p[2], want[i]);
        EXPECT_EQ(p[3], 255);
    }
}

}  // namespace

#pragma once
// A started sprite engine whose host lends a device (software or OpenGL), for comparing the
// Direct3D view with the software composition frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/device/device.h"
#include "host/device/plugin_host.h"
#include "support/image_files.h"
#include "support/sprite_engine.h"

namespace view_test {

using host::device::DeviceKind;
using test_support::Pixels;

inline std::string kind_name(const testing::TestParamInfo<DeviceKind>& info) {
    return info.param == DeviceKind::kSoft ? "Soft" : "Gl";
}

// Channels of two ARGB words further apart than tolerance; alpha is not compared (the window shows
// blue, green and red only).
inline int worst_channel(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

class ViewTest : public testing::TestWithParam<DeviceKind> {
protected:
    static constexpr int kWidth = 96, kHeight = 64;

    void SetUp() override {
        ASSERT_TRUE(engine_.start({kWidth, kHeight}));
        std::string why;
        devices_ = std::make_unique<host::device::DeviceStandIns>(engine_.host().host(), GetParam(), &why);
        if (!devices_->device()) {
            if (GetParam() == DeviceKind::kGl && std::getenv("VK_REQUIRE_GL") == nullptr)
                GTEST_SKIP() << "no OpenGL device: " << why;
            FAIL() << "no device: " << why;
        }
    }
    void TearDown() override {
        // Back to software first: the engine unregisters and lets the device go while the host's
        // stand-ins still exist.
        if (engine_.facade()) vk().VIEW_SetMode(0);
        devices_.reset();
    }

    test_support::VesperkitExports& vk() { return engine_.vk(); }
    host::device::RenderDevice& device() { return *devices_->device(); }

    // The window image after one ordinary frame in the given view mode.
    Pixels frame(int mode) {
        EXPECT_EQ(vk().VIEW_SetMode(mode), 1);
        EXPECT_EQ(vk().Update(), 1);
        return window();
    }
    Pixels window() {
        const auto& image = engine_.host().host().main_surface.window_image();
        Pixels p{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight)};
        for (size_t i = 0; i < p.argb.size(); ++i) {
            uint32_t v;
            std::memcpy(&v, image.data() + i * 4, 4);
            p.argb[i] = v & 0xFFFFFF;
        }
        return p;
    }

    // A sprite with a seeded picture: with an alpha map when alpha, else pixels only.
    void picture(int sprite, int w, int h, uint32_t seed, bool alpha) {
        if (alpha)
            ASSERT_EQ(vk().SP_Create(sprite, w, h, 0, 0, 0, 255), 1);
        else
            ASSERT_EQ(vk().SP_CreatePixelOnly(sprite, w, h), 1);
        ISurface* s = engine_.facade()->GetSurfaceForWriting(sprite);
        ASSERT_NE(s, nullptr);
        test_support::write_pixels(s, test_support::pattern(w, h, seed, alpha));
    }
    void place(int sprite, int x, int y, int z) {
        ASSERT_EQ(vk().SP_SetPos(sprite, x, y), 1);
        ASSERT_EQ(vk().SP_SetZ(sprite, z), 1);
    }

    // Every pixel within tolerance; reports the first few that are not.
    static void expect_close(const Pixels& got, const Pixels& want, int tolerance, const char* what) {
        int reported = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x)
                if (worst_channel(got.at(x, y), want.at(x, y)) > tolerance && reported++ < 5)
                    ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << got.at(x, y) << " vs "
                                  << want.at(x, y);
    }

    std::vector<std::string> boxes() {
        std::vector<std::string> texts;
        for (const auto& box : engine_.host().message_boxes()) texts.push_back(box.text);
        return texts;
    }

    test_support::SpriteEngine engine_;
    std::unique_ptr<host::device::DeviceStandIns> devices_;
};

}  // namespace view_test

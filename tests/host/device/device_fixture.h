#pragma once
// A device of either kind with helpers to draw the engine's quads: four pre-transformed vertices
// in strip order, from one dynamic vertex buffer, inside a scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/device/device.h"

namespace host::device::testing {

using dx::DxResult;

inline const char* kind_name(DeviceKind k) { return k == DeviceKind::kSoft ? "soft" : "gl"; }

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Largest difference of the four channels.
inline int channel_distance(uint32_t p, uint32_t q) {
    int worst = 0;
    for (int s = 0; s < 32; s += 8) worst = std::max(worst, std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)));
    return worst;
}

class DeviceTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    static constexpr int kWidth = 64, kHeight = 48;

    void SetUp() override {
        std::string why;
        DeviceConfig config;
        config.width = kWidth;
        config.height = kHeight;
        device_ = make_render_device(GetParam(), config, &why);
        if (!device_ && GetParam() == DeviceKind::kGl) GTEST_SKIP() << "no OpenGL device: " << why;
        ASSERT_NE(device_, nullptr) << why;
        ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(dx::TransformedVertex), dx::kUsageWriteOnly | dx::kUsageDynamic,
                                              dx::kFvfTransformedTextured, dx::kPoolDefault, &quad_buffer_),
                  DxResult::kOk);
        ASSERT_EQ(device_->SetRenderState(dx::kRsZEnable, 0), DxResult::kOk);
        ASSERT_EQ(device_->SetFVF(dx::kFvfTransformedTextured), DxResult::kOk);
        ASSERT_EQ(device_->SetStreamSource(0, quad_buffer_, 0, sizeof(dx::TransformedVertex)), DxResult::kOk);
        ASSERT_EQ(device_->BeginScene(), DxResult::kOk);
    }

    void TearDown() override {
        if (!device_) return;
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetTexture(0, nullptr);
        if (quad_buffer_) quad_buffer_->Release();
        for (IDirect3DTexture9* t : textures_) t->Release();
        EXPECT_EQ(device_->Release(), 0);
    }

    // The tolerance per channel of this device against exact values: the OpenGL device rounds in
    // its own way.
    int tolerance(bool linear = false) const {
        if (GetParam() == DeviceKind::kSoft) return 0;
        return linear ? 2 : 1;
    }

    // Writes the quad (x, y, w, h) with texture coordinates (0, 0)-(u1, v1), in strip order, at
    // the engine's -0.5 offset unless offset is 0.
    void write_quad(const dx::TransformedVertex (&v)[4]) {
        void* data = nullptr;
        ASSERT_EQ(quad_buffer_->Lock(0, 0, &data, dx::kLockDiscard), DxResult::kOk);
        std::memcpy(data, v, sizeof v);
        ASSERT_EQ(quad_buffer_->Unlock(), DxResult::kOk);
    }
    DxResult draw_quad(float x, float y, float w, float h, uint32_t diffuse, float u1 = 1, float v1 = 1,
                       float offset = -0.5f) {
        const dx::TransformedVertex v[4] = {{x + offset, y + offset, 0.5f, 1, diffuse, 0, 0},
                                            {x + w + offset, y + offset, 0.5f, 1, diffuse, u1, 0},
                                            {x + offset, y + h + offset, 0.5f, 1, diffuse, 0, v1},
                                            {x + w + offset, y + h + offset, 0.5f, 1, diffuse, u1, v1}};
        write_quad(v);
        return device_->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2);
    }

    // A managed texture of tw × th whose top-left iw × ih pixels are given (the rest zero).
    IDirect3DTexture9* make_texture(int tw, int th, int iw, int ih, const std::vector<uint32_t>& image) {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(device_->CreateTexture(tw, th, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &t), DxResult::kOk);
        if (!t) return nullptr;
        textures_.push_back(t);
        dx::LockedRect locked{};
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), DxResult::kOk);
        for (int y = 0; y < th; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch);
            for (int x = 0; x < tw; ++x) row[x] = (x < iw && y < ih) ? image[size_t(y) * iw + x] : 0;
        }
        EXPECT_EQ(t->UnlockRect(0), DxResult::kOk);
        return t;
    }

    // The states the engine sets for an opaque sprite quad: texture × diffuse, no blending.
    void opaque_states(dx::TextureFilter filter = dx::kFilterPoint) {
        set(dx::kTssColorOp, dx::kTopModulate), set(dx::kTssColorArg1, dx::kTaTexture),
            set(dx::kTssColorArg2, dx::kTaDiffuse), set(dx::kTssAlphaOp, dx::kTopDisable);
        ASSERT_EQ(device_->SetRenderState(dx::kRsAlphaBlendEnable, 0), DxResult::kOk);
        ASSERT_EQ(device_->SetSamplerState(0, dx::kSampAddressU, dx::kAddressClamp), DxResult::kOk);
        ASSERT_EQ(device_->SetSamplerState(0, dx::kSampAddressV, dx::kAddressClamp), DxResult::kOk);
        ASSERT_EQ(device_->SetSamplerState(0, dx::kSampMagFilter, filter), DxResult::kOk);
        ASSERT_EQ(device_->SetSamplerState(0, dx::kSampMinFilter, filter), DxResult::kOk);
    }
    // An alpha-blended quad: colour and alpha are texture × diffuse, then source-over.
    void blended_states() {
        opaque_states();
        set(dx::kTssAlphaOp, dx::kTopModulate), set(dx::kTssAlphaArg1, dx::kTaTexture),
            set(dx::kTssAlphaArg2, dx::kTaDiffuse);
        ASSERT_EQ(device_->SetRenderState(dx::kRsAlphaBlendEnable, 1), DxResult::kOk);
        ASSERT_EQ(device_->SetRenderState(dx::kRsSrcBlend, dx::kBlendSrcAlpha), DxResult::kOk);
        ASSERT_EQ(device_->SetRenderState(dx::kRsDestBlend, dx::kBlendInvSrcAlpha), DxResult::kOk);
    }
    void set(dx::TextureStageState s, uint32_t v) { ASSERT_EQ(device_->SetTextureStageState(0, s, v), DxResult::kOk); }

    void clear(uint32_t color) {
        ASSERT_EQ(device_->Clear(0, nullptr, dx::kClearTarget | dx::kClearZBuffer, color, 1.0f, 0), DxResult::kOk);
    }

    Image target() {
        IDirect3DSurface9* rt = nullptr;
        EXPECT_EQ(device_->GetRenderTarget(0, &rt), DxResult::kOk);
        Image image;
        EXPECT_TRUE(device_->read_surface(rt, image));
        rt->Release();
        return image;
    }

    // Every pixel of the image against expected(x, y), within the tolerance; reports the first miss.
    template <class Expected>
    void expect_image(const Image& image, Expected expected, int tol, bool ignore_alpha = false) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                uint32_t got = image.at(x, y), want = expected(x, y);
                if (ignore_alpha) got |= 0xFF000000u, want |= 0xFF000000u;
                if (channel_distance(got, want) > tol) {
                    ADD_FAILURE() << kind_name(GetParam()) << ": pixel (" << x << ", " << y << ") is " << std::hex
                                  << got << ", expected " << want;
                    return;
                }
            }
    }

    RenderDevice* device_ = nullptr;
    IDirect3DVertexBuffer9* quad_buffer_ = nullptr;
    std::vector<IDirect3DTexture9*> textures_;
};

// A texture image with every texel different from its neighbours.
inline std::vector<uint32_t> pattern(int w, int h, uint32_t seed = 1) {
    std::vector<uint32_t> out(size_t(w) * h);
    uint32_t s = seed * 2654435761u;
    for (auto& p : out) {
        s = s * 1664525u + 1013904223u;
        p = s | 0xFF000000u;
    }
    return out;
}

}  // namespace host::device::testing

// Both devices from one table: what the engine's view and transitions draw, checked against exact
// values (the OpenGL device within its tolerance).
#include <cmath>
#include <cstring>

#include "device_fixture.h"

namespace host::device::testing {
namespace {

TEST_P(DeviceTest, ColouredQuadCoversExactlyItsPixels) {
    clear(argb(255, 0, 0, 0));
    set(dx::kTssColorOp, dx::kTopSelectArg2), set(dx::kTssColorArg2, dx::kTaDiffuse);
    ASSERT_EQ(draw_quad(5, 7, 20, 11, argb(255, 10, 200, 30)), DxResult::kOk);
    expect_image(target(), [](int x, int y) {
        return x >= 5 && x < 25 && y >= 7 && y < 18 ? argb(255, 10, 200, 30) : argb(255, 0, 0, 0);
    }, tolerance());
}

// Without a texture bound the texture argument reads white, so modulate gives the vertex colour.
TEST_P(DeviceTest, UntexturedModulateIsTheVertexColour) {
    clear(argb(255, 0, 0, 0));
    opaque_states();
    ASSERT_EQ(draw_quad(0, 0, 8, 8, argb(255, 60, 70, 80)), DxResult::kOk);
    EXPECT_LE(channel_distance(target().at(3, 3), argb(255, 60, 70, 80)), tolerance());
}

// The -0.5 offset maps texel centres onto pixel centres: every pixel is its texel, also from a
// power-of-two texture whose image is only a part of it, and also with LINEAR filtering.
TEST_P(DeviceTest, TexelsMapExactlyOntoPixels) {
    constexpr int iw = 37, ih = 23;
    const auto image = pattern(iw, ih);
    struct Case {
        int tw, th;
        dx::TextureFilter filter;
    };
    for (const Case c : {Case{iw, ih, dx::kFilterPoint}, Case{64, 32, dx::kFilterPoint},
                         Case{iw, ih, dx::kFilterLinear}, Case{64, 32, dx::kFilterLinear}}) {
        SCOPED_TRACE(::testing::Message() << c.tw << "x" << c.th << " filter " << c.filter);
        IDirect3DTexture9* t = make_texture(c.tw, c.th, iw, ih, image);
        ASSERT_NE(t, nullptr);
        clear(argb(255, 1, 2, 3));
        opaque_states(c.filter);
        ASSERT_EQ(device_->SetTexture(0, t), DxResult::kOk);
        ASSERT_EQ(draw_quad(3, 4, iw, ih, 0xFFFFFFFFu, float(iw) / c.tw, float(ih) / c.th), DxResult::kOk);
        expect_image(target(), [&](int x, int y) {
            const bool in = x >= 3 && x < 3 + iw && y >= 4 && y < 4 + ih;
            return in ? image[size_t(y - 4) * iw + (x - 3)] : argb(255, 1, 2, 3);
        }, tolerance(c.filter == dx::kFilterLinear), true);
    }
}

// Doubled in size with POINT each texel covers 2 × 2 pixels; with LINEAR and CLAMP a pixel between
// two texel centres is their mean, and the edges repeat the border texel.
TEST_P(DeviceTest, MagnifiedTexturePointAndLinear) {
    const std::vector<uint32_t> image = {argb(255, 0, 0, 0), argb(255, 200, 100, 40), argb(255, 40, 40, 40),
                                         argb(255, 0, 255, 0)};
    IDirect3DTexture9* t = make_texture(2, 2, 2, 2, image);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(device_->SetTexture(0, t), DxResult::kOk);

    clear(0);
    opaque_states(dx::kFilterPoint);
    ASSERT_EQ(draw_quad(0, 0, 4, 4, 0xFFFFFFFFu), DxResult::kOk);
    expect_image(target(), [&](int x, int y) {
        return x < 4 && y < 4 ? image[size_t(y / 2) * 2 + x / 2] : argb(255, 0, 0, 0);
    }, tolerance(), true);

    // 4 pixels over 2 texels: pixel centres at texel coordinates 0.25, 0.75, 1.25, 1.75, so pixels
    // 0 and 3 take the border texel (clamped), pixels 1 and 2 weigh 3:1 and 1:3.
    clear(0);
    opaque_states(dx::kFilterLinear);
    ASSERT_EQ(draw_quad(0, 0, 4, 1, 0xFFFFFFFFu, 1.0f, 0.5f), DxResult::kOk);
    const Image got = target();
    EXPECT_LE(channel_distance(got.at(0, 0), argb(255, 0, 0, 0)), tolerance(true));
    EXPECT_LE(channel_distance(got.at(1, 0), argb(255, 50, 25, 10)), tolerance(true));
    EXPECT_LE(channel_distance(got.at(2, 0), argb(255, 150, 75, 30)), tolerance(true));
    EXPECT_LE(channel_distance(got.at(3, 0), argb(255, 200, 100, 40)), tolerance(true));
}

// Brightness as the vertex colour scales the texel: 128 halves it (rounded to nearest).
TEST_P(DeviceTest, VertexColourModulatesTexture) {
    const std::vector<uint32_t> image(4, argb(255, 255, 100, 1));
    IDirect3DTexture9* t = make_texture(2, 2, 2, 2, image);
    ASSERT_NE(t, nullptr);
    clear(0);
    opaque_states();
    ASSERT_EQ(device_->SetTexture(0, t), DxResult::kOk);
    ASSERT_EQ(draw_quad(0, 0, 2, 2, argb(255, 128, 128, 128)), DxResult::kOk);
    // 255 × 128 / 255 = 128; 100 × 128 / 255 = 50.2; 1 × 128 / 255 = 0.5 rounds to 1.
    EXPECT_LE(channel_distance(target().at(1, 1), argb(255, 128, 50, 1)), tolerance());
}

// Source-over on all four channels: the target's alpha is blended too. A quad drawn as two
// triangles blends each pixel once, also along the shared diagonal.
TEST_P(DeviceTest, BlendingAppliesToAlphaAndCoversOnce) {
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, dx::kUsageRenderTarget, dx::kFormatA8R8G8B8, dx::kPoolDefault, &rt),
              DxResult::kOk);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &level), DxResult::kOk);
    ASSERT_EQ(device_->SetRenderTarget(0, level), DxResult::kOk);
    ASSERT_EQ(device_->Clear(0, nullptr, dx::kClearTarget, argb(0, 200, 100, 50), 1.0f, 0), DxResult::kOk);
    blended_states();
    // No texture: the texel is white, so the source is the vertex colour with alpha 128.
    ASSERT_EQ(draw_quad(2, 2, 12, 12, argb(128, 255, 0, 0)), DxResult::kOk);
    Image image;
    ASSERT_TRUE(device_->read_surface(level, image));
    // r = (255·128 + 200·127) / 255 = 227.6; g = 100·127/255 = 49.8; b = 50·127/255 = 24.9;
    // a = (128·128 + 0·127) / 255 = 64.3.
    expect_image(image, [](int x, int y) {
        const bool in = x >= 2 && x < 14 && y >= 2 && y < 14;
        return in ? argb(64, 228, 50, 25) : argb(0, 200, 100, 50);
    }, tolerance());
    level->Release();
    rt->Release();
}

TEST_P(DeviceTest, TextureAlphaTimesVertexAlpha) {
    const std::vector<uint32_t> image(4, argb(102, 0, 0, 255));  // alpha 0.4
    IDirect3DTexture9* t = make_texture(2, 2, 2, 2, image);
    ASSERT_NE(t, nullptr);
    clear(argb(255, 0, 0, 0));
    blended_states();
    ASSERT_EQ(device_->SetTexture(0, t), DxResult::kOk);
    ASSERT_EQ(draw_quad(0, 0, 2, 2, argb(128, 255, 255, 255)), DxResult::kOk);
    // alpha = 102 × 128 / 255 = 51.2 → 51; blue = 255 × 51 / 255 = 51.
    EXPECT_LE(channel_distance(target().at(0, 0), argb(255, 0, 0, 51)), tolerance() + 1);
}

TEST_P(DeviceTest, ClearRectanglesAreClipped) {
    clear(argb(255, 0, 0, 0));
    const dx::Rect rects[2] = {{-5, -5, 3, 2}, {60, 40, 100, 100}};
    ASSERT_EQ(device_->Clear(2, rects, dx::kClearTarget, argb(255, 9, 8, 7), 1.0f, 0), DxResult::kOk);
    expect_image(target(), [](int x, int y) {
        const bool in = (x < 3 && y < 2) || (x >= 60 && y >= 40);
        return in ? argb(255, 9, 8, 7) : argb(255, 0, 0, 0);
    }, 0);
}

// Depth reads back as depth × 65535, after a whole clear and after a clear of one rectangle.
TEST_P(DeviceTest, DepthClears) {
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), DxResult::kOk);
    ASSERT_EQ(device_->Clear(0, nullptr, dx::kClearZBuffer, 0, 0.5f, 0), DxResult::kOk);
    const dx::Rect r{1, 1, 3, 2};
    ASSERT_EQ(device_->Clear(1, &r, dx::kClearZBuffer, 0, 0.25f, 0), DxResult::kOk);
    Image image;
    ASSERT_TRUE(device_->read_surface(depth, image));
    EXPECT_EQ(image.at(0, 0), 32768u);
    EXPECT_EQ(image.at(2, 1), 16384u);
    EXPECT_EQ(image.at(3, 1), 32768u);
    EXPECT_EQ(device_->Clear(0, nullptr, dx::kClearZBuffer, 0, 1.5f, 0), DxResult::kInvalidCall);
    depth->Release();
}

// Drawing into a texture's level, then back on the back buffer with that texture.
TEST_P(DeviceTest, RenderTargetSwitch) {
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, dx::kUsageRenderTarget, dx::kFormatA8R8G8B8, dx::kPoolDefault, &rt),
              DxResult::kOk);
    IDirect3DSurface9 *level = nullptr, *back = nullptr, *current = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &level), DxResult::kOk);
    ASSERT_EQ(device_->GetRenderTarget(0, &back), DxResult::kOk);
    ASSERT_EQ(device_->SetRenderTarget(0, level), DxResult::kOk);
    ASSERT_EQ(device_->GetRenderTarget(0, &current), DxResult::kOk);
    EXPECT_EQ(current, level);
    current->Release();
    ASSERT_EQ(device_->Clear(0, nullptr, dx::kClearTarget, argb(255, 0, 0, 255), 1.0f, 0), DxResult::kOk);
    set(dx::kTssColorOp, dx::kTopSelectArg2), set(dx::kTssColorArg2, dx::kTaDiffuse);
    ASSERT_EQ(draw_quad(0, 0, 4, 8, argb(255, 255, 0, 0)), DxResult::kOk);

    ASSERT_EQ(device_->SetRenderTarget(0, back), DxResult::kOk);
    clear(argb(255, 0, 0, 0));
    opaque_states();
    ASSERT_EQ(device_->SetTexture(0, rt), DxResult::kOk);
    ASSERT_EQ(draw_quad(10, 10, 8, 8, 0xFFFFFFFFu), DxResult::kOk);
    ASSERT_EQ(device_->SetTexture(0, nullptr), DxResult::kOk);
    expect_image(target(), [](int x, int y) {
        if (x < 10 || x >= 18 || y < 10 || y >= 18) return argb(255, 0, 0, 0);
        return x < 14 ? argb(255, 255, 0, 0) : argb(255, 0, 0, 255);
    }, tolerance());
    back->Release();
    level->Release();
    rt->Release();
}

// A whole-surface copy is exact with either filter; doubling with POINT repeats each pixel.
TEST_P(DeviceTest, StretchRectCopiesAndScales) {
    IDirect3DSurface9 *small = nullptr, *big = nullptr, *same = nullptr, *back = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(4, 4, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &small),
              DxResult::kOk);
    ASSERT_EQ(device_->CreateRenderTarget(8, 8, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &big),
              DxResult::kOk);
    ASSERT_EQ(device_->CreateRenderTarget(4, 4, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &same),
              DxResult::kOk);
    ASSERT_EQ(device_->GetRenderTarget(0, &back), DxResult::kOk);
    ASSERT_EQ(device_->SetRenderTarget(0, small), DxResult::kOk);
    const uint32_t colours[4] = {argb(255, 255, 0, 0), argb(128, 0, 255, 0), argb(255, 0, 0, 255), argb(0, 9, 9, 9)};
    for (int q = 0; q < 4; ++q) {
        const dx::Rect r{(q % 2) * 2, (q / 2) * 2, (q % 2) * 2 + 2, (q / 2) * 2 + 2};
        ASSERT_EQ(device_->Clear(1, &r, dx::kClearTarget, colours[q], 1.0f, 0), DxResult::kOk);
    }
    ASSERT_EQ(device_->SetRenderTarget(0, back), DxResult::kOk);
    back->Release();

    ASSERT_EQ(device_->StretchRect(small, nullptr, big, nullptr, dx::kFilterPoint), DxResult::kOk);
    Image image;
    ASSERT_TRUE(device_->read_surface(big, image));
    expect_image(image, [&](int x, int y) { return colours[(y / 4) * 2 + x / 4]; }, 0);

    ASSERT_EQ(device_->StretchRect(small, nullptr, same, nullptr, dx::kFilterLinear), DxResult::kOk);
    ASSERT_TRUE(device_->read_surface(same, image));
    expect_image(image, [&](int x, int y) { return colours[(y / 2) * 2 + x / 2]; }, tolerance(true));

    // A sub-rectangle into a sub-rectangle: the green quarter onto the top-left of big.
    const dx::Rect from{2, 0, 4, 2}, to{0, 0, 2, 2};
    ASSERT_EQ(device_->StretchRect(small, &from, big, &to, dx::kFilterPoint), DxResult::kOk);
    ASSERT_TRUE(device_->read_surface(big, image));
    EXPECT_EQ(image.at(1, 1), colours[1]);
    EXPECT_EQ(image.at(2, 2), colours[0]);

    // LINEAR weighs texels of the source rectangle only: the green quarter doubled stays green to
    // its edges, next to red and blue ones.
    const dx::Rect doubled{4, 4, 8, 8};
    ASSERT_EQ(device_->StretchRect(small, &from, big, &doubled, dx::kFilterLinear), DxResult::kOk);
    ASSERT_TRUE(device_->read_surface(big, image));
    expect_image(image, [&](int x, int y) {
        return x >= 4 && y >= 4 ? colours[1] : image.at(x, y);
    }, tolerance(true));

    EXPECT_EQ(device_->StretchRect(small, nullptr, small, nullptr, dx::kFilterPoint), DxResult::kInvalidCall);
    const dx::Rect outside{0, 0, 5, 4};
    EXPECT_EQ(device_->StretchRect(small, &outside, big, nullptr, dx::kFilterPoint), DxResult::kInvalidCall);
    small->Release();
    big->Release();
    same->Release();
}

// Pixel centres on an edge belong to the quad on their right or below: quads at whole-pixel
// corners (edges through centres) tile without gaps or double cover.
TEST_P(DeviceTest, TopLeftFillRule) {
    IDirect3DSurface9 *rt = nullptr, *back = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(16, 16, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &rt),
              DxResult::kOk);
    ASSERT_EQ(device_->GetRenderTarget(0, &back), DxResult::kOk);
    ASSERT_EQ(device_->SetRenderTarget(0, rt), DxResult::kOk);
    ASSERT_EQ(device_->Clear(0, nullptr, dx::kClearTarget, 0, 1.0f, 0), DxResult::kOk);
    // Additive: a pixel covered twice would read 2 × 40.
    set(dx::kTssColorOp, dx::kTopSelectArg2), set(dx::kTssColorArg2, dx::kTaDiffuse);
    set(dx::kTssAlphaOp, dx::kTopSelectArg2), set(dx::kTssAlphaArg2, dx::kTaDiffuse);
    ASSERT_EQ(device_->SetRenderState(dx::kRsAlphaBlendEnable, 1), DxResult::kOk);
    ASSERT_EQ(device_->SetRenderState(dx::kRsSrcBlend, dx::kBlendOne), DxResult::kOk);
    ASSERT_EQ(device_->SetRenderState(dx::kRsDestBlend, dx::kBlendOne), DxResult::kOk);
    for (int q = 0; q < 4; ++q)
        ASSERT_EQ(draw_quad(2 + (q % 2) * 5.0f, 3 + (q / 2) * 4.0f, 5, 4, argb(40, 40, 40, 40), 1, 1, 0.0f),
                  DxResult::kOk);
    Image image;
    ASSERT_TRUE(device_->read_surface(rt, image));
    expect_image(image, [](int x, int y) {
        return x >= 2 && x < 12 && y >= 3 && y < 11 ? argb(40, 40, 40, 40) : 0u;
    }, tolerance());
    ASSERT_EQ(device_->SetRenderTarget(0, back), DxResult::kOk);
    back->Release();
    rt->Release();
}

// By default counter-clockwise triangles are dropped; the engine's quads turn clockwise.
TEST_P(DeviceTest, CullModeDropsCounterClockwise) {
    clear(0);
    set(dx::kTssColorOp, dx::kTopSelectArg2), set(dx::kTssColorArg2, dx::kTaDiffuse);
    const uint32_t red = argb(255, 255, 0, 0);
    // Mirrored: top-right, top-left, bottom-right, bottom-left.
    const dx::TransformedVertex mirrored[4] = {{9.5f, -0.5f, 0.5f, 1, red, 0, 0}, {-0.5f, -0.5f, 0.5f, 1, red, 0, 0},
                                               {9.5f, 9.5f, 0.5f, 1, red, 0, 0}, {-0.5f, 9.5f, 0.5f, 1, red, 0, 0}};
    write_quad(mirrored);
    ASSERT_EQ(device_->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2), DxResult::kOk);
    EXPECT_EQ(target().at(4, 4), argb(255, 0, 0, 0));
    ASSERT_EQ(device_->SetRenderState(dx::kRsCullMode, dx::kCullNone), DxResult::kOk);
    ASSERT_EQ(device_->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2), DxResult::kOk);
    EXPECT_LE(channel_distance(target().at(4, 4), red), tolerance());
    ASSERT_EQ(draw_quad(20, 20, 4, 4, red), DxResult::kOk);  // clockwise quads still drawn
    EXPECT_LE(channel_distance(target().at(21, 21), red), tolerance());
}

// A quad turned by 30 degrees about its centre, as the rotating transition draws it: both devices
// agree within one pixel along the edges.
TEST_P(DeviceTest, RotatedQuadAgreesWithReference) {
    auto draw = [](IDirect3DDevice9* d, IDirect3DVertexBuffer9* vb) {
        const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
        dx::TransformedVertex v[4];
        const float corners[4][2] = {{-12, -9}, {12, -9}, {-12, 9}, {12, 9}};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i][0] * c - corners[i][1] * s + 32 - 0.5f, corners[i][0] * s + corners[i][1] * c + 24 - 0.5f,
                    0.5f, 1, 0xFF808080u, 0, 0};
        void* data = nullptr;
        vb->Lock(0, 0, &data, dx::kLockDiscard);
        std::memcpy(data, v, sizeof v);
        vb->Unlock();
        d->Clear(0, nullptr, dx::kClearTarget, 0, 1.0f, 0);
        d->SetTextureStageState(0, dx::kTssColorOp, dx::kTopSelectArg2);
        d->SetTextureStageState(0, dx::kTssColorArg2, dx::kTaDiffuse);
        return d->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2);
    };
    ASSERT_EQ(draw(device_, quad_buffer_), DxResult::kOk);
    const Image got = target();

    DeviceConfig config;
    config.width = kWidth;
    config.height = kHeight;
    RenderDevice* reference = make_render_device(DeviceKind::kSoft, config);
    ASSERT_NE(reference, nullptr);
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(reference->CreateVertexBuffer(4 * 28, 0, dx::kFvfTransformedTextured, dx::kPoolManaged, &vb), DxResult::kOk);
    reference->SetRenderState(dx::kRsZEnable, 0);
    reference->SetFVF(dx::kFvfTransformedTextured);
    reference->SetStreamSource(0, vb, 0, 28);
    reference->BeginScene();
    ASSERT_EQ(draw(reference, vb), DxResult::kOk);
    const Image want = reference->read_back_buffer();
    reference->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
    reference->Release();

    // A pixel that differs must have a neighbour of the other device's value.
    int covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            covered += want.at(x, y) != 0xFF000000u;
            if (got.at(x, y) == want.at(x, y)) continue;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near |= nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && want.at(nx, ny) == got.at(x, y);
                }
            EXPECT_TRUE(near) << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_NEAR(covered, 24 * 18, 24);
}

TEST_P(DeviceTest, PresentShowsTheBackBuffer) {
    clear(argb(255, 1, 2, 3));
    EXPECT_EQ(device_->Present(), DxResult::kInvalidCall);  // inside the scene
    ASSERT_EQ(device_->EndScene(), DxResult::kOk);
    ASSERT_EQ(device_->Present(), DxResult::kOk);
    EXPECT_EQ(device_->present_count(), 1);
    ASSERT_EQ(device_->presented().width, kWidth);
    EXPECT_EQ(device_->presented().at(kWidth - 1, kHeight - 1), argb(255, 1, 2, 3));
    ASSERT_EQ(device_->BeginScene(), DxResult::kOk);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceTest, ::testing::Values(DeviceKind::kSoft, DeviceKind::kGl),
                         [](const ::testing::TestParamInfo<DeviceKind>& info) {
                             return std::string(kind_name(info.param));
                         });

}  // namespace
}  // namespace host::device::testing

// The software device's fast rows against its reference pixel: random sprites at their size
// (the rows' case) under every state combination they cover, drawn by the reference, the SSE2 and
// the AVX2 rows, byte for byte equal. The same scenes after a whole-target clear, which waits for
// the draws, and after a clear of its two halves, which fills at once, agree.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "../../../host/device/src/soft/rows.h"
#include "device_fixture.h"

namespace host::device::testing {
namespace {

// Values biased to 0 and 255, where rounding and blending go wrong first.
uint32_t biased_byte(std::mt19937& rng) {
    const uint32_t r = rng() % 8;
    return r == 0 ? 0 : r == 1 ? 255 : rng() % 256;
}
uint32_t biased_pixel(std::mt19937& rng) {
    return biased_byte(rng) << 24 | biased_byte(rng) << 16 | biased_byte(rng) << 8 | biased_byte(rng);
}

Image draw_scene(uint32_t seed, soft::RowPath path, bool clear_by_rectangle = false) {
    soft::limit_row_path(path);
    std::mt19937 rng(seed);
    DeviceConfig config;
    config.width = 67;
    config.height = 41;
    RenderDevice* d = make_render_device(DeviceKind::kSoft, config);
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DSurface9 *target = nullptr, *back = nullptr;
    d->CreateVertexBuffer(4 * 28, 0, dx::kFvfTransformedTextured, dx::kPoolManaged, &vb);
    d->CreateRenderTarget(67, 41, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &target);
    d->GetRenderTarget(0, &back);
    d->SetRenderTarget(0, target);
    d->SetRenderState(dx::kRsZEnable, 0);
    d->SetFVF(dx::kFvfTransformedTextured);
    d->SetStreamSource(0, vb, 0, 28);
    d->BeginScene();
    // Two halves fill at once; no rectangle waits for the draws.
    const dx::Rect halves[2] = {{0, 0, 67, 20}, {0, 20, 67, 41}};
    d->Clear(clear_by_rectangle ? 2 : 0, clear_by_rectangle ? halves : nullptr, dx::kClearTarget, biased_pixel(rng),
             1.0f, 0);
    for (int sprite = 0; sprite < 12; ++sprite) {
        // Now and then a sprite over the whole target.
        const bool cover = rng() % 6 == 0;
        const int w = cover ? 67 : 1 + int(rng() % 40), h = cover ? 41 : 1 + int(rng() % 30);
        const int tw = w + int(rng() % 3), th = h + int(rng() % 3);  // padded textures
        IDirect3DTexture9* t = nullptr;
        const dx::Format format = rng() % 4 == 0 ? dx::kFormatX8R8G8B8 : dx::kFormatA8R8G8B8;
        d->CreateTexture(tw, th, 1, 0, format, dx::kPoolManaged, &t);
        dx::LockedRect locked{};
        t->LockRect(0, &locked, nullptr, 0);
        // Half the textures have alpha in bands of 16 texels, fully transparent, opaque or mixed,
        // so that whole blocks of pixels take the rows' shortcuts.
        const bool banded = rng() % 2 == 0;
        for (int y = 0; y < th; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch);
            uint32_t band = 0;
            for (int x = 0; x < tw; ++x) {
                if (x % 16 == 0) band = rng() % 3;
                row[x] = biased_pixel(rng);
                if (banded && band < 2) row[x] = (row[x] & 0x00FFFFFFu) | (band == 0 ? 0 : 0xFF000000u);
            }
        }
        t->UnlockRect(0);
        // Origins off every edge, so rows are clipped.
        float x = float(int(rng() % 80) - 10), y = float(int(rng() % 50) - 8);
        if (cover) x = y = 0;
        const float u0 = float(rng() % 2) / float(tw), v0 = float(rng() % 2) / float(th);
        const float u1 = u0 + float(w) / float(tw), v1 = v0 + float(h) / float(th);
        // White and opaque vertex colours take rows of their own.
        uint32_t c = biased_pixel(rng);
        if (rng() % 4 == 0) c |= 0x00FFFFFFu;
        if (rng() % 2 == 0) c |= 0xFF000000u;
        const dx::TransformedVertex v[4] = {{x - 0.5f, y - 0.5f, 0.5f, 1, c, u0, v0},
                                            {x + w - 0.5f, y - 0.5f, 0.5f, 1, c, u1, v0},
                                            {x - 0.5f, y + h - 0.5f, 0.5f, 1, c, u0, v1},
                                            {x + w - 0.5f, y + h - 0.5f, 0.5f, 1, c, u1, v1}};
        void* data = nullptr;
        vb->Lock(0, 0, &data, 0);
        std::memcpy(data, v, sizeof v);
        vb->Unlock();
        const dx::TextureOp ops[4] = {dx::kTopDisable, dx::kTopSelectArg1, dx::kTopSelectArg2, dx::kTopModulate};
        const dx::TextureArg args[3] = {dx::kTaDiffuse, dx::kTaCurrent, dx::kTaTexture};
        d->SetTextureStageState(0, dx::kTssColorOp, ops[rng() % 4]);
        d->SetTextureStageState(0, dx::kTssColorArg1, args[rng() % 3]);
        d->SetTextureStageState(0, dx::kTssColorArg2, args[rng() % 3]);
        d->SetTextureStageState(0, dx::kTssAlphaOp, ops[rng() % 4]);
        d->SetTextureStageState(0, dx::kTssAlphaArg1, args[rng() % 3]);
        d->SetTextureStageState(0, dx::kTssAlphaArg2, args[rng() % 3]);
        d->SetRenderState(dx::kRsAlphaBlendEnable, rng() % 2);
        const dx::Blend blends[4] = {dx::kBlendZero, dx::kBlendOne, dx::kBlendSrcAlpha, dx::kBlendInvSrcAlpha};
        const bool over = rng() % 2;
        d->SetRenderState(dx::kRsSrcBlend, over ? dx::kBlendSrcAlpha : blends[rng() % 4]);
        d->SetRenderState(dx::kRsDestBlend, over ? dx::kBlendInvSrcAlpha : blends[rng() % 4]);
        d->SetSamplerState(0, dx::kSampAddressU, rng() % 2 ? dx::kAddressClamp : dx::kAddressWrap);
        d->SetSamplerState(0, dx::kSampAddressV, rng() % 2 ? dx::kAddressClamp : dx::kAddressWrap);
        d->SetTexture(0, t);
        EXPECT_EQ(d->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2), dx::DxResult::kOk);
        d->SetTexture(0, nullptr);
        t->Release();
    }
    Image out;
    d->read_surface(target, out);
    d->SetRenderTarget(0, back);
    d->SetStreamSource(0, nullptr, 0, 0);
    back->Release();
    target->Release();
    vb->Release();
    d->Release();
    return out;
}

TEST(SoftRows, FastRowsEqualTheReferenceByteForByte) {
    const uint32_t first = std::random_device{}();
    for (uint32_t seed = first; seed < first + 40; ++seed) {
        const Image reference = draw_scene(seed, soft::RowPath::kReference);
        ASSERT_EQ(reference.pixels, draw_scene(seed, soft::RowPath::kSse2).pixels) << "SSE2, seed " << seed;
        if (__builtin_cpu_supports("avx2")) {
            ASSERT_EQ(reference.pixels, draw_scene(seed, soft::RowPath::kAvx2).pixels) << "AVX2, seed " << seed;
        }
    }
    soft::limit_row_path(soft::RowPath::kAvx2);
}

TEST(SoftRows, AWaitingClearGivesWhatAnImmediateOneGives) {
    const uint32_t first = std::random_device{}();
    for (uint32_t seed = first; seed < first + 40; ++seed)
        for (soft::RowPath path : {soft::RowPath::kReference, soft::RowPath::kAvx2})
            ASSERT_EQ(draw_scene(seed, path, true).pixels, draw_scene(seed, path).pixels)
                << "seed " << seed << ", path " << int(path);
    soft::limit_row_path(soft::RowPath::kAvx2);
}

}  // namespace
}  // namespace host::device::testing

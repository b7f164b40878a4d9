// The test hooks and the refusals of both devices: failing calls, the maximum texture size, pools,
// device loss with Reset, and draws the device cannot honour.
#include <functional>
#include <limits>

#include "device_fixture.h"

namespace host::device::testing {
namespace {

using DeviceHooksTest = DeviceTest;

TEST_P(DeviceHooksTest, NamedCallFailsOnItsTurnThenWorks) {
    // Only the second CreateTexture fails, with out-of-video-memory. The third works again.
    device_->fail_call("CreateTexture", 2);
    IDirect3DTexture9 *a = nullptr, *b = nullptr, *c = nullptr;
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &a), DxResult::kOk);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &b),
              DxResult::kOutOfVideoMemory);
    // A failed creation leaves the out pointer null.
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &c), DxResult::kOk);
    // Only a and c live, so the managed pool counts 2, and 0 once both are released.
    EXPECT_EQ(device_->live_objects(dx::kPoolManaged), 2);
    a->Release();
    c->Release();
    EXPECT_EQ(device_->live_objects(dx::kPoolManaged), 0);
}

// Any operation, objects' ones included, counts towards the nth call; a failed call changes nothing.
TEST_P(DeviceHooksTest, NthCallOfAnyOperationFails) {
    // An empty name matches any operation. Counting from call 2, two calls fail: the Lock and the
    // second SetRenderState.
    device_->fail_call("", 2, 2);
    void* data = nullptr;
    EXPECT_EQ(device_->SetRenderState(dx::kRsAlphaBlendEnable, 0), DxResult::kOk);
    EXPECT_EQ(quad_buffer_->Lock(0, 0, &data, 0), DxResult::kFail);
    // A failed Lock leaves data untouched at null.
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(device_->SetRenderState(dx::kRsCullMode, dx::kCullNone), DxResult::kFail);
    EXPECT_EQ(quad_buffer_->Lock(0, 0, &data, 0), DxResult::kOk);
    EXPECT_EQ(quad_buffer_->Unlock(), DxResult::kOk);
    device_->heal_calls();
    // A count of -1 keeps DrawPrimitive failing until heal_calls.
    device_->fail_call("DrawPrimitive", 1, -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(draw_quad(0, 0, 2, 2, 0xFFFFFFFFu), DxResult::kFail);
    device_->heal_calls();
    EXPECT_EQ(draw_quad(0, 0, 2, 2, 0xFFFFFFFFu), DxResult::kOk);
}

TEST_P(DeviceHooksTest, MaximumTextureSize) {
    // 256 is accepted, while 257 wide or 300 high is refused, for render targets as for textures.
    device_->set_max_texture_size(256);
    IDirect3DTexture9* t = nullptr;
    IDirect3DSurface9* s = nullptr;
    EXPECT_EQ(device_->CreateTexture(257, 1, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &t),
              DxResult::kOutOfVideoMemory);
    EXPECT_EQ(device_->CreateRenderTarget(1, 300, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &s),
              DxResult::kOutOfVideoMemory);
    ASSERT_EQ(device_->CreateTexture(256, 256, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &t), DxResult::kOk);
    t->Release();
}

// Each malformed creation is refused, and its out pointer stays null.
TEST_P(DeviceHooksTest, CreationArgumentsAreChecked) {
    IDirect3DTexture9* t = nullptr;
    IDirect3DSurface9* s = nullptr;
    IDirect3DVertexBuffer9* vb = nullptr;
    EXPECT_EQ(device_->CreateTexture(0, 4, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &t), DxResult::kInvalidCall);
    EXPECT_EQ(device_->CreateTexture(4, 4, 0, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &t), DxResult::kInvalidCall);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, dx::kFormatD16, dx::kPoolManaged, &t), DxResult::kInvalidCall);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, dx::kUsageRenderTarget, dx::kFormatA8R8G8B8, dx::kPoolManaged, &t),
              DxResult::kInvalidCall);
    // With 28-byte vertices, 30 bytes is not a whole number of them.
    EXPECT_EQ(device_->CreateVertexBuffer(30, 0, dx::kFvfTransformedTextured, dx::kPoolDefault, &vb),
              DxResult::kInvalidCall);  // not a whole number of vertices
    // A well-formed multiple of 28 just under 2^31 bytes is refused for its size, not for its
    // form.
    EXPECT_EQ(device_->CreateVertexBuffer(0x7FFFFFF0u / 28 * 28, 0, dx::kFvfTransformedTextured, dx::kPoolDefault, &vb),
              DxResult::kOutOfVideoMemory);
    EXPECT_EQ(device_->CreateRenderTarget(4, 4, dx::kFormatA8R8G8B8, dx::kMultiSample4, 0, false, &s),
              DxResult::kInvalidCall);  // multisampling not offered
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(vb, nullptr);
    EXPECT_EQ(s, nullptr);
    // The only default-pool object left is the fixture's vertex buffer.
    EXPECT_EQ(device_->live_objects(dx::kPoolDefault), 1);  // the fixture's vertex buffer
}

// The adapter answers whether it multisamples; with the hook on, multisampled targets are made and
// resolved by StretchRect.
TEST_P(DeviceHooksTest, MultisampleOnlyWhenOffered) {
    IDirect3D9* d3d = nullptr;
    // GetDirect3D hands out a reference, which is released once the checks are done.
    ASSERT_EQ(device_->GetDirect3D(&d3d), DxResult::kOk);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, dx::kDeviceTypeHardware, dx::kFormatX8R8G8B8, true,
                                              dx::kMultiSampleNone, nullptr),
              DxResult::kOk);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, dx::kDeviceTypeHardware, dx::kFormatX8R8G8B8, true, dx::kMultiSample2,
                                              nullptr),
              DxResult::kFail);
    // With the hook on, 2x is reported as offered. 4x targets and depth surfaces are then made,
    // though a 4x target was refused without it.
    device_->set_multisample_supported(true);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, dx::kDeviceTypeHardware, dx::kFormatX8R8G8B8, true, dx::kMultiSample2,
                                              nullptr),
              DxResult::kOk);
    d3d->Release();
    IDirect3DSurface9 *ms = nullptr, *depth = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(8, 8, dx::kFormatA8R8G8B8, dx::kMultiSample4, 0, false, &ms), DxResult::kOk);
    ASSERT_EQ(device_->CreateDepthStencilSurface(8, 8, dx::kFormatD16, dx::kMultiSample4, 0, true, &depth),
              DxResult::kOk);
    ms->Release();
    depth->Release();
}

// Lost: Present fails and drawing does nothing; Reset is refused while a default-pool object
// lives, managed ones survive it, and after it the states are the defaults.
TEST_P(DeviceHooksTest, LossAndResetWithDefaultPoolObjects) {
    IDirect3DTexture9* managed = make_texture(2, 2, 2, 2, pattern(2, 2));
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(4, 4, dx::kFormatA8R8G8B8, dx::kMultiSampleNone, 0, false, &target),
              DxResult::kOk);
    // The render target and the fixture's vertex buffer make two default-pool objects. The texture
    // is the single managed one.
    EXPECT_EQ(device_->live_objects(dx::kPoolDefault), 2);
    EXPECT_EQ(device_->live_objects(dx::kPoolManaged), 1);
    clear(argb(255, 5, 5, 5));

    // With 2, TestCooperativeLevel reports the device as lost twice, then as not reset.
    device_->lose_device(2);
    EXPECT_TRUE(device_->is_lost());
    EXPECT_EQ(device_->TestCooperativeLevel(), DxResult::kDeviceLost);
    EXPECT_EQ(device_->TestCooperativeLevel(), DxResult::kDeviceLost);
    EXPECT_EQ(device_->TestCooperativeLevel(), DxResult::kDeviceNotReset);
    clear(argb(255, 200, 0, 0));  // no effect while lost
    // The clear made while lost left the grey from before.
    EXPECT_EQ(device_->read_back_buffer().at(0, 0), argb(255, 5, 5, 5));
    ASSERT_EQ(device_->EndScene(), DxResult::kOk);
    EXPECT_EQ(device_->Present(), DxResult::kDeviceLost);

    // Reset is refused while any default-pool object lives.
    EXPECT_EQ(device_->Reset(), DxResult::kInvalidCall);  // the render target and the vertex buffer live
    target->Release();
    EXPECT_EQ(device_->Reset(), DxResult::kInvalidCall);
    // The stream is unbound before the buffer is released. The pointer is cleared so the fixture
    // no longer holds the released buffer.
    device_->SetStreamSource(0, nullptr, 0, 0);
    quad_buffer_->Release();
    quad_buffer_ = nullptr;
    // A reference to the back buffer beyond the device's own also blocks it.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &back), DxResult::kOk);
    EXPECT_EQ(device_->Reset(), DxResult::kInvalidCall);
    back->Release();
    EXPECT_EQ(device_->live_objects(dx::kPoolDefault), 0);
    // Reset works only once the default pool is empty, the extra back-buffer reference included.
    ASSERT_EQ(device_->Reset(), DxResult::kOk);
    EXPECT_FALSE(device_->is_lost());
    EXPECT_EQ(device_->TestCooperativeLevel(), DxResult::kOk);
    EXPECT_EQ(device_->live_objects(dx::kPoolManaged), 1);

    // Managed textures keep their pixels; the states are back to their defaults (depth test on).
    Image image;
    ASSERT_TRUE(device_->read_texture(managed, image));
    // In the row-major 2x2 pattern, pixel (1,1) is index 1*2+1 = 3.
    EXPECT_EQ(image.at(1, 1), pattern(2, 2)[3]);
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * 28, 0, dx::kFvfTransformedTextured, dx::kPoolDefault, &vb),
              DxResult::kOk);
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, 28), DxResult::kOk);
    ASSERT_EQ(device_->SetFVF(dx::kFvfTransformedTextured), DxResult::kOk);
    ASSERT_EQ(device_->BeginScene(), DxResult::kOk);
    // After Reset the depth test is on again, and a draw with it on is refused. Turning it off
    // lets the same draw through.
    EXPECT_EQ(device_->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2), DxResult::kInvalidCall);
    ASSERT_EQ(device_->SetRenderState(dx::kRsZEnable, 0), DxResult::kOk);
    EXPECT_EQ(device_->DrawPrimitive(dx::kPrimitiveTriangleStrip, 0, 2), DxResult::kOk);
    // The new buffer replaces the released one in the fixture.
    quad_buffer_ = vb;
}

// Draws the device cannot honour are refused and draw nothing.
TEST_P(DeviceHooksTest, DrawRefusals) {
    // Stage 0 passes the diffuse colour, so a white quad is drawn first to prove drawing works.
    // The target is then cleared to black, so any refused draw that still drew would show at
    // (1,1).
    clear(argb(255, 0, 0, 0));
    set(dx::kTssColorOp, dx::kTopSelectArg2), set(dx::kTssColorArg2, dx::kTaDiffuse);
    ASSERT_EQ(draw_quad(0, 0, 4, 4, 0xFFFFFFFFu), DxResult::kOk);
    ASSERT_EQ(device_->Clear(0, nullptr, dx::kClearTarget, argb(255, 0, 0, 0), 1.0f, 0), DxResult::kOk);
    struct Case {
        const char* what;
        std::function<void()> arrange, restore;
        dx::PrimitiveType type;
        uint32_t start, count;
    };
    void* data = nullptr;
    // Each case sets up one condition the device cannot honour, expects kInvalidCall, then puts
    // the state back so the next case differs in that one way. The last count-based cases push
    // start plus count beyond 32 bits, and the locked case draws from a buffer still locked.
    const Case cases[] = {
        {"outside a scene", [&] { device_->EndScene(); }, [&] { device_->BeginScene(); }, dx::kPrimitiveTriangleStrip, 0, 2},
        {"depth test on", [&] { device_->SetRenderState(dx::kRsZEnable, 1); },
         [&] { device_->SetRenderState(dx::kRsZEnable, 0); }, dx::kPrimitiveTriangleStrip, 0, 2},
        {"another vertex format", [&] { device_->SetFVF(dx::kFvfXyzRhw | dx::kFvfDiffuse); },
         [&] { device_->SetFVF(dx::kFvfTransformedTextured); }, dx::kPrimitiveTriangleStrip, 0, 2},
        {"another stride", [&] { device_->SetStreamSource(0, quad_buffer_, 0, 24); },
         [&] { device_->SetStreamSource(0, quad_buffer_, 0, 28); }, dx::kPrimitiveTriangleStrip, 0, 2},
        {"no stream", [&] { device_->SetStreamSource(0, nullptr, 0, 0); },
         [&] { device_->SetStreamSource(0, quad_buffer_, 0, 28); }, dx::kPrimitiveTriangleStrip, 0, 2},
        {"past the buffer's end", [] {}, [] {}, dx::kPrimitiveTriangleStrip, 1, 2},
        {"a list past the end", [] {}, [] {}, dx::kPrimitiveTriangleList, 0, 2},
        {"no primitives", [] {}, [] {}, dx::kPrimitiveTriangleStrip, 0, 0},
        {"a huge count", [] {}, [] {}, dx::kPrimitiveTriangleStrip, 0xFFFFFFF0u, 0xFFFFFFF0u},
        {"a locked buffer", [&] { quad_buffer_->Lock(0, 0, &data, 0); }, [&] { quad_buffer_->Unlock(); },
         dx::kPrimitiveTriangleStrip, 0, 2},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(device_->DrawPrimitive(c.type, c.start, c.count), DxResult::kInvalidCall) << c.what;
        c.restore();
    }
    // The pixel is still black, so no refused draw wrote to the target.
    EXPECT_EQ(target().at(1, 1), argb(255, 0, 0, 0));
    // State values outside their ranges are refused too.
    EXPECT_EQ(device_->SetRenderState(dx::kRsSrcBlend, 99), DxResult::kInvalidCall);
    // Each call here passes a state value outside the range the device takes.
    EXPECT_EQ(device_->SetSamplerState(0, dx::kSampMagFilter, dx::kFilterNone), DxResult::kInvalidCall);
    EXPECT_EQ(device_->SetTextureStageState(1, dx::kTssColorOp, dx::kTopModulate), DxResult::kInvalidCall);
    EXPECT_EQ(device_->Clear(0, nullptr, dx::kClearStencil, 0, 1.0f, 0), DxResult::kInvalidCall);
}

// Positions and texture coordinates from unclamped rates can be anything: a triangle beyond the
// guard band or with a NaN corner is not drawn, wild texture coordinates are clamped, and nothing
// crashes or overflows.
TEST_P(DeviceHooksTest, WildCoordinatesAreSafe) {
    IDirect3DTexture9* t = make_texture(4, 4, 4, 4, pattern(4, 4));
    ASSERT_NE(t, nullptr);
    clear(argb(255, 0, 0, 0));
    opaque_states(dx::kFilterLinear);
    ASSERT_EQ(device_->SetRenderState(dx::kRsCullMode, dx::kCullNone), DxResult::kOk);
    ASSERT_EQ(device_->SetTexture(0, t), DxResult::kOk);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The wild values are used in turn as a quad's right edge, its left edge and its texture
    // coordinates. Every draw must still return kOk.
    const float wild[] = {nan, inf, -inf, 1e30f, -1e30f, 3e6f};
    for (float w : wild) {
        // SCOPED_TRACE labels any failure with the wild value being drawn.
        SCOPED_TRACE(w);
        EXPECT_EQ(draw_quad(0, 0, w, 8, 0xFFFFFFFFu), DxResult::kOk);
        EXPECT_EQ(draw_quad(w, 0, 8, 8, 0xFFFFFFFFu), DxResult::kOk);
        EXPECT_EQ(draw_quad(0, 0, 8, 8, 0xFFFFFFFFu, w, 1), DxResult::kOk);
        EXPECT_EQ(draw_quad(0, 0, 8, 8, 0xFFFFFFFFu, 1, -w), DxResult::kOk);
    }
    // A triangle past the guard band is dropped whole; the screen keeps what the last draw left.
    clear(argb(255, 0, 0, 0));
    // At 3e6 the triangles lie past the guard band and are dropped whole. Pixel (1,1) stays black
    // even though the quad starts at 0.
    EXPECT_EQ(draw_quad(0, 0, 3e6f, 8, 0xFFFFFFFFu), DxResult::kOk);
    EXPECT_EQ(target().at(1, 1), argb(255, 0, 0, 0));
}

TEST_P(DeviceHooksTest, CallLogNamesEveryOperation) {
    // Each entry holds an operation's name and its numeric arguments. draw_quad shows up as a
    // Lock, an Unlock and a DrawPrimitive.
    device_->set_call_log(true);
    device_->SetRenderState(dx::kRsAlphaBlendEnable, 1);
    draw_quad(0, 0, 2, 2, 0xFFFFFFFFu);
    const std::vector<std::string> want = {"SetRenderState 3 1", "VertexBuffer.Lock 3 0 0 8192",
                                           "VertexBuffer.Unlock 3", "DrawPrimitive 2 0 2"};
    EXPECT_EQ(device_->calls(), want);
    // Once cleared and turned off, the log records nothing more.
    device_->clear_calls();
    device_->set_call_log(false);
    device_->SetRenderState(dx::kRsAlphaBlendEnable, 0);
    EXPECT_TRUE(device_->calls().empty());
}

// Objects the caller keeps outlive the device but answer no more.
TEST_P(DeviceHooksTest, ObjectsOutlivingTheDeviceAreOrphaned) {
    IDirect3DTexture9* kept = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged, &kept), DxResult::kOk);
    // Unbinding and releasing the fixture's buffer drops the device's last holder, so its Release
    // returns 0.
    device_->SetStreamSource(0, nullptr, 0, 0);
    quad_buffer_->Release();
    quad_buffer_ = nullptr;
    EXPECT_EQ(device_->Release(), 0);
    device_ = nullptr;
    dx::LockedRect locked{};
    // The kept texture outlives the device, but it refuses work and can still be released.
    EXPECT_EQ(kept->LockRect(0, &locked, nullptr, 0), DxResult::kInvalidCall);
    EXPECT_EQ(kept->Release(), 0);
}

// Every test runs once on the software device and once on the GL device, named by kind_name.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceHooksTest, ::testing::Values(DeviceKind::kSoft, DeviceKind::kGl),
                         [](const ::testing::TestParamInfo<DeviceKind>& info) {
                             return std::string(kind_name(info.param));
                         });

}  // namespace
}  // namespace host::device::testing

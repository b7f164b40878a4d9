// The plug-in host's present loop: draws between BeginScene and EndScene, shows the back buffer on
// the window image, and carries its plug-ins through a device loss.
#include <gtest/gtest.h>

#include "host/device/plugin_host.h"
#include "host/reference_host.h"

namespace host::device::testing {
namespace {

using dx::DxResult;

// A plug-in that clears the back buffer and holds a default-pool vertex buffer, which it must let
// go of when the device is lost.
class ClearingPlugin final : public IDXPlugin {
public:
    explicit ClearingPlugin(IDXPluginHost& host) : host_(host) { take_device(); }
    ~ClearingPlugin() { drop(); }
    int AddRef() override { return 2; }
    int Release() override { return 1; }
    bool Build() override { return true; }
    bool Draw() override {
        ++draws;
        return device_ && dx::succeeded(device_->Clear(0, nullptr, dx::kClearTarget, color, 1.0f, 0));
    }
    bool DeviceLost() override {
        ++losses;
        if (!release_on_loss) return true;
        drop();
        return true;
    }
    bool DeviceReset() override {
        ++resets;
        return take_device();
    }
    bool Detach() override { return true; }
    bool IsReady() override { return true; }

    uint32_t color = 0xFF102030u;
    bool release_on_loss = true;
    int draws = 0, losses = 0, resets = 0;

private:
    bool take_device() {
        device_ = host_.GetDevice();
        return device_ && dx::succeeded(device_->CreateVertexBuffer(28 * 4, dx::kUsageDynamic | dx::kUsageWriteOnly,
                                                                     dx::kFvfTransformedTextured, dx::kPoolDefault,
                                                                     &buffer_));
    }
    void drop() {
        if (buffer_) buffer_->Release();
        if (device_) device_->Release();
        buffer_ = nullptr;
        device_ = nullptr;
    }
    IDXPluginHost& host_;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
};

class PluginHostTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    void SetUp() override {
        HostConfig config;
        config.width = 32;
        config.height = 16;
        host_ = std::make_unique<ReferenceHost>(config);
        std::string why;
        stand_ins_ = std::make_unique<DeviceStandIns>(*host_, GetParam(), &why);
        if (!stand_ins_->device() && GetParam() == DeviceKind::kGl) GTEST_SKIP() << why;
        ASSERT_NE(stand_ins_->device(), nullptr) << why;
    }
    void TearDown() override {
        stand_ins_.reset();
        host_.reset();
    }
    IDXPluginHost* plugin_host() {
        return static_cast<IDXPluginHost*>(host_->hostcore()->GetInterface(IID_IDXPluginHost));
    }
    uint32_t window_pixel(int x, int y) {
        uint32_t p;
        std::memcpy(&p, host_->main_surface.window_image().data() + size_t(y) * host_->main_surface.GetPitch() + x * 4, 4);
        return p;
    }

    std::unique_ptr<ReferenceHost> host_;
    std::unique_ptr<DeviceStandIns> stand_ins_;
};

TEST_P(PluginHostTest, OfferedThroughTheHostcore) {
    ASSERT_EQ(plugin_host(), stand_ins_->plugin_host());
    auto* setting = static_cast<IDXSetting*>(host_->hostcore()->GetInterface(IID_IDXSetting));
    ASSERT_NE(setting, nullptr);
    stand_ins_->setting().set_multisample_level(3);
    int level = -1;
    EXPECT_TRUE(setting->GetValue(kDXSettingMultiSampleLevel, level));
    EXPECT_EQ(level, 3);
    EXPECT_FALSE(setting->GetValue(1, level));
}

// While a plug-in is registered, presenting the main surface shows the device's back buffer.
TEST_P(PluginHostTest, PresentDrawsPluginsOntoTheWindow) {
    ClearingPlugin plugin(*plugin_host());
    ASSERT_TRUE(plugin_host()->RegisterPlugin(&plugin));
    host_->main_surface.Present(0, 0, 32, 16);
    EXPECT_EQ(plugin.draws, 1);
    EXPECT_EQ(window_pixel(31, 15) & 0x00FFFFFFu, 0x102030u);
    plugin_host()->UnregisterPlugin(&plugin);
    // Without plug-ins the main surface's own pixels are shown again.
    *reinterpret_cast<uint32_t*>(host_->main_surface.GetPixelAddress(0, 0)) = 0x00ABCDEFu;
    host_->main_surface.Present(0, 0, 32, 16);
    EXPECT_EQ(plugin.draws, 1);
    EXPECT_EQ(window_pixel(0, 0), 0x00ABCDEFu);
}

// A loss is told once; Reset waits until the plug-ins have let go of their default-pool objects;
// then the reset is told and drawing resumes.
TEST_P(PluginHostTest, DeviceLossAndResetThroughThePresentLoop) {
    ClearingPlugin plugin(*plugin_host());
    DXPluginHost& h = *stand_ins_->plugin_host();
    ASSERT_TRUE(h.RegisterPlugin(&plugin));
    plugin.release_on_loss = false;
    stand_ins_->device()->lose_device(1);
    EXPECT_FALSE(h.present());  // still lost
    EXPECT_FALSE(h.present());  // resettable, but the plug-in's buffer lives: Reset refused
    EXPECT_EQ(plugin.losses, 1);
    EXPECT_EQ(h.failed_resets(), 1);
    EXPECT_EQ(plugin.draws, 0);

    plugin.release_on_loss = true;
    plugin.DeviceLost();  // the plug-in lets go late
    plugin.color = 0xFF0000FFu;
    EXPECT_TRUE(h.present());
    EXPECT_EQ(plugin.resets, 1);
    EXPECT_EQ(plugin.draws, 1);
    EXPECT_EQ(stand_ins_->device()->presented().at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(stand_ins_->device()->live_objects(dx::kPoolDefault), 1);  // made again
    h.UnregisterPlugin(&plugin);
}

TEST_P(PluginHostTest, RefusedRegistration) {
    ClearingPlugin plugin(*plugin_host());
    stand_ins_->plugin_host()->refuse_registration(true);
    EXPECT_FALSE(plugin_host()->RegisterPlugin(&plugin));
    EXPECT_FALSE(plugin_host()->RegisterPlugin(nullptr));
    EXPECT_TRUE(stand_ins_->plugin_host()->plugins().empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, PluginHostTest, ::testing::Values(DeviceKind::kSoft, DeviceKind::kGl),
                         [](const ::testing::TestParamInfo<DeviceKind>& info) {
                             return std::string(info.param == DeviceKind::kSoft ? "soft" : "gl");
                         });

}  // namespace
}  // namespace host::device::testing

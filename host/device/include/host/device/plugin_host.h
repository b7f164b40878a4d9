#pragma once
// The host's side of Direct3D draw plug-ins: it lends its device, keeps the registered plug-ins and
// runs the present loop (device loss, Reset, the plug-ins' draws, the device's Present), showing
// the back buffer on the main surface's window image while plug-ins are registered.
#include <vector>

#include "host/device/device.h"
#include "host/ref_counted.h"
#include "host/surface.h"
#include "interfaces/dx_plugin.h"

namespace host {
class ReferenceHost;
}

namespace host::device {

class DXPluginHost : public HostOwned<IDXPluginHost> {
public:
    // Holds a reference to the device (none: GetDevice answers null). Presents onto window, if given.
    DXPluginHost(RenderDevice* device, MainSurface* window);
    ~DXPluginHost() override;
    DXPluginHost(const DXPluginHost&) = delete;
    DXPluginHost& operator=(const DXPluginHost&) = delete;

    IDirect3DDevice9* GetDevice() override;
    bool RegisterPlugin(IDXPlugin* plugin) override;
    void UnregisterPlugin(IDXPlugin* plugin) override;

    // One turn of the present loop. A lost device tells every plug-in once (DeviceLost), then is
    // Reset as soon as it can be; a successful Reset is told (DeviceReset). Then BeginScene, every
    // plug-in's Draw, EndScene and Present. true when a frame was presented.
    bool present();

    RenderDevice* device() { return device_; }
    const std::vector<IDXPlugin*>& plugins() const { return plugins_; }
    void refuse_registration(bool refuse) { refuse_ = refuse; }
    int draw_failures() const { return draw_failures_; }  // plug-in draws that answered false
    int failed_resets() const { return failed_resets_; }

private:
    void show(uint8_t* window, int pitch);
    RenderDevice* device_;
    MainSurface* window_;
    std::vector<IDXPlugin*> plugins_;
    bool refuse_ = false;
    bool lost_told_ = false;
    int draw_failures_ = 0;
    int failed_resets_ = 0;
};

class DXSetting : public HostOwned<IDXSetting> {
public:
    DXSetting() : HostOwned("IDXSetting") {}
    bool GetValue(int number, int& value) override;
    void set_multisample_level(int level) { multisample_level_ = level; }

private:
    int multisample_level_ = 0;
};

// A device, its plug-in host and the setting, offered by a reference host under their identifiers.
class DeviceStandIns {
public:
    // Null device (why says the reason) leaves the host without a plug-in host.
    DeviceStandIns(ReferenceHost& host, DeviceKind kind, std::string* why = nullptr);
    ~DeviceStandIns();
    DeviceStandIns(const DeviceStandIns&) = delete;
    DeviceStandIns& operator=(const DeviceStandIns&) = delete;

    RenderDevice* device() { return device_; }
    DXPluginHost* plugin_host() { return plugin_host_.get(); }
    DXSetting& setting() { return setting_; }

private:
    RenderDevice* device_ = nullptr;
    std::unique_ptr<DXPluginHost> plugin_host_;
    DXSetting setting_;
};

}  // namespace host::device

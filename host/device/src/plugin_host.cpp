/*
 * Lets plug-ins draw through a shared render device and puts the result on the main surface.
 * DXPluginHost holds its own reference on the device and keeps a list of plug-ins. Registering on
 * a 32-bit surface installs a presenter callback. That callback runs present(), which handles
 * device loss and reset, draws every plug-in in one scene and presents. It then runs show(), which
 * copies the presented image into the window. DeviceStandIns builds the device and host and offers
 * both interfaces to the reference host.
 */
#include "host/device/plugin_host.h"

#include <algorithm>
#include <cstring>

#include "host/reference_host.h"
#include "interfaces/guids.h"

namespace host::device {

using dx::DxResult;

DXPluginHost::DXPluginHost(RenderDevice* device, MainSurface* window)
    : HostOwned("IDXPluginHost"), device_(device), window_(window) {
    if (device_) device_->AddRef();
}

DXPluginHost::~DXPluginHost() {
    // The presenter lambda captures this, so it must be cleared before the host goes away.
    if (window_) window_->presenter = nullptr;
    if (device_) device_->Release();
}

IDirect3DDevice9* DXPluginHost::GetDevice() {
    if (!device_) return nullptr;
    // The caller receives its own reference, on top of the one the host keeps.
    device_->AddRef();
    return device_;
}

bool DXPluginHost::RegisterPlugin(IDXPlugin* plugin) {
    if (!plugin || refuse_ || !device_) return false;
    // Registering the same plug-in twice keeps one entry.
    if (std::find(plugins_.begin(), plugins_.end(), plugin) == plugins_.end()) plugins_.push_back(plugin);
    // A main surface of 32 bits per pixel shows the back buffer from now on.
    if (window_ && window_->GetBitsPerPixel() == 32)
        window_->presenter = [this](uint8_t* window, int pitch) {
            if (present()) show(window, pitch);
        };
    return true;
}

void DXPluginHost::UnregisterPlugin(IDXPlugin* plugin) {
    plugins_.erase(std::remove(plugins_.begin(), plugins_.end(), plugin), plugins_.end());
    // With no plug-ins left, the surface stops showing the back buffer.
    if (plugins_.empty() && window_) window_->presenter = nullptr;
}

bool DXPluginHost::present() {
    if (!device_) return false;
    const std::vector<IDXPlugin*> plugins = plugins_;  // a plug-in may unregister while called
    const DxResult level = device_->TestCooperativeLevel();
    if (level == DxResult::kDeviceLost || level == DxResult::kDeviceNotReset) {
        // A loss lasting several frames sends DeviceLost once; lost_told_ clears only after a
        // successful Reset.
        if (!lost_told_) {
            for (IDXPlugin* p : plugins) p->DeviceLost();
            lost_told_ = true;
        }
        // Only kDeviceNotReset can be reset; a plain loss waits for a later frame.
        if (level == DxResult::kDeviceLost) return false;
        if (dx::failed(device_->Reset())) {
            ++failed_resets_;
            return false;
        }
        lost_told_ = false;
        for (IDXPlugin* p : plugins) p->DeviceReset();
    } else if (dx::failed(level)) {
        return false;
    }
    if (dx::failed(device_->BeginScene())) return false;
    for (IDXPlugin* p : plugins)
        if (!p->Draw()) ++draw_failures_;
    if (dx::failed(device_->EndScene())) return false;
    return dx::succeeded(device_->Present());
}

void DXPluginHost::show(uint8_t* window, int pitch) {
    const Image& image = device_->presented();
    // Copies only the overlap of image and window, 4 bytes a pixel; image rows are width pixels
    // apart.
    const int w = std::min(image.width, window_->GetWidth()), h = std::min(image.height, window_->GetHeight());
    for (int y = 0; y < h; ++y)
        std::memcpy(window + size_t(y) * size_t(pitch), image.pixels.data() + size_t(y) * size_t(image.width),
                    size_t(w) * 4);
}

bool DXSetting::GetValue(int number, int& value) {
    if (number != kDXSettingMultiSampleLevel) return false;
    value = multisample_level_;
    return true;
}

DeviceStandIns::DeviceStandIns(ReferenceHost& host, DeviceKind kind, std::string* why) {
    DeviceConfig config;
    config.width = host.config().width;
    config.height = host.config().height;
    device_ = make_render_device(kind, config, why);
    if (!device_) return;
    plugin_host_ = std::make_unique<DXPluginHost>(device_, &host.main_surface);
    host.provide(IID_IDXPluginHost, plugin_host_.get(), "IDXPluginHost");
    host.provide(IID_IDXSetting, &setting_, "IDXSetting");
}

DeviceStandIns::~DeviceStandIns() {
    // The host goes first: its destructor clears the presenter and drops its own device reference.
    plugin_host_.reset();
    if (device_) device_->Release();
}

}  // namespace host::device

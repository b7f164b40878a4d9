/*
 * Connects a CDXView to the host's plug-in host. Register fetches the plug-in host, registers with
 * it and enters the view with the host's device. Draw, DeviceLost and DeviceReset forward to the
 * view, and Detach, also reached from the last Release, leaves the view and unregisters.
 */
#include "vesperkit/render/dx/dx_plugin.h"

#include "interfaces/guids.h"
#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"

using namespace platform::literals;

CDXPlugin::CDXPlugin(CDXView* view, IHostcore* host) : view_(view), m_pIHostcore(host) {}

int CDXPlugin::Release() {
    if (--ref_count_ > 0) return ref_count_;
    Detach();
    delete this;
    return 0;
}

bool CDXPlugin::Register(CSpriteManager* scene, int width, int height) {
    if (!m_pIHostcore) return false;
    m_pIDXPluginHost = static_cast<IDXPluginHost*>(m_pIHostcore->GetInterface(IID_IDXPluginHost));
    if (!m_pIDXPluginHost || !m_pIDXPluginHost->RegisterPlugin(this)) return false;
    registered_ = true;
    view_->Enter(scene, width, height, m_pIDXPluginHost->GetDevice());
    return true;
}

int CDXPlugin::multisample_level() {
    // The setting interface is fetched once and kept; a missing interface or an unknown setting
    // gives 0.
    if (!m_pIDXSetting && m_pIHostcore)
        m_pIDXSetting = static_cast<IDXSetting*>(m_pIHostcore->GetInterface(IID_IDXSetting));
    int level = 0;
    if (!m_pIDXSetting || !m_pIDXSetting->GetValue(kDXSettingMultiSampleLevel, level)) return 0;
    return level;
}

bool CDXPlugin::Draw() {
    if (view_->Draw()) return true;
    return ShowPlainMessageBox("%s", "Direct3Dビューの描画に失敗しました"_cp932);
}

bool CDXPlugin::DeviceLost() { return view_->DeviceLost(); }

bool CDXPlugin::DeviceReset() {
    // Without a plug-in host, the view is reset with a null device.
    IDirect3DDevice9* device = m_pIDXPluginHost ? m_pIDXPluginHost->GetDevice() : nullptr;
    return view_->DeviceReset(device);
}

bool CDXPlugin::Detach() {
    if (view_) view_->Leave();
    if (registered_ && m_pIDXPluginHost) m_pIDXPluginHost->UnregisterPlugin(this);
    registered_ = false;
    return true;
}

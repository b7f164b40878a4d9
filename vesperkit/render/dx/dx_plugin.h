#pragma once
// The engine's own draw plug-in, registered with the host while view mode 1 is on: the host calls
// it while it presents, and tells it about device loss and reset.
#include "interfaces/dx_plugin.h"
#include "interfaces/host.h"
#include "vesperkit/render/dx/dx_view.h"

class CDXPlugin final : public IDXPlugin {
public:
    // host may be null: then there is no plug-in host to register with.
    CDXPlugin(CDXView* view, IHostcore* host);

    int AddRef() override { return ++ref_count_; }
    // The last reference detaches first.
    int Release() override;

    bool Build() override { return true; }
    // Draws the view; a failure is shown.
    bool Draw() override;
    bool DeviceLost() override;
    bool DeviceReset() override;
    // Tears the view down, lets the device go and unregisters from the host.
    bool Detach() override;
    bool IsReady() override { return true; }

    // Registers with the host's plug-in host and hands the host's device to the view; false (nothing
    // registered) when there is no plug-in host or it refuses.
    bool Register(CSpriteManager* scene, int width, int height);
    // The user's multisample level, 0 when the host has no setting for it.
    int multisample_level();

private:
    ~CDXPlugin() = default;

    int ref_count_ = 1;
    CDXView* view_;
    IHostcore* m_pIHostcore;  // borrowed
    IDXPluginHost* m_pIDXPluginHost = nullptr;  // borrowed from the host
    IDXSetting* m_pIDXSetting = nullptr;        // borrowed, fetched on first use
    bool registered_ = false;
};

#pragma once
// Direct3D draw plug-ins and the host side that lends them its device. The host calls its
// registered plug-ins while it presents: on the thread that presents, between BeginScene and
// EndScene, and tells them when the device is lost and after it was reset.
#include "interfaces/render_device.h"

// A draw plug-in: the engine's own view registers one with the host; other libraries attach theirs
// to single sprites through IDrawD3DPluginManager, and the engine then calls them in its place.
class IDXPlugin : public IInterface {
public:
    // Prepares this frame's device objects (sprite-attached plug-ins, before the engine's draw).
    virtual bool Build() = 0;
    virtual bool Draw() = 0;
    // The device is lost: release every default-pool object and the device itself.
    virtual bool DeviceLost() = 0;
    // The device was reset: take it again from the host and re-create what DeviceLost released.
    virtual bool DeviceReset() = 0;
    // Lets go of the device and of the host's registration.
    virtual bool Detach() = 0;
    virtual bool IsReady() = 0;
};

// Fetched through IHostcore (IID_IDXPluginHost). The host's table counts AddRef and Release as its
// first two slots.
class IDXPluginHost : public IInterface {
public:
    // The device with a reference for the caller, or null.
    virtual IDirect3DDevice9* GetDevice() = 0;
    // false when the host refuses. The host takes no reference: a plug-in unregisters itself
    // (Detach) before it goes, which its last Release does.
    virtual bool RegisterPlugin(IDXPlugin* plugin) = 0;
    virtual void UnregisterPlugin(IDXPlugin* plugin) = 0;
};

// Fetched through IHostcore (IID_IDXSetting).
class IDXSetting : public IInterface {
public:
    virtual void Reserved2() {}
    // Value 0: the multisample level 0-4 the user chose. false for an unknown value number.
    virtual bool GetValue(int number, int& value) = 0;
};

// The value numbers of IDXSetting.
inline constexpr int kDXSettingMultiSampleLevel = 0;

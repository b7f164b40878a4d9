// Overlayr: the draw-plug-in manager. Plug-ins register objects by identifier and others fetch
// them; the manager holds a reference on each registered object until it goes away, so that no
// plug-in is handed an object its owner already freed. It also offers its own updater (called once
// per drawn frame) and the drawer of custom sprites. There is one manager per process, shared by
// every plug-in that asks for it. Plug-in libraries that offer a draw plug-in of their own (the
// movie player) are found among the loaded modules when the updater runs; the manager hands them
// the sprite engine's services and updates them each frame.
#include <string>
#include <vector>

#include "host/event_log.h"
#include "platform/faults.h"
#include "platform/modules.h"
#include "host/module_export.h"
#include "host/ref_counted.h"
#include "interfaces/draw_plugin.h"
#include "interfaces/guids.h"

namespace host {
namespace {

// The updater and drawer are counted objects of their own: a plug-in that took a reference keeps
// them alive after the manager is gone.
class Updater : public RefCounted<IDrawPluginUpdater> {
public:
    Updater() : RefCounted("IDrawPluginUpdater") {}
    void Update() override;
};

class Drawer : public RefCounted<IDrawPluginDrawer> {
public:
    Drawer() : RefCounted("IDrawPluginDrawer") {}
    // Records each call, so that tests see which custom sprites were drawn and where.
    void Draw(int sprite, ISurface*, int x, int y, int clip_x, int clip_y, int clip_width, int clip_height,
              int blend_rate) override {
        record("Overlayr.Draw " + std::to_string(sprite) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
               std::to_string(clip_x) + "," + std::to_string(clip_y) + "," + std::to_string(clip_width) + "," +
               std::to_string(clip_height) + " " + std::to_string(blend_rate));
    }
};

class DrawPluginManager;
DrawPluginManager* the_manager = nullptr;

class DrawPluginManager : public RefCounted<IDrawPluginManager> {
public:
    DrawPluginManager() : RefCounted("IDrawPluginManager") {}
    ~DrawPluginManager() override {
        for (auto& plugin : plugins_) {
            // The services go away with the manager: the plug-in must not keep them.
            plugin.object->SetInterface(IID_IAddInvalidateRect, nullptr);
            plugin.object->SetInterface(IID_IChangeNumToISurface2, nullptr);
            plugin.object->Release();
        }
        for (auto& entry : registered_) entry.object->Release();
        updater_->Release();
        drawer_->Release();
        the_manager = nullptr;
    }

    static IDrawPluginManager* acquire() {
        if (the_manager) {
            the_manager->AddRef();
            return the_manager;
        }
        return the_manager = new DrawPluginManager;
    }

    void RegisterInterface(const GUID& iid, IInterface* object) override {
        if (!object) return;
        object->AddRef();
        for (auto& entry : registered_) {
            if (entry.iid == iid) {
                entry.object->Release();
                entry.object = object;
                return;
            }
        }
        registered_.push_back({iid, object});
        for (auto& plugin : plugins_) hand_services(plugin.object);
    }

    // Finds the draw plug-ins of the libraries loaded since the last look, then updates each.
    void update_plugins() {
        for (const char* library : kPluginLibraries) attach(library);
        for (auto& plugin : plugins_) plugin.object->Update();
    }

    IInterface* GetInterface(const GUID& iid) override {
        if (iid == IID_IDrawPluginUpdater) return platform::should_fail("Overlayr.IDrawPluginUpdater") ? nullptr : updater_;
        if (iid == IID_IDrawPluginDrawer) return platform::should_fail("Overlayr.IDrawPluginDrawer") ? nullptr : drawer_;
        for (auto& entry : registered_)
            if (entry.iid == iid) return entry.object;
        return nullptr;
    }

private:
    // The libraries whose "CreateInterface" offers a draw plug-in.
    static constexpr const char* kPluginLibraries[] = {"Cinevane"};

    void attach(const std::string& library) {
        for (auto& plugin : plugins_)
            if (plugin.library == library) return;
        platform::ModuleHandle module = platform::find_module(library.c_str());
        if (!module || platform::should_fail("Overlayr.attach." + library)) return;
        auto create = reinterpret_cast<CreateInterfaceFn>(platform::find_export(module, "CreateInterface"));
        auto* plugin = create ? static_cast<IDrawPlugin*>(create(&IID_IDrawPlugin)) : nullptr;
        if (!plugin) return;
        plugin->AddRef();  // the library hands out its object without a reference for the caller
        plugins_.push_back({library, plugin});
        hand_services(plugin);
        record("Overlayr.attach " + library);
    }

    void hand_services(IDrawPlugin* plugin) {
        for (const GUID& iid : {IID_IAddInvalidateRect, IID_IChangeNumToISurface2})
            for (auto& entry : registered_)
                if (entry.iid == iid) plugin->SetInterface(iid, entry.object);
    }

    struct Entry {
        GUID iid;
        IInterface* object;
    };
    struct Plugin {
        std::string library;
        IDrawPlugin* object;
    };
    std::vector<Entry> registered_;
    std::vector<Plugin> plugins_;
    Updater* updater_ = new Updater;
    Drawer* drawer_ = new Drawer;
};

void Updater::Update() {
    record("Overlayr.Update");
    if (the_manager) the_manager->update_plugins();
}

}  // namespace
}  // namespace host

HOST_MODULE_EXPORT IInterface* CreateInterface(const GUID* iid) {
    if (!iid || platform::should_fail("Overlayr.CreateInterface")) return nullptr;
    if (*iid == IID_IDrawPluginManager) return host::DrawPluginManager::acquire();
    return nullptr;
}

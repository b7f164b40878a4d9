#pragma once
// The engine root: the one object of the process that owns everything the engine makes and holds
// every interface it obtained from the host and the service libraries.
//
// Its state is private. Exports reach it through vesperkit::frame::with_started_root
// (started_root.h) and ask it for what they need: a subsystem's object, a borrowed host interface,
// a switch. A subsystem plugs in as a peer of the others:
//   - its object is a private member below, in the group of the engine's own objects;
//   - Initialize creates it at its stage (create_own_objects for objects the root makes at start,
//     or a stage of its own called from initialize_once) and reports a failed creation there;
//   - ~CTARN releases it at its place in the teardown order, which is fixed and commented there;
//   - one accessor hands it to the exports, which never write the root's state.
#include <cstdint>
#include <vector>

#include "interfaces/draw_plugin.h"
#include "interfaces/fft.h"
#include "interfaces/graph.h"
#include "interfaces/host.h"
#include "interfaces/image_codec.h"
#include "interfaces/link_file.h"
#include "interfaces/music.h"
#include "interfaces/sound.h"
#include "interfaces/surface_factory.h"
#include "interfaces/table_loader.h"
#include "interfaces/vm.h"
#include "vesperkit/adv/adv_log_list.h"
#include "vesperkit/adv/scene_keeper.h"
#include "vesperkit/base/error_message.h"
#include "vesperkit/frame/check_click.h"
#include "vesperkit/frame/frame_loop.h"
#include "vesperkit/frame/msg_log.h"
#include "vesperkit/frame/timer.h"
#include "vesperkit/sound/sound_volume.h"
#include "vesperkit/sound/tarn_music.h"
#include "vesperkit/sound/tarn_sound.h"
#include "vesperkit/sound/volume_link.h"
#include "vesperkit/sprites/get_surface.h"
#include "vesperkit/sprites/tarn_engine.h"
#include "vesperkit/util/csv_file.h"

class CTARN final : public IInterface {
public:
    CTARN() = default;
    int AddRef() override { return ++ref_count_; }
    int Release() override;

    // Binds the host and the service libraries, creates the engine's objects and wires them up.
    // A missing piece is reported and makes the result false; what was acquired stays in place.
    // Runs once: later calls give the first answer.
    bool Initialize(IHostcore* host, uint32_t cg_cache_bytes);
    // Starts the music system on first use.
    bool InitMusicIfUninit();
    // One frame (the Update export): false when drawing failed.
    bool Update();
    // One transition frame (the TRANS_Update export): false when the transition drew nothing.
    bool UpdateTransition(float rate);

    // Initialize ran and succeeded: every object and interface that it requires is in place.
    bool started() const { return initialize_result_ == InitializeResult::kSucceeded; }

    // The engine's own objects. Null before Initialize made them.
    CTarnEngine* engine() const { return m_pIEngine; }
    CErrorMessage* error_message() const { return m_pIErrorMessage; }
    CGetSurface* get_surface() const { return m_pIGetSurface; }
    CCheckClick* check_click() const { return m_pICheckClick; }
    CTimer* timer_gle() const { return m_pITimerGLE; }
    CCSVFile* csv_file() const { return m_pICSVFile; }
    CTarnSound* tarn_sound() const { return m_pITarnSound; }
    CTarnMusic* tarn_music() const { return m_pITarnMusic; }
    // The image encoder, bound on first use and kept until teardown; null when it cannot be bound.
    IImageEncoder* image_encoder();
    // The adventure text log and the scene keeper: made with the root, gone with it.
    vesperkit::adv::AdvLogList& adv_log() { return adv_log_; }
    vesperkit::adv::SceneKeeper& scene_keeper() { return scene_keeper_; }

    // Interfaces borrowed from the host and the VM (never released by the engine) and those bound
    // from the service libraries. Null when the host or the library does not offer them.
    IMainSurface* main_surface() const { return m_pIMainSurface; }
    IInputDevice2* input_device() const { return m_pIInputDevice2; }
    IKeyState* key_state() const { return m_pIKeyState; }
    IMouseWheel* mouse_wheel() const { return m_pIMouseWheel; }
    ITimer* timer() const { return m_pITimer; }
    IResetFlag* reset_flag() const { return m_pIResetFlag; }
    IVMDebugPause* vm_debug_pause() const { return m_pIVMDebugPause; }
    IVMFuncName* vm_func_name() const { return m_pIVMFuncName; }
    IVMCallStack* vm_call_stack() const { return m_pIVMCallStack; }
    IVMGameMsg* vm_game_msg() const { return m_pIVMGameMsg; }
    IFFT* fft() const { return m_pIFFT; }
    IMusicSystem2* music_system() const { return m_pIMusicSystem; }
    IVLTFile* link_file(LinkFileType type) const;
    bool debug_mode() const { return debug_mode_; }
    bool music_started() const { return music_started_; }

    // The frame loop's switches and figures.
    uint8_t system_switch(vesperkit::frame::SystemSwitch which) const { return frame_loop_.system_switch(which); }
    void set_system_switch(vesperkit::frame::SystemSwitch which, uint8_t value) {
        frame_loop_.set_system_switch(which, value, m_pITimer);
    }
    const vesperkit::frame::FrameLoop& frame_loop() const { return frame_loop_; }

    // The volume watcher of the master group (group 0), which holds the sound and music targets.
    const CSoundVolume& master_volume() const { return master_volume_; }

private:
    enum class InitializeResult { kNotRun, kSucceeded, kFailed };
    ~CTARN();
    bool initialize_once(IHostcore* host, uint32_t cg_cache_bytes);
    bool bind_service_libraries();
    void create_link_files();
    bool bind_host_interfaces();
    bool create_own_objects();
    bool bind_vm_interfaces();
    bool bind_draw_plugin_services();
    bool initialize_services(uint32_t cg_cache_bytes);
    void wire_volume_groups();
    void register_engine_services();
    // Registers a listener with the balancer through a link that teardown detaches.
    void listen_to_volume(IChangeVolumeCallback* listener);

    int ref_count_ = 1;
    InitializeResult initialize_result_ = InitializeResult::kNotRun;
    uint32_t window_process_id_ = 0xFFFFFFFF;  // owner of the game window; all bits: none

    // Borrowed from the host: never released.
    IHostcore* m_pIHostcore = nullptr;
    IMainSurface* m_pIMainSurface = nullptr;
    IInputDevice2* m_pIInputDevice2 = nullptr;
    ITimer* m_pITimer = nullptr;
    IWinMsg* m_pIWinMsg = nullptr;
    IMouseWheel* m_pIMouseWheel = nullptr;
    IMsgBox* m_pIMsgBox = nullptr;
    IShutdown* m_pIShutdown = nullptr;
    IVM* m_pIVM = nullptr;
    IVMDebugPause* m_pIVMDebugPause = nullptr;
    IVMFuncName* m_pIVMFuncName = nullptr;
    IVMCallStack* m_pIVMCallStack = nullptr;
    IVMGameMsg* m_pIVMGameMsg = nullptr;
    IVolumeValancer* m_pIVolumeValancer = nullptr;
    IResetFlag* m_pIResetFlag = nullptr;
    IMainWindow* m_pIMainWindow = nullptr;
    // The one host interface the engine releases.
    IKeyState* m_pIKeyState = nullptr;

    // Bound from the service libraries: one reference each, released at teardown.
    IVLTFileManager* m_pIVLTFileManager = nullptr;
    IUngild* m_pIDecodeCG = nullptr;
    IImageEncoder* m_pIEncodeCG = nullptr;
    IFFT* m_pIFFT = nullptr;
    IGraph3* m_pIGraph3 = nullptr;
    ISurfaceFactory* m_pISurfaceFactory = nullptr;
    IDrawText2* m_pIDrawText2 = nullptr;
    IDrawPluginManager* m_pIDrawPluginManager = nullptr;
    IMusicSystem2* m_pIMusicSystem = nullptr;
    ISound2* m_pISound2 = nullptr;
    IXXILoader* m_pIXXILoader = nullptr;
    IXXILoader2* m_pIXXILoader2 = nullptr;
    // Handed out by the draw-plug-in manager: borrowed.
    IDrawPluginDrawer* m_pIDrawPluginDrawer = nullptr;
    IDrawPluginUpdater* m_pIDrawPluginUpdater = nullptr;
    // Handed out by the link-file manager (borrowed) or stand-ins made here (dummy_link_files_).
    IVLTFile* m_pIVLTFileCG = nullptr;
    IVLTFile* m_pIVLTFileWAVE = nullptr;
    IVLTFile* m_pIVLTFileDATA = nullptr;
    IVLTFile* m_pIVLTFileRESOURCE = nullptr;
    IVLTFile* m_pIVLTFileBGM = nullptr;
    std::vector<IVLTFile*> dummy_link_files_;

    // The engine's own objects.
    CErrorMessage* m_pIErrorMessage = nullptr;
    CTarnEngine* m_pIEngine = nullptr;
    CTarnSound* m_pITarnSound = nullptr;
    CTarnMusic* m_pITarnMusic = nullptr;
    CAddInvalidateRect* m_pIAddInvalidateRect = nullptr;
    CGetSurface* m_pIGetSurface = nullptr;
    CCheckClick* m_pICheckClick = nullptr;
    CMsgLog* m_pIMsgLog = nullptr;
    CTimer* m_pITimerGLE = nullptr;
    CCSVFile* m_pICSVFile = nullptr;
    bool debug_mode_ = false;
    bool music_started_ = false;

    // Volume groups and their watchers.
    int master_volume_group_ = 0;
    int sound_volume_group_ = 2;
    int music_volume_group_ = 1;
    int sub_master_volume_group_ = 3;
    CSoundVolume master_volume_;
    CSoundVolume sub_master_volume_;
    std::vector<vesperkit::sound::VolumeLink*> volume_links_;

    vesperkit::frame::FrameLoop frame_loop_;

    // Destroyed after everything above was released, as members outlive the destructor's body.
    vesperkit::adv::SceneKeeper scene_keeper_;
    vesperkit::adv::AdvLogList adv_log_;
};

// The root, made when the library is attached to the process (null if that allocation failed, and
// again once the root was torn down).
extern CTARN* g_pTARN;

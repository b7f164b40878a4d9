#pragma once
// Runs a scene against the plug-ins on the reference host, on a virtual clock.
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "exports_table.h"
#include "frontend.h"
#include "host/joystick.h"
#include "host/device/plugin_host.h"
#include "host/reference_host.h"
#include "host/sound_file_writer.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/modules.h"
#include "recorder.h"
#include "scene.h"
#include "script_paths.h"
#include "variables.h"

namespace vesper_play {

struct PlayerOptions {
    std::string lib_dir;      // where lib<Plugin>.so and the service modules are
    std::string assets_dir;   // cg/, wave/, data/, resource/, bgm/
    std::string out_dir = ".";
    std::string audio_out;    // a WAV file for the mix, or empty
    std::string record;       // live mode: the run written down as a scene, or empty
    int width = 800;
    int height = 600;
    int code_page = 932;
    int cache_megabytes = 64;
    // The device the host lends for view mode 1.
    host::device::DeviceKind device = host::device::DeviceKind::kSoft;
};

enum class Outcome { kPassed = 0, kCheckFailed = 1, kSceneError = 2 };

// The run's clock: virtual time that statements and engine sleeps move. With a frontend, each
// sleep also waits until real time catches up, so the engine plays at its real speed while every
// frame stays the one a headless run computes.
class RunClock : public platform::Clock {
public:
    RunClock(platform::SteppedClock& time, Frontend* frontend) : time_(time), frontend_(frontend) {}
    uint32_t tick_ms() override { return time_.tick_ms(); }
    void sleep_ms(uint32_t ms) override;
    platform::LocalTime local_time() override { return time_.local_time(); }

private:
    platform::SteppedClock& time_;
    Frontend* frontend_;
};

class Runner {
public:
    // Without a frontend the run is headless; a frontend is borrowed and outlives the runner.
    Runner(PlayerOptions options, std::ostream& log, Frontend* frontend = nullptr);
    ~Runner();

    // Stands up the host, loads the sprite engine and calls its Init. Errors go to the log.
    bool start();
    Outcome run(const Scene& scene);

private:
    struct SceneError {
        int line;
        std::string what;
    };
    struct Stopped {};  // the person closed the window, or a check failed in live mode
    void execute(const Scene& scene, const std::vector<Statement>& statements);
    // Runs what the person did since the last statement, and writes it down.
    void take_input(const Scene& scene);
    void advance(const Scene& scene, int64_t ms);
    void record(const Statement& s);
    void presented();
    void execute(const Scene& scene, const Statement& s);
    void call(const Scene& scene, const Statement& s);
    void expect(const Scene& scene, const Statement& s);
    void declare_struct(const Statement& s);
    // The member or element that %p.N… or @a.N… names; with `grow` an array grows to reach it.
    ValueSlot slot_of(const Statement& s, bool grow);
    static std::string path_name(const Argument& variable);
    void refuse(const Statement& s);
    void write_frame(const std::string& name, int line);
    // Writes the window image after each presentation at least `every` ms after the last one.
    void capture_frames(uint32_t every, const std::string& prefix);
    void* plugin_function(const Statement& s, const std::string& plugin);
    platform::ModuleHandle load_plugin(const std::string& plugin, int line);
    void report(const std::string& text);  // an error report, printed as it happens
    platform::MessageBoxAnswer answer_box(const platform::MessageBoxRequest& request);
    void fail_check(const Scene& scene, int line, const std::string& what);

    PlayerOptions options_;
    std::ostream& log_;
    platform::SteppedClock clock_;
    Frontend* frontend_;
    RunClock run_clock_;
    host::ReferenceHost host_;
    Variables variables_;
    std::map<std::string, platform::ModuleHandle> plugins_;
    int reports_since_check_ = 0;
    // Answers given by `!answer`, for the next boxes in turn: a Retry that shows the box again
    // takes the next one.
    std::deque<platform::MessageBoxAnswer> pending_answers_;
    bool checks_failed_ = false;
    uint32_t capture_every_ = 0, capture_start_ = 0, next_capture_ = 0;
    std::string capture_prefix_;
    std::unique_ptr<host::WavFileSink> audio_sink_;  // the mix of the whole run, when asked for
    std::unique_ptr<host::AudioSink> tee_sink_;      // both the file and the speakers
    std::unique_ptr<Recorder> recorder_;
    // Offered to the plug-ins from the first `!joysticks` on; before it the host has no joystick.
    std::unique_ptr<host::Joystick> joystick_;
    std::vector<std::string> answers_given_;  // by the person during the current statement
    // The device, its plug-in host and setting; they outlive the engine, which lets go of them first.
    std::unique_ptr<host::device::DeviceStandIns> devices_;
};

}  // namespace vesper_play

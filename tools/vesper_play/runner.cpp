/*
 * Drives a parsed scene through the plug-ins on a reference host whose clock moves only when
 * statements, engine sleeps or message pumps move it, so a headless run and a live run compute the
 * same frames. run walks the statements in order and dispatches each by kind to a plug-in call, a
 * check, a variable change or an input. After each statement the audio mix is rendered up to the
 * virtual time and, live, the statement is written to the recorder. Live input from the frontend
 * runs between statements and between the 10 ms steps of a wait. Scene errors and live check
 * failures unwind as exceptions to run, which turns them into an Outcome; headless check failures
 * are only logged and remembered.
 */
#include "runner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "host/audio_mixer.h"
#include "host/png_codec.h"
#include "platform/codepage.h"
#include "platform/media.h"
#include "platform/modules.h"
#include "platform/window.h"

namespace vesper_play {
namespace {

// Formats a call result for failure messages: a float goes through a stream, a void result reads
// "nothing", and anything else prints as its integer.
std::string show(const CallResult& r) {
    if (r.kind == CallResult::Kind::kFloat) {
        std::ostringstream o;
        o << r.real;
        return o.str();
    }
    return r.kind == CallResult::Kind::kVoid ? "nothing" : std::to_string(r.integer);
}

// Formats an expected value the way a scene writes it: strings are converted from the code page to
// UTF-8 and quoted, and lists come out as [1, 2] or ["a", "b"].
std::string show(const Expected& e) {
    std::ostringstream o;
    switch (e.kind) {
    case Expected::Kind::kInt: o << e.integer; break;
    case Expected::Kind::kFloat: o << e.real; break;
    case Expected::Kind::kString: o << '"' << platform::to_utf8(e.text) << '"'; break;
    case Expected::Kind::kIntList:
    case Expected::Kind::kStringList: {
        o << '[';
        const size_t n = e.kind == Expected::Kind::kIntList ? e.integers.size() : e.texts.size();
        for (size_t i = 0; i < n; ++i) {
            if (i) o << ", ";
            if (e.kind == Expected::Kind::kIntList)
                o << e.integers[i];
            else
                o << '"' << platform::to_utf8(e.texts[i]) << '"';
        }
        o << ']';
        break;
    }
    }
    return o.str();
}

// A void result never matches. A float on either side is compared as doubles within 1e-5, so a
// float result of 2.000001 matches an expected 2; otherwise the integers are compared.
bool result_matches(const CallResult& r, const Expected& e) {
    if (r.kind == CallResult::Kind::kVoid) return false;
    const double value = r.kind == CallResult::Kind::kFloat ? r.real : double(r.integer);
    if (e.kind == Expected::Kind::kFloat) return std::fabs(value - e.real) <= 1e-5;
    if (r.kind == CallResult::Kind::kFloat) return std::fabs(value - double(e.integer)) <= 1e-5;
    // Results are 32-bit: 0xFFFFFFFF and -1 are the same answer.
    return static_cast<int32_t>(r.integer) == static_cast<int32_t>(e.integer);
}

// Gives the word that `!answer` takes for an answer; anything but retry or cancel is written as
// ok.
const char* answer_word(platform::MessageBoxAnswer a) {
    switch (a) {
    case platform::MessageBoxAnswer::kRetry: return "retry";
    case platform::MessageBoxAnswer::kCancel: return "cancel";
    default: return "ok";
    }
}

// Hands the mix to two sinks: the WAV file and the speakers.
class TeeSink final : public host::AudioSink {
public:
    TeeSink(host::AudioSink& a, host::AudioSink& b) : a_(a), b_(b) {}
    // Each block of frames goes to the first sink, then the same span to the second.
    void write(std::span<const int16_t> stereo_frames) override {
        a_.write(stereo_frames);
        b_.write(stereo_frames);
    }

private:
    host::AudioSink& a_;
    host::AudioSink& b_;
};

}  // namespace

// Virtual time moves first; live, the frontend then waits for real time to catch up with the new
// tick.
void RunClock::sleep_ms(uint32_t ms) {
    time_.sleep_ms(ms);
    if (frontend_) frontend_->pace(time_.tick_ms());
}

// Installs the run clock, the code page and the message box hook as process-wide platform state,
// and the destructor takes them back, so only one runner should be alive at a time.
Runner::Runner(PlayerOptions options, std::ostream& log, Frontend* frontend)
    : options_(std::move(options)), log_(log), clock_(100000), frontend_(frontend), run_clock_(clock_, frontend),
      host_(host::HostConfig{options_.width, options_.height, 32, options_.assets_dir}) {
    platform::set_clock(&run_clock_);
    platform::set_ansi_code_page(options_.code_page);
    platform::set_message_box_sink([this](const platform::MessageBoxRequest& r) { return answer_box(r); });
    host_.vm.error_msg.on_show = [this](const std::string& text) { report(text); };
    // A plug-in that keeps the script thread (the logo's Run) moves the virtual clock by pumping
    // messages: one display refresh at 60 Hz each.
    host_.win_msg.wait_per_pump(16);
    // The mix is written as the virtual clock moves: after each statement, the time it took.
    if (!options_.audio_out.empty()) audio_sink_ = std::make_unique<host::WavFileSink>(options_.audio_out);
    host::AudioSink* speakers = frontend_ ? frontend_->audio_sink() : nullptr;
    if (audio_sink_ && speakers) tee_sink_ = std::make_unique<TeeSink>(*audio_sink_, *speakers);
    // The mix goes to the tee when both a WAV file and speakers exist, otherwise to whichever one
    // exists, otherwise to no sink.
    host::mixer().set_sink(tee_sink_ ? tee_sink_.get() : audio_sink_ ? audio_sink_.get() : speakers);
    // The mix starts at the current virtual time, so later render_until calls cover only the time
    // the run itself moves.
    host::mixer().restart_at(clock_.tick_ms());
    host_.main_surface.on_present = [this] { presented(); };
    // Recording needs a frontend: a headless run ignores the record option.
    if (frontend_ && !options_.record.empty()) recorder_ = std::make_unique<Recorder>(options_.record);
}

Runner::~Runner() {
    // The mix is rendered up to the last tick before the sink is removed, so the WAV file ends at
    // the run's final time.
    host::mixer().render_until(clock_.tick_ms());
    host::mixer().set_sink(nullptr);
    // The tee holds a reference to the file sink, so the tee is released first.
    tee_sink_.reset();
    audio_sink_.reset();
    // Writes any wait still pending after the last recorded line.
    if (recorder_) recorder_->flush();
    // Cleared so that no presentation calls back into a runner being destroyed.
    host_.main_surface.on_present = nullptr;
    host_.release_root();
    platform::set_message_box_sink(nullptr);
    platform::set_clock(nullptr);
}

bool Runner::start() {
    if (audio_sink_ && !audio_sink_->is_open()) {
        log_ << "cannot write the mix to " << options_.audio_out << "\n";
        return false;
    }
    if (recorder_ && !recorder_->is_open()) {
        log_ << "cannot write the recording to " << options_.record << "\n";
        return false;
    }
    std::string why;
    devices_ = std::make_unique<host::device::DeviceStandIns>(host_, options_.device, &why);
    if (!devices_->device()) {
        log_ << "no device for the Direct3D view: " << why << "\n";
        return false;
    }
    host_.load_service_modules(options_.lib_dir);
    platform::ModuleHandle engine = load_plugin("Vesperkit", 0);
    if (!engine) return false;
    // Init takes the host core and the cache size in megabytes and answers 1 on success; any other
    // answer, or a missing export, fails the start.
    auto init = reinterpret_cast<int (*)(IHostcore*, int)>(platform::find_export(engine, "Init"));
    if (!init || init(host_.hostcore(), options_.cache_megabytes) != 1) {
        log_ << "the sprite engine did not start\n";
        return false;
    }
    return true;
}

platform::ModuleHandle Runner::load_plugin(const std::string& plugin, int line) {
    if (auto it = plugins_.find(plugin); it != plugins_.end()) return it->second;
    platform::ModuleHandle m = host_.load_plugin(options_.lib_dir, plugin);
    if (!m) {
        log_ << (line ? "line " + std::to_string(line) + ": " : "") << "cannot load the plug-in " << plugin << " from "
             << options_.lib_dir << "\n";
        return nullptr;
    }
    plugins_[plugin] = m;
    return m;
}

// Every report counts toward the next `!errors` check. A newline is added only when the text does
// not already end with one.
void Runner::report(const std::string& text) {
    ++reports_since_check_;
    log_ << "[report] " << platform::to_utf8(text) << (text.empty() || text.back() != '\n' ? "\n" : "");
}

// Answers come first from queued `!answer` statements, then from the person when live. Otherwise a
// default is used: Cancel for Retry/Cancel boxes, No for Yes/No boxes, and Ok for the rest.
platform::MessageBoxAnswer Runner::answer_box(const platform::MessageBoxRequest& request) {
    report((request.has_title ? request.title + ": " : std::string()) + request.text);
    if (!pending_answers_.empty()) {
        const platform::MessageBoxAnswer answer = pending_answers_.front();
        pending_answers_.pop_front();
        return answer;
    }
    if (frontend_) {
        // The person's answer is written down before the statement that showed the box.
        const platform::MessageBoxAnswer answer = frontend_->ask(request);
        // When replayed, this line queues the answer in pending_answers_, so the headless run
        // answers the same box the same way.
        answers_given_.push_back(std::string("!answer ") + answer_word(answer));
        return answer;
    }
    switch (request.buttons) {
    case platform::MessageBoxButtons::kRetryCancel: return platform::MessageBoxAnswer::kCancel;
    case platform::MessageBoxButtons::kYesNo: return platform::MessageBoxAnswer::kNo;
    default: return platform::MessageBoxAnswer::kOk;
    }
}

// Headless, a failed check is logged and the run goes on; run then returns kCheckFailed at the
// end.
void Runner::fail_check(const Scene& scene, int line, const std::string& what) {
    checks_failed_ = true;
    const std::string message = scene.file + ":" + std::to_string(line) + ": " + what;
    log_ << message << "\n";
    if (!frontend_) return;
    // Live, the run stops on the failing frame so that the person sees it.
    frontend_->hold(message);
    throw Stopped{};
}

// A SceneError ends the run with kSceneError whatever the checks did. Stopped, from a closed
// window or a failed live check, falls through to the check result.
Outcome Runner::run(const Scene& scene) {
    try {
        execute(scene, scene.statements);
        // Live, input given after the last statement is still run and recorded.
        if (frontend_) take_input(scene);
    } catch (const SceneError& e) {
        const std::string message = scene.file + ":" + std::to_string(e.line) + ": " + e.what;
        log_ << message << "\n";
        if (frontend_) frontend_->hold(message);
        return Outcome::kSceneError;
    } catch (const Stopped&) {
    }
    return checks_failed_ ? Outcome::kCheckFailed : Outcome::kPassed;
}

// Before each statement, live input is run. After the statement, the mix is rendered up to the
// virtual time it reached, and then the statement is recorded.
void Runner::execute(const Scene& scene, const std::vector<Statement>& statements) {
    for (const Statement& s : statements) {
        if (frontend_) take_input(scene);
        try {
            execute(scene, s);
        } catch (...) {
            // The statement that failed ends the recording, so that its replay fails the same way.
            record(s);
            throw;
        }
        host::mixer().render_until(clock_.tick_ms());
        record(s);
    }
}

void Runner::record(const Statement& s) {
    // A loop is written as the statements it ran; a wait as the pieces around the input in it.
    if (!recorder_ || s.kind == Statement::Kind::kRepeat || s.kind == Statement::Kind::kAdvance) return;
    // Answers given while the statement ran are written ahead of it, then cleared so that the next
    // statement starts with none.
    for (const std::string& answer : answers_given_) recorder_->line(answer);
    answers_given_.clear();
    recorder_->line(s.source);
}

// A closed window stops the run by unwinding to run. Each input statement runs and is recorded at
// once, and Recorder::line first writes the wait elapsed so far, which splits an `!advance` around
// the input.
void Runner::take_input(const Scene& scene) {
    if (frontend_->closed()) throw Stopped{};
    for (const Statement& s : frontend_->take_input()) {
        execute(scene, s);
        if (recorder_) recorder_->line(s.source);
    }
}

// Example: a 25 ms wait runs steps of 10, 10 and 5, and a zero or negative wait runs none. Live,
// an `!advance 100` with a key pressed after the third step records `!advance 30`, then the key,
// then `!advance 70` when the next line comes.
void Runner::advance(const Scene& scene, int64_t ms) {
    // In steps of 10 ms, mixing each, so that fades and ends are heard when they happen; live, the
    // person's input lands between steps, and the recording splits the wait there.
    for (int64_t left = ms; left > 0; left -= 10) {
        const uint32_t step = static_cast<uint32_t>(std::min<int64_t>(left, 10));
        clock_.advance(step);
        host::mixer().render_until(clock_.tick_ms());
        if (!frontend_) continue;
        frontend_->pace(clock_.tick_ms());
        if (recorder_) recorder_->elapse(step);
        take_input(scene);
    }
}

// The frontend sees every presentation, while capture writes at most one frame per interval. Both
// sides subtract capture_start_ in unsigned arithmetic, so the comparison holds across a wrap of
// the tick counter. Example: with a start of 1000 and an interval of 100, a present at 1000 writes
// -000000.png and moves the next capture to 1100, while a present at 1050 is skipped.
void Runner::presented() {
    if (frontend_) frontend_->presented(host_.main_surface);
    if (!capture_every_) return;
    // Frames shown while a plug-in keeps the script thread (the logo's Run) are captured too.
    const uint32_t now = clock_.tick_ms();
    if (now - capture_start_ < next_capture_ - capture_start_) return;
    char name[64];
    std::snprintf(name, sizeof name, "-%06u.png", now - capture_start_);
    write_frame(capture_prefix_ + name, 0);
    next_capture_ = now + capture_every_;
}

// Dispatches one statement by kind; every scene error thrown here carries the statement's line.
void Runner::execute(const Scene& scene, const Statement& s) {
    using K = Statement::Kind;
    switch (s.kind) {
    case K::kCall: call(scene, s); break;
    case K::kExpect: expect(scene, s); break;
    // A name holds either strings or ints. Declaring it erases the name from the other map and
    // replaces any old array with a new empty one; any type word but string makes an int array.
    case K::kArray:
        if (s.types[0] == "string") {
            variables_.int_arrays.erase(s.name);
            variables_.string_arrays[s.name] = std::make_unique<host::ScriptStringArray>();
        } else {
            variables_.string_arrays.erase(s.name);
            variables_.int_arrays[s.name] = std::make_unique<host::ScriptIntArray>();
        }
        break;
    case K::kStruct: declare_struct(s); break;
    case K::kSet: {
        // Setting may grow an array to reach the element that the path names.
        const ValueSlot slot = slot_of(s, true);
        try {
            set_slot(slot, *s.expected, path_name(s.variable));
        } catch (const PathError& e) {
            throw SceneError{s.line, e.what};
        }
        break;
    }
    case K::kRefuse: refuse(s); break;
    // The counter resets after each check, passed or not, so each `!errors` counts only the
    // reports since the one before it.
    case K::kErrors:
        if (reports_since_check_ != s.numbers[0])
            fail_check(scene, s.line, "expected " + std::to_string(s.numbers[0]) + " error reports, saw " +
                                          std::to_string(reports_since_check_));
        reports_since_check_ = 0;
        break;
    case K::kAnswer:
        // Queued for later boxes; any word but retry or cancel queues Ok.
        pending_answers_.push_back(s.name == "retry"    ? platform::MessageBoxAnswer::kRetry
                                   : s.name == "cancel" ? platform::MessageBoxAnswer::kCancel
                                                        : platform::MessageBoxAnswer::kOk);
        break;
    case K::kFrame: write_frame(s.name, s.line); break;
    case K::kCapture: capture_frames(static_cast<uint32_t>(s.numbers[0]), s.name); break;
    case K::kKey: {
        const int vk = static_cast<int>(s.numbers[0]);
        // Both key tables follow the key, and only a press down is also queued as an input press.
        host_.key_state.set_down(vk, s.numbers[1] != 0);
        host_.keyboard.set_down(vk, s.numbers[1] != 0);
        if (s.numbers[1]) host_.input.press(vk);
        break;
    }
    case K::kMouse: host_.input.set_cursor(static_cast<int>(s.numbers[0]), static_cast<int>(s.numbers[1])); break;
    case K::kMouseOff: host_.input.set_cursor_off(); break;
    case K::kWheel: host_.wheel.roll(static_cast<int>(s.numbers[0]), static_cast<int>(s.numbers[1])); break;
    case K::kAdvance: advance(scene, s.numbers[0]); break;
    case K::kPause:
        if (frontend_) frontend_->pause();
        break;
    case K::kJoysticks:
        // The joystick is created and offered to the host once; later `!joysticks` statements only
        // change how many devices it reports.
        if (!joystick_) {
            joystick_ = std::make_unique<host::Joystick>();
            host_.provide(IID_IJoystick, joystick_.get(), "IJoystick");
        }
        joystick_->set_device_count(static_cast<int>(s.numbers[0]));
        break;
    case K::kJoystickButton:
    case K::kJoystickAxis:
        // The index must be below the device count set by `!joysticks`.
        if (!joystick_ || s.numbers[0] >= joystick_->GetNumofDevice())
            throw SceneError{s.line, "joystick " + std::to_string(s.numbers[0]) + " was not connected with !joysticks"};
        if (s.kind == K::kJoystickButton)
            joystick_->set_button(int(s.numbers[0]), int(s.numbers[1]), s.numbers[2] != 0);
        else
            joystick_->set_axis(int(s.numbers[0]), int(s.numbers[1]), static_cast<float>(s.position));
        break;
    case K::kFocus:
        // The engine sleeps while another process's window is active; none at all counts as that.
        platform::set_active_window(s.numbers[0] ? host_.main_window.GetHandle() : nullptr);
        break;
    case K::kVolume: host_.volume.set_volume(static_cast<int>(s.numbers[0]), static_cast<int>(s.numbers[1])); break;
    case K::kMute: host_.volume.set_mute(static_cast<int>(s.numbers[0]), s.numbers[1] != 0); break;
    case K::kRepeat:
        // The body runs N times through the list form of execute, so each inner statement takes
        // input, mixes and is recorded on its own; a count of zero or less runs the body no times.
        for (int64_t i = 0; i < s.numbers[0]; ++i) execute(scene, s.body);
        break;
    case K::kSettle:
        // A stream timeout is a check failure, not a scene error.
        if (!platform::wait_for_streams(static_cast<uint32_t>(s.numbers[0])))
            fail_check(scene, s.line, "the movie streams did not deliver their pictures within " +
                                          std::to_string(s.numbers[0]) + " ms");
        break;
    case K::kLoad:
        // The load goes through the cache, so later calls to this plug-in find it already loaded.
        if (!export_lists().count(s.plugin)) throw SceneError{s.line, "unknown plug-in " + s.plugin};
        if (!load_plugin(s.plugin, s.line)) throw SceneError{s.line, "cannot load the plug-in " + s.plugin};
        break;
    }
}

// Loads the plug-in if needed and looks up the export that the statement names; either failure is
// a scene error.
void* Runner::plugin_function(const Statement& s, const std::string& plugin) {
    platform::ModuleHandle m = load_plugin(plugin, s.line);
    if (!m) throw SceneError{s.line, "cannot load the plug-in " + plugin};
    void* f = platform::find_export(m, s.name.c_str());
    if (!f) throw SceneError{s.line, plugin + " does not export " + s.name};
    return f;
}

// All checks run before the plug-in is loaded: the plug-in must be known, the export must be
// known, the arguments must fit the export's list, and every %struct argument must be declared. A
// call without a plug-in name goes to Vesperkit, and the result is checked only when the statement
// gives one.
void Runner::call(const Scene& scene, const Statement& s) {
    const std::string plugin = s.plugin.empty() ? "Vesperkit" : s.plugin;
    const auto& lists = export_lists();
    auto list = lists.find(plugin);
    if (list == lists.end()) throw SceneError{s.line, "unknown plug-in " + plugin};
    auto entry = list->second.find(s.name);
    if (entry == list->second.end()) throw SceneError{s.line, plugin + " has no export " + s.name};
    if (std::string why = check_arguments(entry->second, s.arguments); !why.empty())
        throw SceneError{s.line, s.name + ": " + why};
    for (const Argument& a : s.arguments)
        if (a.kind == Argument::Kind::kStructVariable && !variables_.struct_variable(a.text))
            throw SceneError{s.line, "structure %" + a.text + " was not declared with !struct"};
    void* function = plugin_function(s, plugin);
    CallContext context{variables_, host_.hostcore(), {}};
    const CallResult result = entry->second.invoke(function, context, s.arguments);
    if (s.expected && !result_matches(result, *s.expected))
        fail_check(scene, s.line, s.name + " returned " + show(result) + ", expected " + show(*s.expected));
}

// Example: struct p with path {2, 0} gives "%p.2.0"; any other kind is spelled with @, and an
// empty path gives just the name.
std::string Runner::path_name(const Argument& variable) {
    std::string name = (variable.kind == Argument::Kind::kStructVariable ? "%" : "@") + variable.text;
    for (int64_t index : variable.path) {
        name += '.';
        name += std::to_string(index);
    }
    return name;
}

// Builds a struct shape from the type words, plus a page that holds it; declaring the same name
// again replaces both. A nested %q must already be declared, and its shape is copied into this
// one.
void Runner::declare_struct(const Statement& s) {
    host::ScriptShape shape{kScriptStruct, {}};
    for (const std::string& t : s.types) {
        if (t[0] == '%') {
            // Example: "%q[]" has size 4, so array is true and inner is "q"; "%q" gives the same
            // inner name as a plain nested structure.
            const bool array = t.size() > 3 && t.compare(t.size() - 2, 2, "[]") == 0;
            const std::string inner = t.substr(1, t.size() - 1 - (array ? 2 : 0));
            auto it = variables_.shapes.find(inner);
            if (it == variables_.shapes.end()) throw SceneError{s.line, "structure %" + inner + " was not declared with !struct"};
            shape.members.push_back(array ? host::ScriptShape{kScriptStructArray, {it->second}} : it->second);
            continue;
        }
        // Any type word not listed here becomes a string member.
        const int type = t == "int"     ? kScriptInt
                         : t == "float" ? kScriptFloat
                         : t == "bool"  ? kScriptBool
                         : t == "int[]" ? kScriptIntArray
                         : t == "list"  ? kScriptIntList
                                        : kScriptString;
        shape.members.push_back({type, {}});
    }
    auto page = std::make_unique<host::ScriptPage>(shape);
    // Initial ints fill members from 0 in order; initial strings are then set on members from 0,
    // each read as a string.
    for (size_t i = 0; s.expected && i < s.expected->integers.size(); ++i)
        page->at(int(i)) = static_cast<int>(s.expected->integers[i]);
    for (size_t i = 0; s.expected && i < s.expected->texts.size(); ++i)
        static_cast<IString*>(page->GetMember(int(i)))->Set(s.expected->texts[i].c_str());
    variables_.shapes[s.name] = std::move(shape);
    variables_.structs[s.name] = std::move(page);
}

// A struct must be declared, and a string array accepts only a string value. Path errors become
// scene errors that name the full path.
ValueSlot Runner::slot_of(const Statement& s, bool grow) {
    const std::string& name = s.variable.text;
    IPage* page = nullptr;
    IArray* array = nullptr;
    if (s.variable.kind == Argument::Kind::kStructVariable) {
        page = variables_.struct_variable(name);
        if (!page) throw SceneError{s.line, "structure %" + name + " was not declared with !struct"};
    } else {
        if (variables_.string_arrays.count(name) && s.expected && s.expected->kind != Expected::Kind::kString)
            throw SceneError{s.line, "@" + name + " holds strings"};
        array = variables_.array_variable(name);
    }
    try {
        return resolve_path(page, array, s.variable.path, grow);
    } catch (const PathError& e) {
        throw SceneError{s.line, path_name(s.variable) + ": " + e.what};
    }
}

// With no path the whole variable is the target; otherwise it is the member or element the path
// names, which must be a struct, int array, int list or struct array. Each word sets one fault and
// leaves the others, so faults add up until `none` clears them all. The starting index is clamped
// to 0..INT_MAX.
void Runner::refuse(const Statement& s) {
    IInterface* target = nullptr;
    if (s.variable.path.empty()) {
        if (s.variable.kind == Argument::Kind::kStructVariable)
            target = variables_.struct_variable(s.variable.text);
        else
            target = variables_.array_variable(s.variable.text);
        if (!target) throw SceneError{s.line, "structure %" + s.variable.text + " was not declared with !struct"};
    } else {
        const ValueSlot slot = slot_of(s, false);
        // A path slot is either a page member or an array element; the type test that follows
        // drops anything that cannot carry faults.
        target = slot.page ? static_cast<IInterface*>(slot.page->GetMember(slot.index))
                           : static_cast<IInterface*>(static_cast<IPage*>(slot.array->GetElement(slot.index)));
        if (slot.type() != kScriptStruct && slot.type() != kScriptIntArray && slot.type() != kScriptIntList &&
            slot.type() != kScriptStructArray)
            target = nullptr;
    }
    host::ScriptFaults* faults = nullptr;
    if (auto* a = dynamic_cast<host::ScriptIntArray*>(target)) faults = &a->faults();
    if (auto* p = dynamic_cast<host::ScriptPage*>(target)) faults = &p->faults();
    if (auto* a = dynamic_cast<host::ScriptStructArray*>(target)) faults = &a->faults();
    if (!faults) throw SceneError{s.line, path_name(s.variable) + " is not a structure or an int or structure array"};
    const int from = static_cast<int>(std::clamp<int64_t>(s.numbers[1], 0, INT_MAX));
    if (s.name == "none") *faults = host::ScriptFaults{};
    if (s.name == "resize") faults->refuse_resize = true;
    if (s.name == "set") faults->refuse_set_from = from;
    if (s.name == "read") faults->refuse_read_from = from;
}

// With a path, the slot is read and compared by the expected kind: strings exactly, int lists
// element by element, floats within 1e-5, and everything else as 32-bit ints. Without a path, the
// variable's kind picks the comparison, and an expected value of the wrong kind is a scene error.
void Runner::expect(const Scene& scene, const Statement& s) {
    const Expected& e = *s.expected;
    const std::string& name = s.variable.text;
    std::string actual;
    bool same = false;
    if (!s.variable.path.empty()) {
        const ValueSlot slot = slot_of(s, false);
        Expected seen;
        try {
            seen = read_slot(slot, e, path_name(s.variable));
        } catch (const PathError& error) {
            throw SceneError{s.line, error.what};
        }
        const bool equal = e.kind == Expected::Kind::kString    ? seen.text == e.text
                           : e.kind == Expected::Kind::kIntList ? seen.integers == e.integers
                           : e.kind == Expected::Kind::kFloat   ? std::fabs(seen.real - e.real) <= 1e-5
                                                                : static_cast<int32_t>(seen.integer) ==
                                                                      static_cast<int32_t>(e.integer);
        if (!equal) {
            std::string where = name;
            for (int64_t index : s.variable.path) {
                where += '.';
                where += std::to_string(index);
            }
            fail_check(scene, s.line, "!expect " + where + " is " + show(seen) + ", expected " + show(e));
        }
        return;
    }
    switch (s.variable.kind) {
    case Argument::Kind::kIntVariable: {
        if (e.kind != Expected::Kind::kInt) throw SceneError{s.line, "&" + name + " is compared with an int"};
        const int v = *variables_.int_variable(name);
        same = v == static_cast<int32_t>(e.integer);
        actual = std::to_string(v);
        break;
    }
    case Argument::Kind::kStringVariable: {
        if (e.kind != Expected::Kind::kString) throw SceneError{s.line, "$" + name + " is compared with a string"};
        const std::string v = variables_.string_variable(name)->text();
        same = v == e.text;
        actual = '"' + platform::to_utf8(v) + '"';
        break;
    }
    case Argument::Kind::kArrayVariable: {
        Expected seen;
        // A name found among the string arrays is compared as strings; any other name is read as
        // an int array.
        if (auto it = variables_.string_arrays.find(name); it != variables_.string_arrays.end()) {
            if (e.kind != Expected::Kind::kStringList) throw SceneError{s.line, "@" + name + " holds strings"};
            seen.kind = Expected::Kind::kStringList;
            seen.texts = it->second->values();
            same = seen.texts == e.texts;
        } else {
            if (e.kind != Expected::Kind::kIntList) throw SceneError{s.line, "@" + name + " holds ints"};
            seen.kind = Expected::Kind::kIntList;
            auto* array = static_cast<host::ScriptIntArray*>(variables_.array_variable(name));
            for (int v : array->values()) seen.integers.push_back(v);
            same = seen.integers == e.integers;
        }
        actual = show(seen);
        break;
    }
    default: throw SceneError{s.line, "!expect compares &int, $string or @array variables"};
    }
    if (!same) fail_check(scene, s.line, "!expect " + name + " is " + actual + ", expected " + show(e));
}

// Capture starts at the current tick, so the next presentation writes a frame. An interval of 0
// stops capturing, because presented then returns early.
void Runner::capture_frames(uint32_t every, const std::string& prefix) {
    capture_every_ = every;
    capture_prefix_ = prefix;
    capture_start_ = next_capture_ = clock_.tick_ms();
}

void Runner::write_frame(const std::string& name, int line) {
    auto& surface = host_.main_surface;
    host::Image image;
    image.width = surface.GetWidth();
    image.height = surface.GetHeight();
    const auto& window = surface.window_image();
    image.bgra.resize(size_t(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(window.begin() + size_t(y) * surface.GetPitch(), size_t(image.width) * 4,
                    image.bgra.begin() + size_t(y) * image.width * 4);
    std::error_code ec;
    std::filesystem::create_directories(options_.out_dir, ec);
    const std::string path = options_.out_dir + "/" + name;
    if (host::write_file_atomically(path, host::encode_png(image, false))) {
        log_ << "wrote " << path << "\n";
        return;
    }
    // A capture runs inside a presentation, where no scene error may be thrown.
    if (line == 0) {
        log_ << "cannot write " << path << "\n";
        checks_failed_ = true;
        return;
    }
    throw SceneError{line, "cannot write " + path};
}

}  // namespace vesper_play

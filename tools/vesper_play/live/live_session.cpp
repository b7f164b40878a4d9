/*
 * Live mode's Frontend: SDL events become scene statement lines, which are parsed like any scene
 * text and queued in `input_`, so live input and a recorded scene pass through the same parser.
 * Events are drained in `take_input`, `closed` and `pace`, and handled one by one while `pace`,
 * `pause` and `hold` wait. `closed_`, `paused_` and the pacing fields `tied_`, `run_base_` and
 * `real_base_` are shared by these waits: a pause or a dialog clears `tied_` so the next `pace`
 * ties the clocks afresh. Only `open` makes a session, and teardown runs in the reverse order of
 * start-up.
 */
#include "live/live_session.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "live/key_map.h"
#include "parse.h"
#include "platform/codepage.h"

namespace vesper_play::live {
namespace {

// When the run falls behind the real clock by more than this (a slow frame, a pause, a dialog), it
// is not hurried to catch up: the two clocks are tied again at the present moment.
constexpr Uint64 kMaxLagMs = 250;

// Any icon other than stop or warning is shown as information.
SDL_MessageBoxFlags box_flags(platform::MessageBoxIcon icon) {
    switch (icon) {
    case platform::MessageBoxIcon::kStop: return SDL_MESSAGEBOX_ERROR;
    case platform::MessageBoxIcon::kWarning: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

// The session exists before any subsystem starts, so on each early return its destructor quits
// exactly the subsystems whose flags were already set.
std::unique_ptr<LiveSession> LiveSession::open(const LiveOptions& options, std::string& error) {
    std::unique_ptr<LiveSession> session(new LiveSession(options));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    session->video_ = true;
    if (!options.mute) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio device: ") + SDL_GetError() + " (--mute plays without sound)";
            return nullptr;
        }
        session->audio_started_ = true;
        // `SdlAudioSink::open` writes its own reason into `error`; only the hint is appended.
        session->audio_ = SdlAudioSink::open(error);
        if (!session->audio_) {
            error += " (--mute plays without sound)";
            return nullptr;
        }
    }
    // Joysticks are optional: without the subsystem the game simply has none.
    session->joysticks_started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    session->window_ = LiveWindow::open(options.title, options.width, options.height, options.filter, error);
    if (!session->window_) return nullptr;
    return session;
}

// The sink drains and is destroyed before the audio subsystem quits, the window before video, and
// the joysticks are closed before their subsystem.
LiveSession::~LiveSession() {
    if (audio_) audio_->drain();
    audio_.reset();
    window_.reset();
    for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
    if (joysticks_started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// Each line becomes a one-statement scene named "live"; a line that fails to parse is dropped
// without a word.
void LiveSession::queue(const std::string& line) {
    std::string error;
    auto scene = parse_scene("live", line, error);
    if (!scene || scene->statements.size() != 1) return;  // never: the lines are made here
    input_.push_back(std::move(scene->statements.front()));
}

// A position on a bar is reported as `!mouse off`.
void LiveSession::move_mouse(int wx, int wy) {
    int px = 0, py = 0;
    const std::string line = window_->to_picture(wx, wy, px, py)
                                 ? "!mouse " + std::to_string(px) + " " + std::to_string(py)
                                 : std::string("!mouse off");
    // Only where the mouse is when the game next looks counts: a run of moves is one statement.
    if (!input_.empty() && (input_.back().kind == Statement::Kind::kMouse || input_.back().kind == Statement::Kind::kMouseOff))
        input_.pop_back();
    queue(line);
}

// A device already open here, such as one reported twice, is not added to the list again.
void LiveSession::joystick_added(int device_index) {
    SDL_Joystick* j = SDL_JoystickOpen(device_index);
    if (!j || joystick_number(SDL_JoystickInstanceID(j)) >= 0) return;
    joysticks_.push_back(j);
    queue("!joysticks " + std::to_string(joysticks_.size()));
}

// Later joysticks move down one place: removing number 0 of two makes the former number 1 the new
// 0, and the new count is queued.
void LiveSession::joystick_removed(SDL_JoystickID id) {
    const int n = joystick_number(id);
    if (n < 0) return;
    SDL_JoystickClose(joysticks_[size_t(n)]);
    joysticks_.erase(joysticks_.begin() + n);
    queue("!joysticks " + std::to_string(joysticks_.size()));
}

int LiveSession::joystick_number(SDL_JoystickID id) const {
    for (size_t i = 0; i < joysticks_.size(); ++i)
        if (SDL_JoystickInstanceID(joysticks_[i]) == id) return static_cast<int>(i);
    return -1;
}

// Returns true only for a key or button press during a pause; such a press is swallowed and not
// queued.
bool LiveSession::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
        // Events for any other window are ignored.
        if (e.window.windowID != window_->id()) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: queue("!focus on"); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: queue("!focus off"); break;
        case SDL_WINDOWEVENT_LEAVE: queue("!mouse off"); break;
        case SDL_WINDOWEVENT_EXPOSED:
        // The last picture is drawn again, letterboxed to the new output size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: window_->redraw(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key's repeats change nothing the game can see: it is down already.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        // Checked before the pause test, so a snapshot can be taken while paused, and its key is
        // never passed on as `!key`.
        if (e.key.keysym.sym == kSnapshotKey) {
            if (down) queue("!frame snapshot-" + std::to_string(++snapshots_) + ".png");
            break;
        }
        // Releases still pass during a pause, so the game sees the key come up.
        if (paused_ && down) return true;
        if (const int vk = virtual_key(e.key.keysym.sym))
            queue("!key " + std::to_string(vk) + (down ? " down" : " up"));
        break;
    }
    case SDL_MOUSEMOTION: move_mouse(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (paused_ && down) return true;
        // The buttons' virtual keys: left 0x01, right 0x02, middle 0x04.
        const int vk = e.button.button == SDL_BUTTON_LEFT    ? 1
                       : e.button.button == SDL_BUTTON_RIGHT ? 2
                       : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                              : 0;
        // The position is queued before the button, so the game sees the press where it happened.
        move_mouse(e.button.x, e.button.y);
        if (vk) queue("!key " + std::to_string(vk) + (down ? " down" : " up"));
        break;
    }
    case SDL_MOUSEWHEEL: {
        // With a flipped direction the sign is inverted, so positive always means away from the
        // person.
        const int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // Away from the person counts forward, towards the person backward.
        if (y > 0) queue("!wheel " + std::to_string(y) + " 0");
        if (y < 0) queue("!wheel 0 " + std::to_string(-y));
        break;
    }
    case SDL_JOYDEVICEADDED: joystick_added(e.jdevice.which); break;
    case SDL_JOYDEVICEREMOVED: joystick_removed(e.jdevice.which); break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // Buttons of a joystick not in the list are dropped.
        if (const int n = joystick_number(e.jbutton.which); n >= 0)
            queue("!joystick " + std::to_string(n) + " button " + std::to_string(e.jbutton.button) +
                  (e.type == SDL_JOYBUTTONDOWN ? " down" : " up"));
        break;
    case SDL_JOYAXISMOTION: {
        const int n = joystick_number(e.jaxis.which);
        if (n < 0) break;
        // -32768 to 32767 as -1 to 1; written with four decimals, which is what live and replay use.
        char position[32];
        // 16384 gives 0.5000; -32768 / 32767 is a little below -1, so `max` holds it at -1.0000.
        std::snprintf(position, sizeof position, "%.4f", std::max(-1.0, e.jaxis.value / 32767.0));
        const std::string prefix = "!joystick " + std::to_string(n) + " axis " + std::to_string(e.jaxis.axis) + " ";
        // Only where the stick is when the game next reads it counts.
        if (!input_.empty() && input_.back().source.rfind(prefix, 0) == 0) input_.pop_back();
        queue(prefix + position);
        break;
    }
    default: break;
    }
    return false;
}

// Drains every pending event; the pause signal from `handle` is not needed here.
void LiveSession::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// The queue is handed over and left empty, so each statement is returned once.
std::vector<Statement> LiveSession::take_input() {
    pump();
    return std::exchange(input_, {});
}

bool LiveSession::closed() {
    pump();
    return closed_;
}

void LiveSession::presented(host::MainSurface& surface) {
    window_->show(surface.window_image().data(), surface.GetPitch());
}

// The first call after an untie only records both clocks and returns at once. The run offset is
// taken in 32 bits, so it stays right when `tick_ms` wraps. For example run_base 1000 and
// real_base 5000 give tick 1040 the target 5040; if now is already past 5250, the clocks are tied
// again instead of hurrying.
void LiveSession::pace(uint32_t tick_ms) {
    const Uint64 now = SDL_GetTicks64();
    if (!tied_) {
        tied_ = true, run_base_ = tick_ms, real_base_ = now;
        pump();
        return;
    }
    const Uint64 target = real_base_ + uint32_t(tick_ms - run_base_);
    if (now > target + kMaxLagMs) {
        run_base_ = tick_ms, real_base_ = now;
        pump();
        return;
    }
    // Wait for real time to catch up, handling the window's events meanwhile.
    for (Uint64 t = now; t < target && !closed_; t = SDL_GetTicks64()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(target - t))) handle(e);
    }
    pump();
}

// Waits in 100 ms steps until `handle` reports a press or the window closes; either way the title
// is restored.
void LiveSession::pause() {
    window_->set_title(options_.title + ": paused, press a key");
    paused_ = true;
    SDL_Event e;
    while (!closed_) {
        if (SDL_WaitEventTimeout(&e, 100) && handle(e)) break;
    }
    paused_ = false;
    window_->set_title(options_.title);
    tied_ = false;  // the paused time is not the run's
}

// Each button's id is its answer's enum value, so the chosen id casts straight back to an answer.
platform::MessageBoxAnswer LiveSession::ask(const platform::MessageBoxRequest& request) {
    using A = platform::MessageBoxAnswer;
    std::vector<SDL_MessageBoxButtonData> buttons;
    switch (request.buttons) {
    case platform::MessageBoxButtons::kOk: buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(A::kOk), "OK"}}; break;
    case platform::MessageBoxButtons::kOkCancel:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(A::kOk), "OK"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(A::kCancel), "Cancel"}};
        break;
    case platform::MessageBoxButtons::kRetryCancel:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(A::kRetry), "Retry"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(A::kCancel), "Cancel"}};
        break;
    case platform::MessageBoxButtons::kYesNo:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(A::kYes), "Yes"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(A::kNo), "No"}};
        break;
    }
    // A request with no title is shown as "Error"; the title and text are converted to UTF-8
    // before SDL sees them.
    const std::string title = platform::to_utf8(request.has_title ? request.title : std::string("Error"));
    const std::string text = platform::to_utf8(request.text);
    const SDL_MessageBoxData data{box_flags(request.icon), window_->sdl_window(), title.c_str(), text.c_str(),
                                  static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int chosen = -1;
    // No dialog could be shown, or it was closed: the answer a headless run gives.
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0)
        chosen = int(request.buttons == platform::MessageBoxButtons::kRetryCancel ? A::kCancel
                     : request.buttons == platform::MessageBoxButtons::kYesNo     ? A::kNo
                                                                                  : A::kOk);
    tied_ = false;  // the time the dialog was up is not the run's
    return static_cast<A>(chosen);
}

// Never returns before the window closes; statements queued meanwhile stay in `input_` unread.
void LiveSession::hold(const std::string& message) {
    window_->set_title(options_.title + ": " + message);
    window_->redraw();
    SDL_Event e;
    while (!closed_) {
        if (SDL_WaitEventTimeout(&e, 100)) handle(e);
    }
}

}  // namespace vesper_play::live

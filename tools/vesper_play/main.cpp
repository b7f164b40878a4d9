// vesper-play SCENE [--assets DIR] [--out DIR] [--audio-out FILE] [--size WxH] [--codepage N]
//                   [--device soft|gl] [--window[=auto]] [--mute] [--scale nearest|linear]
//                   [--record FILE]
//
// Runs a scene file against the plug-ins on the reference host, on a virtual clock; with --window,
// live in a window on the real clock. Exit status: 0 when every check held, 1 when one failed, 2
// when the scene could not be read or run (or live mode found no display or sound device).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "live/live_session.h"
#include "parse.h"
#include "platform/codepage.h"
#include "runner.h"

namespace {

int usage(const char* why) {
    std::cerr << "vesper-play: " << why << "\n"
              << "usage: vesper-play SCENE [--assets DIR] [--out DIR] [--audio-out FILE] [--size WxH] [--codepage 932|936]\n"
                 "                   [--device soft|gl] [--window[=auto]] [--mute] [--scale nearest|linear] [--record FILE]\n";
    return 2;
}

// The plug-ins and service modules stand in ../lib beside the program's own folder.
std::string default_lib_dir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "lib";
    return (self.parent_path().parent_path() / "lib").string();
}

}  // namespace

enum class WindowMode { kHeadless, kLive, kLiveIfPossible };

int main(int argc, char** argv) {
    vesper_play::PlayerOptions options;
    vesper_play::live::LiveOptions live;
    WindowMode window = WindowMode::kHeadless;
    options.lib_dir = default_lib_dir();
    std::string scene_path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (arg == "--assets") {
            const char* v = value("--assets");
            if (!v) return usage("--assets needs a folder");
            options.assets_dir = v;
        } else if (arg == "--out") {
            const char* v = value("--out");
            if (!v) return usage("--out needs a folder");
            options.out_dir = v;
        } else if (arg == "--audio-out") {
            const char* v = value("--audio-out");
            if (!v) return usage("--audio-out needs a file");
            options.audio_out = v;
        } else if (arg == "--lib") {
            const char* v = value("--lib");
            if (!v) return usage("--lib needs a folder");
            options.lib_dir = v;
        } else if (arg == "--size") {
            const char* v = value("--size");
            int w = 0, h = 0;
            char extra = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192)
                return usage("--size takes WxH, e.g. 800x600");
            options.width = w, options.height = h;
        } else if (arg == "--codepage") {
            const char* v = value("--codepage");
            if (!v || (std::string(v) != "932" && std::string(v) != "936")) return usage("--codepage takes 932 or 936");
            options.code_page = std::stoi(v);
        } else if (arg == "--window") {
            window = WindowMode::kLive;
        } else if (arg == "--window=auto") {
            window = WindowMode::kLiveIfPossible;
        } else if (arg == "--mute") {
            live.mute = true;
        } else if (arg == "--scale") {
            const char* v = value("--scale");
            if (!v || (std::string(v) != "nearest" && std::string(v) != "linear"))
                return usage("--scale takes nearest or linear");
            live.filter = std::string(v) == "linear" ? vesper_play::live::ScaleFilter::kLinear
                                                     : vesper_play::live::ScaleFilter::kNearest;
        } else if (arg == "--record") {
            const char* v = value("--record");
            if (!v) return usage("--record needs a file");
            options.record = v;
        } else if (arg == "--device") {
            const char* v = value("--device");
            const auto kind = v ? host::device::parse_device_kind(v) : std::nullopt;
            if (!kind) return usage("--device takes soft or gl");
            options.device = *kind;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (scene_path.empty()) {
            scene_path = arg;
        } else {
            return usage("one scene at a time");
        }
    }
    if (scene_path.empty()) return usage("no scene given");
    if (!options.record.empty() && window == WindowMode::kHeadless) return usage("--record records a live run: add --window");

    std::ifstream in(scene_path, std::ios::binary);
    if (!in) {
        std::cerr << scene_path << ":0: cannot read the scene\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // The scene's strings are converted to the code page while it is read.
    platform::set_ansi_code_page(options.code_page);
    auto scene = vesper_play::parse_scene(scene_path, text.str(), error);
    if (!scene) {
        std::cerr << error << "\n";
        return 2;
    }
    std::unique_ptr<vesper_play::live::LiveSession> session;
    if (window != WindowMode::kHeadless) {
        live.title = "vesper-play: " + std::filesystem::path(scene_path).filename().string();
        live.width = options.width, live.height = options.height;
        std::string why;
        session = vesper_play::live::LiveSession::open(live, why);
        if (!session && window == WindowMode::kLive) {
            std::cerr << "vesper-play: " << why << "\n";
            return 2;
        }
        if (!session) {
            std::cerr << "vesper-play: " << why << "; playing headless"
                      << (options.record.empty() ? "" : ", with nothing to record") << "\n";
            options.record.clear();
        }
    }
    // The runner goes before the session: the plug-ins are torn down, then the sound plays out.
    vesper_play::Runner runner(options, std::cerr, session.get());
    if (!runner.start()) return 2;
    return static_cast<int>(runner.run(*scene));
}

/*
 * Writes a live run down as scene lines. Elapsed clock time is held until the next line, then
 * written ahead of it as one `!advance`.
 */
#include "recorder.h"

namespace vesper_play {

Recorder::Recorder(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    if (out_) out_ << "# Recorded live by vesper-play; play it back headless with the same options.\n";
}

void Recorder::line(const std::string& text) {
    flush();
    out_ << text << '\n';
}

void Recorder::flush() {
    if (pending_ms_) out_ << "!advance " << pending_ms_ << '\n';
    pending_ms_ = 0;
    out_.flush();
}

}  // namespace vesper_play

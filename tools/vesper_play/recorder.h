#pragma once
// Writes a live run down as a scene: each statement that ran, in order, with the person's input and
// the time between them, so that the run replays headless to the same frames.
#include <cstdint>
#include <fstream>
#include <string>

namespace vesper_play {

class Recorder {
public:
    explicit Recorder(const std::string& path);
    bool is_open() const { return out_.is_open() && out_.good(); }

    void line(const std::string& text);
    // Time that passed on the run's clock; written as one `!advance` when the next line comes.
    void elapse(uint32_t ms) { pending_ms_ += ms; }
    void flush();

private:
    std::ofstream out_;
    uint64_t pending_ms_ = 0;
};

}  // namespace vesper_play

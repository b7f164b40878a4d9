#pragma once
// The runtime library's pseudo-random generator as the engine's scripts have always seen it:
// state = state * 214013 + 2531011 (mod 2^32), result = bits 16-30 of the new state (0-32767). The
// library has one, starting at 1 when it is loaded and never reseeded, so that a script making the
// same calls sees the same numbers in every run. Code that draws numbers takes the generator as an
// argument; tests hand in one of their own.
#include <cstdint>

namespace vesperkit::util {

class RuntimeRandom {
public:
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    uint32_t state() const { return state_; }

private:
    uint32_t state_ = 1;
};

// The library's own generator.
RuntimeRandom& library_random();

}  // namespace vesperkit::util

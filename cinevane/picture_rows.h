#pragma once
// One row of a movie picture into a sprite: width pixels of blue, green, red (3 bytes each) become
// blue, green, red, 255 (4 bytes each). The reference row defines the result; the fast rows must
// give the same bytes.
#include <cstdint>

namespace cinevane {

using PictureRow = void (*)(uint8_t* target, const uint8_t* source, int width);

// One pixel at a time: what is correct.
void reference_picture_row(uint8_t* target, const uint8_t* source, int width);
// Byte shuffles, 16 pixels a step (SSSE3) or 8 pixels a step (AVX2); the rest of a row goes through
// the reference. Each may only run where the processor has its instructions. Neither reads a byte
// past the row's last pixel nor writes past its width.
void ssse3_picture_row(uint8_t* target, const uint8_t* source, int width);
void avx2_picture_row(uint8_t* target, const uint8_t* source, int width);

// The widest path a picture copy may take. Narrowing it to the reference (environment
// VK_GRAPH_REFERENCE=1, or this call) turns every fast path off, so that a wrong pixel can be pinned
// on the reference or on one fast path.
enum class PicturePath { kReference, kSsse3, kAvx2 };
void limit_picture_path(PicturePath widest);
PicturePath picture_path_limit();

// The widest row the limit allows on this processor, else the reference.
PictureRow picture_row();

// Narrows the widest path for its lifetime and puts back the limit it found.
class ScopedPicturePath {
public:
    explicit ScopedPicturePath(PicturePath widest) : before_(picture_path_limit()) { limit_picture_path(widest); }
    ~ScopedPicturePath() { limit_picture_path(before_); }
    ScopedPicturePath(const ScopedPicturePath&) = delete;
    ScopedPicturePath& operator=(const ScopedPicturePath&) = delete;

private:
    PicturePath before_;
};

}  // namespace cinevane

/*
 * Supplies libsndfile's virtual I/O callbacks for SndfileMemory. All of them share one position.
 * Seek and read work on view(), the input bytes when given and the written buffer otherwise. Write
 * only grows written_, and only when there is no input.
 */
#include "sndfile_memory.h"

#include <algorithm>
#include <cstring>

namespace host {

sf_count_t SndfileMemory::length(void* user) { return static_cast<sf_count_t>(of(user).view().size()); }

sf_count_t SndfileMemory::seek(sf_count_t offset, int whence, void* user) {
    SndfileMemory& file = of(user);
    const sf_count_t size = static_cast<sf_count_t>(file.view().size());
    // SEEK_SET and any unknown whence count from 0.
    const sf_count_t base = whence == SEEK_CUR ? file.position_ : whence == SEEK_END ? size : 0;
    // A writer may seek past the end (and fill the gap later); a reader stops at it.
    file.position_ = std::clamp<sf_count_t>(base + offset, 0, file.bytes_.empty() ? INT32_MAX : size);
    return file.position_;
}

sf_count_t SndfileMemory::read(void* out, sf_count_t count, void* user) {
    SndfileMemory& file = of(user);
    const std::span<const uint8_t> bytes = file.view();
    const sf_count_t left = static_cast<sf_count_t>(bytes.size()) - file.position_;
    // Clamped to the bytes left, and to 0 when the position is beyond the end.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(left, 0));
    if (n > 0) std::memcpy(out, bytes.data() + file.position_, static_cast<size_t>(n));
    file.position_ += n;
    return n;
}

sf_count_t SndfileMemory::write(const void* in, sf_count_t count, void* user) {
    SndfileMemory& file = of(user);
    if (!file.bytes_.empty() || count <= 0) return 0;  // bytes given to read are never written
    // Writing past the end grows the buffer; resize zero-fills any gap left by an earlier seek.
    const size_t end = static_cast<size_t>(file.position_ + count);
    if (end > file.written_.size()) file.written_.resize(end);
    std::memcpy(file.written_.data() + file.position_, in, static_cast<size_t>(count));
    file.position_ += count;
    return count;
}

}  // namespace host

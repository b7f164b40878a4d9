#pragma once
// libsndfile's virtual I/O over bytes in memory, so that decoding and encoding never touch the disk.
// A file opened for reading sees `bytes`; one opened for writing grows `written`.
#include <sndfile.h>

#include <cstdint>
#include <span>
#include <vector>

namespace host {

class SndfileMemory {
public:
    explicit SndfileMemory(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    SndfileMemory() = default;  // for writing

    SNDFILE* open(int mode, SF_INFO& info) { return sf_open_virtual(&io_, mode, &info, this); }
    std::vector<uint8_t> take_written() { return std::move(written_); }

private:
    std::span<const uint8_t> view() const { return bytes_.empty() ? std::span<const uint8_t>(written_) : bytes_; }
    static SndfileMemory& of(void* user) { return *static_cast<SndfileMemory*>(user); }
    static sf_count_t length(void* user);
    static sf_count_t seek(sf_count_t offset, int whence, void* user);
    static sf_count_t read(void* out, sf_count_t count, void* user);
    static sf_count_t write(const void* in, sf_count_t count, void* user);
    static sf_count_t tell(void* user) { return of(user).position_; }

    std::span<const uint8_t> bytes_;
    std::vector<uint8_t> written_;
    sf_count_t position_ = 0;
    SF_VIRTUAL_IO io_{length, seek, read, write, tell};
};

}  // namespace host

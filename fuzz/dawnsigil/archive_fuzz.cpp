// The archive reader as the logo opens it, through the platform's files: header, count, table and
// every entry it lists. Each input becomes the contents of an in-memory file reached by a path, so
// the file system's own open and offset reads run, without a disk write per input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dawnsigil/archive/mrl_archive.h"

namespace {

struct InputFile {
    int fd = -1;
    std::string path;
    InputFile() {
        fd = ::memfd_create("mrl", MFD_CLOEXEC);
        if (fd < 0) std::abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    void hold(const uint8_t* data, size_t size) const {
        if (::ftruncate(fd, 0) != 0) std::abort();
        if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const InputFile file;
    file.hold(data, size);
    dawnsigil::archive::MrlArchive archive;
    if (archive.open(file.path.c_str()) != dawnsigil::archive::OpenStatus::kOk) return 0;
    std::vector<uint8_t> entry;
    for (int i = -1; i <= archive.count() && i < 1024; ++i) archive.read_entry(i, entry);
    return 0;
}

/*
 * Provides the two byte sources an archive reader reads from: one backed by an open platform file
 * and one backed by a vector held in memory. Both answer the same size and offset-read calls
 * through ByteSource. The two factory functions return them behind a unique_ptr, so a caller reads
 * either one the same way.
 */
#include "dawnsigil/archive/byte_source.h"

#include <cstring>

#include "platform/file_system.h"

namespace dawnsigil::archive {
namespace {

class FileSource : public ByteSource {
public:
    explicit FileSource(std::unique_ptr<platform::ReadableFile> file) : file_(std::move(file)) {}
    uint64_t size() const override { return file_->size(); }
    bool read_at(uint64_t offset, void* out, size_t count) override {
        // Any result other than kNone becomes a plain false, so the kind of error is not passed
        // on.
        return file_->read_at(offset, out, count) == platform::FileError::kNone;
    }

private:
    std::unique_ptr<platform::ReadableFile> file_;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read_at(uint64_t offset, void* out, size_t count) override {
        // Written as count > size - offset so that offset + count can never overflow. With size
        // 10, offset 8 and count 3 the read fails; offset 10 with count 0 succeeds.
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        // Skipped for a zero count, so memcpy is never called with a null out and nothing to copy.
        if (count) std::memcpy(out, bytes_.data() + offset, count);
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<ByteSource> open_file_source(const char* path) {
    // Folders, devices and pipes are refused: an archive is a regular file with a size.
    std::unique_ptr<platform::ReadableFile> file;
    // A null path gives nullptr without touching the file system.
    if (!path || platform::file_system().open_readable(path, file) != platform::FileError::kNone) return nullptr;
    return std::make_unique<FileSource>(std::move(file));
}

std::unique_ptr<ByteSource> memory_source(std::vector<uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

}  // namespace dawnsigil::archive

#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>

#include "platform/faults.h"

namespace platform {
namespace {

// Copies and reads move this many bytes per system call.
constexpr size_t kBlockBytes = 64 * 1024;
// A read at an offset asks for everything it wants at once, up to this: each call costs about as
// much as copying 64 KiB, so a read of megabytes in blocks would spend a third of its time calling.
constexpr size_t kReadAtBytes = size_t{1} << 30;
// A temporary file's name carries at most this many bytes of the destination's name, so that the
// decorated name stays within the file system's limit of 255 bytes.
constexpr size_t kTempBaseBytes = 128;
constexpr int kTempAttempts = 100;
// Symbolic links followed before a chain counts as a loop: the limit the system itself applies.
constexpr int kMaxLinkHops = 40;

FileError from_errno(int error) {
    switch (error) {
    case ENOENT: return FileError::kFileNotFound;
    case ENOTDIR: return FileError::kPathNotFolder;
    case EEXIST: return FileError::kFileExists;
    case ENOTEMPTY: return FileError::kFolderNotEmpty;
    case EISDIR: return FileError::kFileIsFolder;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::kAccessDenied;
    default: return FileError::kIoFailed;
    }
}

// A descriptor closed on every path out; close() reports the one failure that matters to a writer.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

EntryKind kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return EntryKind::kFolder;
    if (S_ISLNK(mode)) return EntryKind::kLink;
    return EntryKind::kFile;
}

FileTime file_time(const struct statx_timestamp& t) { return {t.tv_sec, t.tv_nsec}; }
FileTime file_time(const struct timespec& t) { return {t.tv_sec, static_cast<uint32_t>(t.tv_nsec)}; }

// stat in every form: dir_fd + path, flags AT_SYMLINK_NOFOLLOW or AT_EMPTY_PATH. statx gives the
// birth time; where it is missing (old kernels, sandboxes) the classic call stands in.
FileError query(int dir_fd, const char* path, int flags, EntryInfo& info) {
    struct statx sx {};
    if (::statx(dir_fd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
        info.kind = kind_of(sx.stx_mode);
        info.read_only = info.kind != EntryKind::kLink && (sx.stx_mode & S_IWUSR) == 0;
        info.size = sx.stx_size;
        info.last_access = file_time(sx.stx_atime);
        info.last_write = file_time(sx.stx_mtime);
        info.creation = (sx.stx_mask & STATX_BTIME) ? file_time(sx.stx_btime) : file_time(sx.stx_ctime);
        info.id = {makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino};
        return FileError::kNone;
    }
    if (errno != ENOSYS) return from_errno(errno);
    struct stat st {};
    if (::fstatat(dir_fd, path, &st, flags) != 0) return from_errno(errno);
    info.kind = kind_of(st.st_mode);
    info.read_only = info.kind != EntryKind::kLink && (st.st_mode & S_IWUSR) == 0;
    info.size = static_cast<uint64_t>(st.st_size);
    info.last_access = file_time(st.st_atim);
    info.last_write = file_time(st.st_mtim);
    info.creation = file_time(st.st_ctim);
    info.id = {st.st_dev, st.st_ino};
    return FileError::kNone;
}

// Opens for reading without waiting: a pipe without a writer or a terminal must not block a query.
FileError open_for_reading(const std::string& path, Descriptor& fd) {
    fd = Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    return fd.valid() ? FileError::kNone : from_errno(errno);
}

FileError open_regular(const std::string& path, Descriptor& fd, struct stat& st) {
    if (FileError e = open_for_reading(path, fd); e != FileError::kNone) return e;
    if (::fstat(fd.get(), &st) != 0) return from_errno(errno);
    if (S_ISDIR(st.st_mode)) return FileError::kFileIsFolder;
    if (!S_ISREG(st.st_mode)) return FileError::kFileNotRegular;
    return FileError::kNone;
}

FileError write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return from_errno(errno);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return FileError::kNone;
}

// One block of a copy or write has gone out; the fault point fails the work at this point, with a
// partly written temporary file, as a full disk would.
FileError block_written() { return should_fail("file_system.write") ? FileError::kIoFailed : FileError::kNone; }

// What may be replaced: nothing (absent), or a regular file that is not read-only. Devices and
// pipes are refused because renaming over them would swap the node itself for a plain file.
FileError check_replaceable(const std::string& destination, bool& exists, struct stat& st) {
    exists = false;
    if (::stat(destination.c_str(), &st) != 0) return errno == ENOENT ? FileError::kNone : from_errno(errno);
    exists = true;
    if (S_ISDIR(st.st_mode)) return FileError::kFileIsFolder;
    if (!S_ISREG(st.st_mode)) return FileError::kFileNotRegular;
    if ((st.st_mode & S_IWUSR) == 0) return FileError::kFileReadOnly;
    return FileError::kNone;
}

// The file that a write through `path` lands on: symbolic links are followed hop by hop, a relative
// target taken from its link's folder. A dangling link names the file the write creates, as
// writing through it would. More hops than the system allows is a loop.
FileError resolve_links(const std::string& path, std::string& target) {
    std::string current = path;
    std::vector<char> link(PATH_MAX + 1);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // Anything but a link, or nothing: the file to write, or whatever refuses the write.
            target = std::move(current);
            return FileError::kNone;
        }
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) return from_errno(errno);
        if (length == 0 || static_cast<size_t>(length) >= link.size()) return FileError::kIoFailed;
        const std::string_view next(link.data(), static_cast<size_t>(length));
        const size_t slash = current.rfind('/');
        if (next.front() == '/' || slash == std::string::npos) current.assign(next);
        else current.replace(slash + 1, std::string::npos, next);
    }
    return FileError::kIoFailed;
}

// Replaces a file's contents safely: the new contents go to a temporary file beside the file, which
// is renamed over it only once complete, so the file is never left half written. A symbolic link
// keeps being a link: the file it leads to is the one replaced, with the temporary beside that
// file (a rename lands on the name it is given, and would put a plain file where the link was).
class FileReplacement {
public:
    ~FileReplacement() {
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }

    // Resolves the destination and checks that it may be replaced (see check_replaceable), then
    // makes the temporary file. Mode 0666 lets the process's umask decide a new file's permissions.
    FileError begin(const std::string& destination) {
        if (FileError e = resolve_links(destination, target_); e != FileError::kNone) return e;
        if (FileError e = check_replaceable(target_, exists_, existing_); e != FileError::kNone) return e;
        static std::atomic<uint64_t> counter{0};
        const size_t slash = target_.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
        std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        base.resize(std::min(base.size(), kTempBaseBytes));
        for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
            std::string candidate = folder + "." + base + "." + std::to_string(::getpid()) + "." +
                                    std::to_string(counter.fetch_add(1)) + ".tmp";
            fd_ = Descriptor(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
            if (fd_.valid()) {
                temp_ = std::move(candidate);
                return FileError::kNone;
            }
            if (errno != EEXIST) return from_errno(errno);
        }
        return FileError::kIoFailed;
    }

    int fd() const { return fd_.get(); }
    // The file being replaced, when there was one (after begin()).
    bool exists() const { return exists_; }
    const struct stat& existing() const { return existing_; }

    // Flushes, closes and renames over the file; on failure the temporary file goes.
    FileError commit() {
        if (::fsync(fd_.get()) != 0) return from_errno(errno);
        if (!fd_.close()) return from_errno(errno);
        if (should_fail("file_system.rename")) return FileError::kIoFailed;
        if (::rename(temp_.c_str(), target_.c_str()) != 0) return from_errno(errno);
        temp_.clear();
        return FileError::kNone;
    }

private:
    std::string target_;
    bool exists_ = false;
    struct stat existing_ {};
    std::string temp_;
    Descriptor fd_;
};

// A file read whole, for file systems without open files.
class ReadBytes : public ReadableFile {
public:
    explicit ReadBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    FileError read_at(uint64_t offset, void* out, size_t count) override {
        if (offset > bytes_.size() || count > bytes_.size() - offset) return FileError::kIoFailed;
        if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
        return FileError::kNone;
    }

private:
    std::vector<uint8_t> bytes_;
};

class OpenDescriptor : public ReadableFile {
public:
    OpenDescriptor(Descriptor&& fd, uint64_t size) : size_(size) { fd_ = std::move(fd); }
    uint64_t size() const override { return size_; }
    FileError read_at(uint64_t offset, void* out, size_t count) override {
        if (offset > size_ || count > size_ - offset) return FileError::kIoFailed;
        auto* to = static_cast<uint8_t*>(out);
        while (count > 0) {
            const ssize_t got = ::pread(fd_.get(), to, std::min(count, kReadAtBytes), static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return from_errno(errno);
            // The file was cut short since it was opened.
            if (got == 0) return FileError::kIoFailed;
            to += got;
            offset += static_cast<uint64_t>(got);
            count -= static_cast<size_t>(got);
        }
        return FileError::kNone;
    }

private:
    Descriptor fd_;
    uint64_t size_;
};

std::atomic<FileSystem*> installed{nullptr};

}  // namespace

FileError FileSystem::open_readable(const std::string& path, std::unique_ptr<ReadableFile>& file) {
    std::vector<uint8_t> bytes;
    if (FileError e = read_file(path, bytes); e != FileError::kNone) return e;
    try {
        file = std::make_unique<ReadBytes>(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return FileError::kIoFailed;
    }
    return FileError::kNone;
}

FileError SystemFileSystem::entry_info(const std::string& path, EntryInfo& info) {
    return query(AT_FDCWD, path.c_str(), 0, info);
}

FileError SystemFileSystem::link_info(const std::string& path, EntryInfo& info) {
    return query(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, info);
}

FileError SystemFileSystem::open_file_info(const std::string& path, EntryInfo& info) {
    Descriptor fd;
    if (FileError e = open_for_reading(path, fd); e != FileError::kNone) return e;
    EntryInfo read;
    if (FileError e = query(fd.get(), "", AT_EMPTY_PATH, read); e != FileError::kNone) return e;
    if (read.kind == EntryKind::kFolder) return FileError::kFileIsFolder;
    if (!fd.close() || should_fail("file_system.close")) return FileError::kIoFailed;
    info = read;
    return FileError::kNone;
}

FileError SystemFileSystem::read_file(const std::string& path, std::vector<uint8_t>& bytes) {
    Descriptor fd;
    struct stat st {};
    if (FileError e = open_regular(path, fd, st); e != FileError::kNone) return e;
    std::vector<uint8_t> read;
    try {
        // One byte more than the size lets the read that finds the end land without growing the
        // buffer, which would hold the file twice for a moment; a file that grows meanwhile
        // still reads whole, a block at a time.
        read.resize(static_cast<size_t>(st.st_size) + 1);
        size_t used = 0;
        for (;;) {
            if (used == read.size()) read.resize(used + kBlockBytes);
            const ssize_t got = ::read(fd.get(), read.data() + used, std::min(kBlockBytes, read.size() - used));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return from_errno(errno);
            if (got == 0) break;
            used += static_cast<size_t>(got);
        }
        read.resize(used);
    } catch (const std::bad_alloc&) {
        return FileError::kIoFailed;
    }
    bytes = std::move(read);
    return FileError::kNone;
}

FileError SystemFileSystem::open_readable(const std::string& path, std::unique_ptr<ReadableFile>& file) {
    Descriptor fd;
    struct stat st {};
    if (FileError e = open_regular(path, fd, st); e != FileError::kNone) return e;
    try {
        file = std::make_unique<OpenDescriptor>(std::move(fd), static_cast<uint64_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return FileError::kIoFailed;
    }
    return FileError::kNone;
}

FileError SystemFileSystem::write_file(const std::string& path, std::span<const uint8_t> bytes) {
    FileReplacement replacement;
    if (FileError e = replacement.begin(path); e != FileError::kNone) return e;
    for (size_t offset = 0; offset < bytes.size(); offset += kBlockBytes) {
        const size_t block = std::min(kBlockBytes, bytes.size() - offset);
        if (FileError e = write_all(replacement.fd(), bytes.data() + offset, block); e != FileError::kNone) return e;
        if (FileError e = block_written(); e != FileError::kNone) return e;
    }
    if (replacement.exists() && ::fchmod(replacement.fd(), replacement.existing().st_mode & 07777) != 0)
        return from_errno(errno);
    return replacement.commit();
}

FileError SystemFileSystem::copy_file(const std::string& source, const std::string& destination) {
    Descriptor in;
    struct stat from {};
    if (FileError e = open_regular(source, in, from); e != FileError::kNone) return e;
    // Checked first: a read-only source copied onto itself (or onto a link to it) is the same file,
    // not a read-only target.
    struct stat to {};
    if (::stat(destination.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
        return FileError::kFileSame;

    FileReplacement replacement;
    if (FileError e = replacement.begin(destination); e != FileError::kNone) return e;
    std::vector<uint8_t> block(kBlockBytes);
    for (;;) {
        const ssize_t got = ::read(in.get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return from_errno(errno);
        if (got == 0) break;
        if (FileError e = write_all(replacement.fd(), block.data(), static_cast<size_t>(got)); e != FileError::kNone)
            return e;
        if (FileError e = block_written(); e != FileError::kNone) return e;
    }
    if (::fchmod(replacement.fd(), from.st_mode & 07777) != 0) return from_errno(errno);
    const struct timespec times[2] = {{0, UTIME_NOW}, from.st_mtim};
    if (::futimens(replacement.fd(), times) != 0) return from_errno(errno);
    return replacement.commit();
}

FileError SystemFileSystem::delete_file(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return from_errno(errno);
    if (S_ISDIR(st.st_mode)) return FileError::kFileIsFolder;
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return FileError::kFileReadOnly;
    return ::unlink(path.c_str()) == 0 ? FileError::kNone : from_errno(errno);
}

FileError SystemFileSystem::create_folder(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 ? FileError::kNone : from_errno(errno);
}

FileError SystemFileSystem::remove_folder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return from_errno(errno);
    if (!S_ISDIR(st.st_mode)) return FileError::kPathNotFolder;
    if ((st.st_mode & S_IWUSR) == 0) return FileError::kFileReadOnly;
    if (::rmdir(path.c_str()) == 0) return FileError::kNone;
    return errno == EEXIST ? FileError::kFolderNotEmpty : from_errno(errno);
}

FileError SystemFileSystem::list_folder(const std::string& path, std::vector<FolderEntry>& entries) {
    entries.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return from_errno(errno);
    FileError result = FileError::kNone;
    try {
        for (;;) {
            errno = 0;
            const struct dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) result = from_errno(errno);
                break;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            EntryKind kind = EntryKind::kFile;
            if (entry->d_type == DT_DIR) {
                kind = EntryKind::kFolder;
            } else if (entry->d_type == DT_LNK) {
                kind = EntryKind::kLink;
            } else if (entry->d_type == DT_UNKNOWN) {
                // Some file systems do not fill in the type; ask the entry itself.
                struct stat st {};
                if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                kind = kind_of(st.st_mode);
            }
            entries.push_back({name, kind});
        }
    } catch (const std::bad_alloc&) {
        result = FileError::kIoFailed;
    }
    ::closedir(dir);
    if (result != FileError::kNone) entries.clear();
    return result;
}

FileSystem& file_system() {
    static SystemFileSystem* system = new SystemFileSystem;
    FileSystem* fs = installed.load();
    return fs ? *fs : *system;
}

void set_file_system(FileSystem* fs) { installed.store(fs); }

bool is_folder(const std::string& path) {
    EntryInfo info;
    return file_system().entry_info(path, info) == FileError::kNone && info.kind == EntryKind::kFolder;
}

bool is_file(const std::string& path) {
    EntryInfo info;
    return file_system().entry_info(path, info) == FileError::kNone && info.kind != EntryKind::kFolder;
}

std::optional<LocalTime> to_local_time(const FileTime& time) {
    if (time.seconds < std::numeric_limits<time_t>::min() || time.seconds > std::numeric_limits<time_t>::max())
        return std::nullopt;
    const time_t seconds = static_cast<time_t>(time.seconds);
    // localtime_r reads the zone only once per process; tzset picks up a zone changed since.
    ::tzset();
    struct tm tm {};
    if (!::localtime_r(&seconds, &tm) || tm.tm_year > std::numeric_limits<int>::max() - 1900) return std::nullopt;
    LocalTime local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day_of_week = tm.tm_wday;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.milliseconds = static_cast<int>(time.nanoseconds / 1000000);
    return local;
}

}  // namespace platform

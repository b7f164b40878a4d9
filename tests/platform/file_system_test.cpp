/*
 * Tests the platform file-system layer reached through platform::file_system(). The tests cover
 * how entries are classified with and without following links, read-only as the owner's write bit,
 * sizes, times and identity, whole-file reads and writes, copies, deletion, folders, and reads at
 * offsets. They also cover turning file times into local calendar fields and swapping the file
 * system with set_file_system. Each FileSystemTest builds its entries in its own temporary folder
 * with POSIX calls and standard streams, apart from the layer under test, and uses names() to show
 * that no temporary file is left behind. Failures part-way through are forced by naming a fault to
 * platform::fail before a call, and platform::heal_all clears them after each case.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"

namespace {

using platform::EntryInfo;
using platform::EntryKind;
using platform::FileError;

class FileSystemTest : public ::testing::Test {
protected:
    // Clears any fault still armed, for example when an assertion ends a test between
    // platform::fail and heal_all, so it cannot reach a later test.
    ~FileSystemTest() override { platform::heal_all(); }

    platform::FileSystem& fs() { return platform::file_system(); }
    // Names may hold slashes, as in "a/file"; "missing/x" gives a path whose folder does not
    // exist.
    std::string at(const std::string& name) const { return dir_ / name; }

    // The mode is set by chmod after the write because the mode a new file is created with is
    // filtered by the umask, while chmod's is not. An existing file would otherwise keep its old
    // mode. A failed ASSERT here ends only this helper, not the calling test.
    void write(const std::string& name, const std::string& content, mode_t mode = 0644) {
        std::ofstream(at(name), std::ios::binary) << content;
        ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Created as 0755 and then changed, so a mode without the write bit, such as 0555, is applied
    // only after the folder exists.
    void folder(const std::string& name, mode_t mode = 0755) {
        ASSERT_EQ(::mkdir(at(name).c_str(), 0755), 0);
        ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
    }
    // The target is stored as given, so a relative target resolves against the link's own folder,
    // not the working directory: link("inner", "sub/hop") leads to sub/inner.
    void link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), at(name).c_str()), 0);
    }
    void fifo(const std::string& name) { ASSERT_EQ(::mkfifo(at(name).c_str(), 0644), 0); }
    // Uses lstat, so a link reports its own bits. Masking with 07777 drops the type bits, and a
    // missing entry gives 0, which fails the comparison instead of throwing.
    mode_t mode(const std::string& name) const {
        struct stat st {};
        return ::lstat(at(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Everything in the test's folder, so a leftover temporary file shows.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) out.insert(e.path().filename());
        return out;
    }
    // For i=1 the byte is 131 and for i=2 it is 262, stored as 6. Because 131 is odd, i*131
    // repeats every 256 bytes, and the i/251 term shifts each later run: i=256 gives 1 where i=0
    // gave 0. A block written at the wrong offset therefore shows up as a mismatch.
    static std::string pattern(size_t size) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 131 + i / 251);
        return s;
    }

    test_support::TempDir dir_;
};

// What each call reports for each kind of entry: links followed or not, and the two shortcuts.
TEST_F(FileSystemTest, EntriesAreClassifiedWithAndWithoutFollowingLinks) {
    write("file", "x");
    folder("folder");
    link("file", "link_to_file");
    link("folder", "link_to_folder");
    link("missing", "dangling");
    fifo("pipe");
    // followed is the kind seen by entry_info, which follows links, and itself is the kind seen by
    // link_info, which does not. A pipe counts as kFile, so anything that is neither a folder nor
    // a link is a file.
    struct Case {
        const char* name;
        FileError followed_error;
        EntryKind followed;
        EntryKind itself;
        bool is_file, is_folder;
    };
    const Case cases[] = {
        {"file", FileError::kNone, EntryKind::kFile, EntryKind::kFile, true, false},
        {"folder", FileError::kNone, EntryKind::kFolder, EntryKind::kFolder, false, true},
        {"link_to_file", FileError::kNone, EntryKind::kFile, EntryKind::kLink, true, false},
        {"link_to_folder", FileError::kNone, EntryKind::kFolder, EntryKind::kLink, false, true},
        {"dangling", FileError::kFileNotFound, EntryKind::kFile, EntryKind::kLink, false, false},
        {"pipe", FileError::kNone, EntryKind::kFile, EntryKind::kFile, true, false},
        {"folder/", FileError::kNone, EntryKind::kFolder, EntryKind::kFolder, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryInfo followed, itself;
        EXPECT_EQ(fs().entry_info(at(c.name), followed), c.followed_error);
        // After a failed entry_info the kind is not checked, as with a dangling link that only
        // link_info can describe.
        if (c.followed_error == FileError::kNone) {
            EXPECT_EQ(followed.kind, c.followed);
        }
        ASSERT_EQ(fs().link_info(at(c.name), itself), FileError::kNone);
        EXPECT_EQ(itself.kind, c.itself);
        // is_file and is_folder follow links: link_to_file is a file, while a dangling link is
        // neither a file nor a folder.
        EXPECT_EQ(platform::is_file(at(c.name)), c.is_file);
        EXPECT_EQ(platform::is_folder(at(c.name)), c.is_folder);
    }
    EntryInfo info;
    EXPECT_EQ(fs().entry_info(at("missing"), info), FileError::kFileNotFound);
    // A path that passes through a regular file is reported as kPathNotFolder, not as not found.
    EXPECT_EQ(fs().entry_info(at("file/x"), info), FileError::kPathNotFolder);
    EXPECT_EQ(fs().entry_info("", info), FileError::kFileNotFound);
    EXPECT_FALSE(platform::is_file(""));
    EXPECT_FALSE(platform::is_folder(""));
}

TEST_F(FileSystemTest, ReadOnlyMeansTheOwnersWriteBitIsClear) {
    const struct {
        mode_t mode;
        bool read_only;
    } cases[] = {{0644, false}, {0200, false}, {0444, true}, {0077, true}, {0555, true}};
    for (const auto& c : cases) {
        write("f", "", c.mode);
        EntryInfo info;
        ASSERT_EQ(fs().entry_info(at("f"), info), FileError::kNone);
        EXPECT_EQ(info.read_only, c.read_only) << std::oct << c.mode;
        // Restored so the next write() can open the file: 0444, 0077 and 0555 would make its
        // ofstream fail.
        ASSERT_EQ(::chmod(at("f").c_str(), 0644), 0);
    }
    link("f", "l");
    EntryInfo link_itself;
    ASSERT_EQ(fs().link_info(at("l"), link_itself), FileError::kNone);
    EXPECT_FALSE(link_itself.read_only);
}

// Sizes are 64-bit: a sparse file beyond 4 GiB costs no disk.
TEST_F(FileSystemTest, SizesAndTimeStamps) {
    // 5 × 2^30 + 7 = 5368709127 bytes. This is past 4294967296, so a 32-bit size would wrap around
    // to 1073741831.
    const uint64_t big = (uint64_t{5} << 30) + 7;
    {
        const int fd = ::open(at("big").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(big)), 0);
        ::close(fd);
    }
    // utimensat does not set the creation time, so it is only checked to lie between two clock
    // readings taken around the write.
    const std::time_t before = std::time(nullptr);
    write("f", "12345");
    const std::time_t after = std::time(nullptr);
    // The first entry is the access time and the second the write time. The nanosecond parts,
    // 250000000 and 500000000, must come back unchanged in FileTime.
    const struct timespec times[2] = {{1000000000, 250000000}, {1234567890, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("f").c_str(), times, 0), 0);

    EntryInfo info;
    ASSERT_EQ(fs().entry_info(at("big"), info), FileError::kNone);
    EXPECT_EQ(info.size, big);
    ASSERT_EQ(fs().entry_info(at("f"), info), FileError::kNone);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.last_access, (platform::FileTime{1000000000, 250000000}));
    EXPECT_EQ(info.last_write, (platform::FileTime{1234567890, 500000000}));
    EXPECT_GE(info.creation.seconds, before);
    EXPECT_LE(info.creation.seconds, after);
}

TEST_F(FileSystemTest, HardLinksShareAnIdentityAndOtherFilesDoNot) {
    write("a", "x");
    write("b", "x");
    ASSERT_EQ(::link(at("a").c_str(), at("a2").c_str()), 0);
    EntryInfo a, a2, b;
    ASSERT_EQ(fs().entry_info(at("a"), a), FileError::kNone);
    ASSERT_EQ(fs().entry_info(at("a2"), a2), FileError::kNone);
    ASSERT_EQ(fs().entry_info(at("b"), b), FileError::kNone);
    // Two names made by ::link are one file and must report the same id, while a separate file
    // with equal contents must not.
    EXPECT_EQ(a.id, a2.id);
    EXPECT_NE(a.id, b.id);
}

TEST_F(FileSystemTest, OpenFileInfoRefusesFoldersAndNeverWaitsOnAPipe) {
    write("f", "abc");
    folder("d");
    fifo("pipe");  // opening it for reading the ordinary way would wait for a writer
    EntryInfo info;
    ASSERT_EQ(fs().open_file_info(at("f"), info), FileError::kNone);
    EXPECT_EQ(info.size, 3u);
    // The pipe is reported without error and without blocking the test.
    EXPECT_EQ(fs().open_file_info(at("pipe"), info), FileError::kNone);
    EXPECT_EQ(fs().open_file_info(at("d"), info), FileError::kFileIsFolder);
    EXPECT_EQ(fs().open_file_info(at("missing"), info), FileError::kFileNotFound);

    EntryInfo untouched;
    untouched.size = 99;
    // The close fails after the information was read, and the call must then leave info untouched,
    // as the size of 99 shows.
    platform::fail("file_system.close");
    EXPECT_EQ(fs().open_file_info(at("f"), untouched), FileError::kIoFailed);
    EXPECT_EQ(untouched.size, 99u);
}

TEST_F(FileSystemTest, WholeFilesAreReadAndWritten) {
    const std::string content = pattern(200 * 1024 + 17);  // several blocks and a remainder
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    ASSERT_EQ(fs().write_file(at("new"), bytes), FileError::kNone);
    EXPECT_EQ(read("new"), content);
    std::vector<uint8_t> back;
    ASSERT_EQ(fs().read_file(at("new"), back), FileError::kNone);
    EXPECT_EQ(back, bytes);

    write("old", "previous", 0640);
    ASSERT_EQ(fs().write_file(at("old"), bytes), FileError::kNone);
    EXPECT_EQ(read("old"), content);
    EXPECT_EQ(mode("old"), 0640u);  // a replaced file keeps its permissions

    write("empty", "");
    // Pre-filled so the test shows that read_file replaces the vector instead of appending to it.
    back = {1, 2};
    ASSERT_EQ(fs().read_file(at("empty"), back), FileError::kNone);
    EXPECT_TRUE(back.empty());
    // Only the three written files remain, so replacing "old" left no temporary file.
    EXPECT_EQ(names(), (std::set<std::string>{"new", "old", "empty"}));
}

// A write that cannot be done leaves what was there, and no temporary file behind.
TEST_F(FileSystemTest, FailedWritesLeaveTheDestinationAsItWas) {
    write("target", "original");
    write("locked", "keep", 0444);
    folder("d");
    fifo("pipe");
    const std::string content = pattern(150 * 1024);
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    struct Case {
        const char* name;
        const char* fault;
        FileError error;
    };
    const Case cases[] = {
        {"target", "file_system.write", FileError::kIoFailed},   // after the first block
        {"target", "file_system.rename", FileError::kIoFailed},  // complete, but not in place
        {"locked", nullptr, FileError::kFileReadOnly},
        {"d", nullptr, FileError::kFileIsFolder},
        {"pipe", nullptr, FileError::kFileNotRegular},
        {"missing/x", nullptr, FileError::kFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each fault is armed just for its own call and cleared right after it, so the next case
        // runs without it.
        if (c.fault) platform::fail(c.fault);
        EXPECT_EQ(fs().write_file(at(c.name), bytes), c.error);
        platform::heal_all();
    }
    EXPECT_EQ(read("target"), "original");
    EXPECT_EQ(read("locked"), "keep");
    EXPECT_EQ(names(), (std::set<std::string>{"target", "locked", "d", "pipe"}));

    std::vector<uint8_t> back;
    // read_file refuses a folder and a pipe with the same errors write_file gives.
    EXPECT_EQ(fs().read_file(at("d"), back), FileError::kFileIsFolder);
    EXPECT_EQ(fs().read_file(at("pipe"), back), FileError::kFileNotRegular);
    EXPECT_EQ(fs().read_file(at("missing"), back), FileError::kFileNotFound);
}

TEST_F(FileSystemTest, CopyReplacesTheDestinationAndKeepsModeAndWriteTime) {
    const std::string content = pattern(100 * 1024 + 3);
    write("source", content, 0640);
    const struct timespec times[2] = {{1300000000, 0}, {1400000000, 123000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("source").c_str(), times, 0), 0);
    write("dest", "older and longer content than nothing");

    // Covers replacing an existing file and creating a new one. Both must get the source's mode
    // 0640 and its write time 1400000000.123 seconds.
    for (const char* destination : {"dest", "fresh"}) {
        SCOPED_TRACE(destination);
        ASSERT_EQ(fs().copy_file(at("source"), at(destination)), FileError::kNone);
        EXPECT_EQ(read(destination), content);
        EXPECT_EQ(mode(destination), 0640u);
        EntryInfo info;
        ASSERT_EQ(fs().entry_info(at(destination), info), FileError::kNone);
        EXPECT_EQ(info.last_write, (platform::FileTime{1400000000, 123000000}));
    }
    // A read-only source gives a read-only copy, as the attribute travels with the file.
    ASSERT_EQ(::chmod(at("source").c_str(), 0444), 0);
    ASSERT_EQ(fs().copy_file(at("source"), at("copy_of_locked")), FileError::kNone);
    EXPECT_EQ(mode("copy_of_locked"), 0444u);
    EXPECT_EQ(read("source"), content);
    EXPECT_EQ(names(), (std::set<std::string>{"source", "dest", "fresh", "copy_of_locked"}));
}

// Every refused or failed copy leaves source and destination as they were, with no stray file.
TEST_F(FileSystemTest, FailedCopiesLeaveBothEndsIntact) {
    const std::string content = pattern(150 * 1024);
    write("source", content);
    write("dest", "original");
    write("locked", "keep", 0444);
    folder("d");
    fifo("pipe");
    link("source", "alias");
    // "hard" is the source under a second name. A copy onto it must be refused as kFileSame by
    // identity, since its name differs from the source's.
    ASSERT_EQ(::link(at("source").c_str(), at("hard").c_str()), 0);
    struct Case {
        const char* from;
        const char* to;
        const char* fault;
        FileError error;
    };
    const Case cases[] = {
        {"source", "dest", "file_system.write", FileError::kIoFailed},
        {"source", "dest", "file_system.rename", FileError::kIoFailed},
        {"source", "source", nullptr, FileError::kFileSame},
        {"source", "alias", nullptr, FileError::kFileSame},
        {"source", "hard", nullptr, FileError::kFileSame},
        {"source", "locked", nullptr, FileError::kFileReadOnly},
        {"source", "d", nullptr, FileError::kFileIsFolder},
        {"source", "pipe", nullptr, FileError::kFileNotRegular},
        {"source", "missing/x", nullptr, FileError::kFileNotFound},
        {"missing", "dest", nullptr, FileError::kFileNotFound},
        {"d", "dest", nullptr, FileError::kFileIsFolder},
        {"pipe", "dest", nullptr, FileError::kFileNotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        if (c.fault) platform::fail(c.fault);
        EXPECT_EQ(fs().copy_file(at(c.from), at(c.to)), c.error);
        platform::heal_all();
    }
    EXPECT_EQ(read("source"), content);
    EXPECT_EQ(read("dest"), "original");
    EXPECT_EQ(read("locked"), "keep");
    EXPECT_EQ(names(), (std::set<std::string>{"source", "dest", "locked", "d", "pipe", "alias", "hard"}));

    // A read-only file copied onto itself is the same file, not a read-only destination.
    ASSERT_EQ(::chmod(at("locked").c_str(), 0444), 0);
    // The same-file check comes before the read-only check, so this gives kFileSame rather than
    // kFileReadOnly.
    EXPECT_EQ(fs().copy_file(at("locked"), at("locked")), FileError::kFileSame);
}

// Writing or copying onto a symbolic link replaces the file it leads to and keeps the link; the
// temporary file is made beside that file, and nothing is left behind anywhere.
TEST_F(FileSystemTest, WritesAndCopiesGoThroughSymbolicLinks) {
    enum class Way { kWrite, kCopy };
    struct Case {
        const char* destination;
        FileError error;
        const char* written;  // the file that gets the new contents
    };
    // chain leads to sub/hop, and sub/hop's target "inner" resolves inside sub to sub/inner.
    // loop_a and loop_b lead to each other, and writing through them gives kIoFailed.
    const Case cases[] = {
        {"plain_link", FileError::kNone, "file"},
        {"absolute_link", FileError::kNone, "file"},
        // Two hops, the second relative to the folder of the first hop's target.
        {"chain", FileError::kNone, "sub/inner"},
        // A dangling link gets its file created; one into a missing folder cannot.
        {"dangling", FileError::kNone, "sub/created"},
        {"dangling_nowhere", FileError::kFileNotFound, nullptr},
        {"to_locked", FileError::kFileReadOnly, nullptr},
        {"to_folder", FileError::kFileIsFolder, nullptr},
        {"loop_a", FileError::kIoFailed, nullptr},
    };
    const std::string content = pattern(70 * 1024);
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    for (const Way way : {Way::kWrite, Way::kCopy}) {
        // The source lives outside dir_, so clearing dir_ for each case does not delete it, and it
        // never shows in names().
        const test_support::TempDir scratch;
        const std::string source = scratch / "source";
        std::ofstream(source, std::ios::binary) << content;
        ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way == Way::kWrite ? "write " : "copy ") + c.destination);
            // Every case starts from the same set of entries, rebuilt below.
            for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
                std::filesystem::remove_all(entry.path());
            folder("sub");
            write("file", "old contents", 0600);
            write("sub/inner", "old inner", 0600);
            write("locked", "keep", 0444);
            link("file", "plain_link");
            link(at("file"), "absolute_link");
            link("sub/hop", "chain");
            link("inner", "sub/hop");
            link("sub/created", "dangling");
            link("missing/x", "dangling_nowhere");
            link("locked", "to_locked");
            link("sub", "to_folder");
            link("loop_b", "loop_a");
            link("loop_a", "loop_b");
            const std::set<std::string> before = names();
            const auto sub_before = [&] {
                std::set<std::string> out;
                for (const auto& e : std::filesystem::directory_iterator(at("sub"))) out.insert(e.path().filename());
                return out;
            }();

            const FileError error = way == Way::kWrite ? fs().write_file(at(c.destination), bytes)
                                                       : fs().copy_file(source, at(c.destination));
            EXPECT_EQ(error, c.error);
            // The link is still a link, leading where it led.
            EntryInfo info;
            // Must be a fatal check: the checks below assume the destination is still a link.
            ASSERT_EQ(fs().link_info(at(c.destination), info), FileError::kNone);
            EXPECT_EQ(info.kind, EntryKind::kLink);
            // Unchanged names at the top level show that no temporary file was left there and no
            // link was replaced by a file.
            EXPECT_EQ(names(), before);
            std::set<std::string> sub_after;
            for (const auto& e : std::filesystem::directory_iterator(at("sub"))) sub_after.insert(e.path().filename());
            // sub/created is the one name a successful write through "dangling" may add, so it is
            // removed before sub is compared.
            if (c.written && std::string(c.written) == "sub/created") sub_after.erase("created");
            EXPECT_EQ(sub_after, sub_before);
            if (c.written) {
                EXPECT_EQ(read(c.written), content);
                // A replaced file keeps its mode; a copy takes the source's.
                const bool created = std::string(c.written) == "sub/created";
                // The copy takes the source's 0640, and a replaced file keeps its own 0600. A file
                // newly created by a write has no mode checked.
                if (way == Way::kCopy) {
                    EXPECT_EQ(mode(c.written), 0640u);
                } else if (!created) {
                    EXPECT_EQ(mode(c.written), 0600u);
                }
            }
            // Every file other than the one written must have escaped the new contents, including
            // after a refused or failed case.
            for (const char* untouched : {"file", "sub/inner", "locked"}) {
                if (!c.written || std::string(c.written) != untouched) {
                    EXPECT_NE(read(untouched), content) << untouched;
                }
            }
        }
    }
}

// An archive is read entry by entry from a file kept open; a file system without open files
// answers from a whole-file read. Both refuse what is not a regular file and reads past the end.
TEST_F(FileSystemTest, ReadableFilesAreReadAtOffsets) {
    class WholeFileReads : public platform::SystemFileSystem {
    public:
        // Calls FileSystem's own open_readable and skips SystemFileSystem's, so the default
        // whole-file path is the one tested.
        FileError open_readable(const std::string& path, std::unique_ptr<platform::ReadableFile>& file) override {
            return FileSystem::open_readable(path, file);
        }
    };
    WholeFileReads whole;
    const std::string content = pattern(150 * 1024 + 5);
    write("f", content);
    folder("d");
    fifo("pipe");
    for (platform::FileSystem* system : {&fs(), static_cast<platform::FileSystem*>(&whole)}) {
        SCOPED_TRACE(system == &whole ? "whole-file reads" : "open file");
        std::unique_ptr<platform::ReadableFile> file;
        ASSERT_EQ(system->open_readable(at("f"), file), FileError::kNone);
        ASSERT_EQ(file->size(), content.size());
        struct Read {
            uint64_t offset;
            size_t count;
            bool ok;
        };
        // Reading 0 bytes exactly at the end succeeds. Crossing the end by one byte, or starting
        // one byte past it, fails even for 0 bytes. UINT64_MAX plus 1 wraps to 0 in 64 bits and
        // must still be refused.
        const Read reads[] = {{0, 10, true},
                              {70000, 80000, true},  // more than one block of the system
                              {content.size() - 1, 1, true},
                              {content.size(), 0, true},
                              {content.size() - 1, 2, false},
                              {content.size() + 1, 0, false},
                              {UINT64_MAX, 1, false}};
        for (const Read& r : reads) {
            std::string out(r.count, '\0');
            EXPECT_EQ(file->read_at(r.offset, out.data(), r.count) == FileError::kNone, r.ok) << r.offset << "+" << r.count;
            if (r.ok) {
                EXPECT_EQ(out, content.substr(static_cast<size_t>(r.offset), r.count)) << r.offset;
            }
        }
        std::unique_ptr<platform::ReadableFile> refused;
        EXPECT_EQ(system->open_readable(at("d"), refused), FileError::kFileIsFolder);
        EXPECT_EQ(system->open_readable(at("pipe"), refused), FileError::kFileNotRegular);
        EXPECT_EQ(system->open_readable(at("missing"), refused), FileError::kFileNotFound);
        // refused was never set by the three failed opens, so it is still empty.
        EXPECT_EQ(refused, nullptr);
    }
}

TEST_F(FileSystemTest, DeleteRemovesFilesAndLinksButNotFoldersOrReadOnlyFiles) {
    write("file", "x");
    write("locked", "x", 0444);
    folder("d");
    write("target", "stays");
    link("target", "link");
    link("missing", "dangling");
    ASSERT_EQ(::chmod(at("d").c_str(), 0755), 0);
    struct Case {
        const char* name;
        FileError error;
    };
    // Deletion does not follow links: "link" and "dangling" are removed themselves and "target"
    // stays. A read-only file is refused by its owner's write bit.
    const Case cases[] = {
        {"file", FileError::kNone},     {"locked", FileError::kFileReadOnly},   {"d", FileError::kFileIsFolder},
        {"link", FileError::kNone},     {"dangling", FileError::kNone},         {"missing", FileError::kFileNotFound},
    };
    for (const Case& c : cases) EXPECT_EQ(fs().delete_file(at(c.name)), c.error) << c.name;
    EXPECT_EQ(names(), (std::set<std::string>{"locked", "d", "target"}));
    EXPECT_EQ(read("target"), "stays");
}

TEST_F(FileSystemTest, FoldersAreCreatedRemovedAndListed) {
    EXPECT_EQ(fs().create_folder(at("a")), FileError::kNone);
    EXPECT_EQ(fs().create_folder(at("a")), FileError::kFileExists);
    EXPECT_EQ(fs().create_folder(at("x/y")), FileError::kFileNotFound);
    EXPECT_EQ(fs().create_folder(""), FileError::kFileNotFound);

    write("a/file", "x");
    folder("a/sub");
    link("sub", "a/link");
    fifo("a/pipe");
    std::vector<platform::FolderEntry> entries;
    ASSERT_EQ(fs().list_folder(at("a"), entries), FileError::kNone);
    // Sorted first so the test does not depend on the order list_folder returns entries in.
    std::sort(entries.begin(), entries.end(), [](const auto& l, const auto& r) { return l.name < r.name; });
    ASSERT_EQ(entries.size(), 4u);
    // Listing does not follow links, so "link" is kLink even though it leads to a folder. The pipe
    // counts as kFile.
    const std::pair<const char*, EntryKind> expected[] = {
        {"file", EntryKind::kFile}, {"link", EntryKind::kLink}, {"pipe", EntryKind::kFile}, {"sub", EntryKind::kFolder}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].kind, expected[i].second) << entries[i].name;
    }
    EXPECT_EQ(fs().list_folder(at("a/file"), entries), FileError::kPathNotFolder);
    // A failed listing leaves the vector empty instead of holding the previous four entries.
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(fs().list_folder(at("missing"), entries), FileError::kFileNotFound);

    folder("locked", 0555);
    EXPECT_EQ(fs().remove_folder(at("a")), FileError::kFolderNotEmpty);
    EXPECT_EQ(fs().remove_folder(at("a/link")), FileError::kPathNotFolder);
    EXPECT_EQ(fs().remove_folder(at("a/file")), FileError::kPathNotFolder);
    // A folder whose owner write bit is clear is refused as read-only, even though it is empty.
    EXPECT_EQ(fs().remove_folder(at("locked")), FileError::kFileReadOnly);
    EXPECT_EQ(fs().remove_folder(at("missing")), FileError::kFileNotFound);
    EXPECT_EQ(fs().remove_folder(at("a/sub")), FileError::kNone);
    EXPECT_FALSE(platform::is_folder(at("a/sub")));
    EXPECT_TRUE(platform::is_folder(at("locked")));
}

TEST(FileTimes, BecomeCalendarFieldsInTheProcesssTimeZone) {
    struct Case {
        const char* zone;
        int64_t seconds;
        uint32_t nanoseconds;
        platform::LocalTime local;  // year, month, day of week, day, hour, minute, second, ms
    };
    // TZ strings follow POSIX, where "JST-9" means nine hours ahead of UTC. Day of week 0 is
    // Sunday, so 1970-01-01 is 4. At 951868799.999999999 seconds, nine hours after 2000-02-29
    // 23:59:59 UTC is Wednesday 2000-03-01 08:59:59. The milliseconds are truncated to 999, not
    // rounded up to the next second. 1705000000 is 2024-01-11 19:06:40 UTC, which becomes 20:06:40
    // in January's standard time.
    const Case cases[] = {
        {"UTC0", 0, 0, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {"JST-9", 0, 0, {1970, 1, 4, 1, 9, 0, 0, 0}},
        {"JST-9", 951868799, 999999999, {2000, 3, 3, 1, 8, 59, 59, 999}},  // 2000-02-29 23:59:59 UTC
        {"JST-9", 1234567890, 0, {2009, 2, 6, 14, 8, 31, 30, 0}},
        {"EST5", -1, 0, {1969, 12, 3, 31, 18, 59, 59, 0}},
        // The zone's rules at that instant: summer time in July, standard time in January.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1720000000, 0, {2024, 7, 3, 3, 11, 46, 40, 0}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1705000000, 0, {2024, 1, 4, 11, 20, 6, 40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        test_support::ScopedTimeZone zone(c.zone);
        const auto local = platform::to_local_time({c.seconds, c.nanoseconds});
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->year, c.local.year);
        EXPECT_EQ(local->month, c.local.month);
        EXPECT_EQ(local->day_of_week, c.local.day_of_week);
        EXPECT_EQ(local->day, c.local.day);
        EXPECT_EQ(local->hour, c.local.hour);
        EXPECT_EQ(local->minute, c.local.minute);
        EXPECT_EQ(local->second, c.local.second);
        EXPECT_EQ(local->milliseconds, c.local.milliseconds);
    }
    test_support::ScopedTimeZone zone("UTC0");
    // A number of seconds this large has no calendar year the conversion can give, so no value
    // comes back.
    EXPECT_FALSE(platform::to_local_time({std::numeric_limits<int64_t>::max(), 0}).has_value());
}

// A file system put in front of the system's is what every caller reaches, until it is removed.
TEST(FileSystemSeam, AnInstalledFileSystemIsUsedUntilRemoved) {
    struct EverythingIsAFolder : platform::SystemFileSystem {
        FileError entry_info(const std::string&, EntryInfo& info) override {
            info = EntryInfo{};
            info.kind = EntryKind::kFolder;
            return FileError::kNone;
        }
    } fake;
    const std::string path = "/nonexistent/vk-file-system-seam";
    // Before the fake is installed, the path does not exist as far as the system file system is
    // concerned.
    EXPECT_FALSE(platform::is_folder(path));
    platform::set_file_system(&fake);
    EXPECT_TRUE(platform::is_folder(path));
    EXPECT_EQ(&platform::file_system(), &fake);
    // Passing nullptr goes back to the system file system, so the fake's answer stops being used.
    platform::set_file_system(nullptr);
    EXPECT_FALSE(platform::is_folder(path));
}

}  // namespace

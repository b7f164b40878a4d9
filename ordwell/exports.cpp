// The exports: each converts its script arguments, does the work through the platform's file
// system and answers 0 or 1. Nothing is kept between calls and no exception leaves an export.
#include "ordwell/exports.h"

#include <cstdint>

#include "ordwell/create_folder.h"
#include "ordwell/delete_folder.h"
#include "ordwell/listing.h"
#include "ordwell/script_path.h"
#include "platform/file_system.h"

namespace ordwell {
namespace {

using platform::FileError;

// Each export answers 1 when its work succeeded, 0 when it failed or threw.
template <class Work>
int answer(Work work) {
    // The work's bool becomes 1 or 0 inside guard_export, and the 0 passed first is what the
    // export answers when the work throws instead of returning.
    return interfaces::guard_export(0, [&] { return work() ? 1 : 0; });
}

// The size query's error value: a size of all 32 bits set cannot be told from a failure, and a
// larger size does not fit, so both answer false rather than a wrong number.
constexpr uint64_t kSizeErrorValue = 0xFFFFFFFFu;

// Selects which of EntryInfo's three time stamps file_time reports.
enum class Stamp { kCreation, kLastAccess, kLastWrite };

bool file_size(IString* path, int* size) {
    // A null size answers false at once; otherwise the size is zeroed before any step that can
    // fail, so every later false answer leaves 0 in the script's variable.
    if (!size) return false;
    *size = 0;
    const auto host = host_path_of(path);
    if (!host) return false;
    platform::EntryInfo info;
    // open_file_info opens the file, so a folder (kFileIsFolder) or a file that cannot be opened
    // answers false rather than a size.
    if (platform::file_system().open_file_info(*host, info) != FileError::kNone) return false;
    if (info.size >= kSizeErrorValue) return false;
    *size = static_cast<int>(static_cast<uint32_t>(info.size));
    return true;
}

// The seven references in argument order: year, month, day, day of week, hour, minute, second.
bool file_time(Stamp stamp, IString* path, int* const (&fields)[7]) {
    // Every reference that was given is zeroed before a missing one fails the call, so the script
    // reads 0 in each variable it passed on any false answer.
    bool all_given = true;
    for (int* field : fields) {
        if (field) *field = 0;
        else all_given = false;
    }
    if (!all_given) return false;
    const auto host = host_path_of(path);
    if (!host) return false;
    platform::EntryInfo info;
    if (platform::file_system().open_file_info(*host, info) != FileError::kNone) return false;
    // Any stamp other than kCreation or kLastAccess falls through to last_write.
    const platform::FileTime& time = stamp == Stamp::kCreation     ? info.creation
                                     : stamp == Stamp::kLastAccess ? info.last_access
                                                                   : info.last_write;
    // A stamp outside the calendar the system can express answers false, with the seven fields
    // still 0.
    const auto local = platform::to_local_time(time);
    if (!local) return false;
    // This order follows the export's parameters, with day_of_week fourth, not LocalTime's
    // declaration order, which puts day_of_week before day.
    const int values[7] = {local->year, local->month, local->day, local->day_of_week,
                           local->hour, local->minute, local->second};
    // Nothing is written until every step has succeeded, so the script never sees a partial date.
    for (int i = 0; i < 7; ++i) *fields[i] = values[i];
    return true;
}

bool entry_test(IString* path, bool want_folder) {
    const auto host = host_path_of(path);
    // A path that host_path_of cannot convert answers false without touching the file system;
    // is_folder and is_file follow symbolic links.
    return host && (want_folder ? platform::is_folder(*host) : platform::is_file(*host));
}

bool list(IString* folder, IArray* names, Listing which) {
    const auto host = host_path_of(folder);
    if (!host || !names) return false;
    // list_names gives an empty list when the folder cannot be listed, and that list is still
    // passed to store_names rather than refused here.
    return store_names(*names, list_names(*host, which));
}

}  // namespace
}  // namespace ordwell

using ordwell::answer;
using ordwell::Listing;
using ordwell::Stamp;

int ExistFile(IString* path) {
    return answer([&] { return ordwell::entry_test(path, false); });
}

int ExistFolder(IString* path) {
    return answer([&] { return ordwell::entry_test(path, true); });
}

int GetFileSize(IString* path, int* size) {
    return answer([&] { return ordwell::file_size(path, size); });
}

int GetFileCreationTime(IString* path, int* year, int* month, int* day, int* day_of_week, int* hour,
                        int* minute, int* second) {
    return answer([&] {
        return ordwell::file_time(Stamp::kCreation, path, {year, month, day, day_of_week, hour, minute, second});
    });
}

int GetFileLastAccessTime(IString* path, int* year, int* month, int* day, int* day_of_week, int* hour,
                          int* minute, int* second) {
    return answer([&] {
        return ordwell::file_time(Stamp::kLastAccess, path, {year, month, day, day_of_week, hour, minute, second});
    });
}

int GetFileLastWriteTime(IString* path, int* year, int* month, int* day, int* day_of_week, int* hour,
                         int* minute, int* second) {
    return answer([&] {
        return ordwell::file_time(Stamp::kLastWrite, path, {year, month, day, day_of_week, hour, minute, second});
    });
}

int CopyFile(IString* destination, IString* source) {
    return answer([&] {
        const auto to = ordwell::host_path_of(destination);
        const auto from = ordwell::host_path_of(source);
        // Arguments come destination first, but copy_file takes source first; both paths must
        // convert before anything is copied.
        return to && from && platform::file_system().copy_file(*from, *to) == platform::FileError::kNone;
    });
}

int DeleteFile(IString* path) {
    return answer([&] {
        const auto host = ordwell::host_path_of(path);
        // delete_file refuses folders and read-only files, and those refusals answer 0.
        return host && platform::file_system().delete_file(*host) == platform::FileError::kNone;
    });
}

int CreateFolder(IString* path) {
    return answer([&] {
        const auto host = ordwell::host_path_of(path);
        return host && ordwell::create_folder_with_parents(*host);
    });
}

int DeleteFolder(IString* path) {
    return answer([&] {
        const auto host = ordwell::host_path_of(path);
        return host && ordwell::delete_folder_tree(*host);
    });
}

int GetFileList(IString* folder, IArray* names) {
    // kFiles keeps only entries that is_file accepts; GetFolderList below passes kFolders for
    // is_folder.
    return answer([&] { return ordwell::list(folder, names, Listing::kFiles); });
}

int GetFolderList(IString* folder, IArray* names) {
    return answer([&] { return ordwell::list(folder, names, Listing::kFolders); });
}

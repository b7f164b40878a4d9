#include "vesperkit/util/csv_file.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/path.h"
#include "vesperkit/util/strtoul32.h"

bool CCSVFile::load(const char* script_path) {
    path_ = script_path ? script_path : "";
    cells_ = {};
    std::unique_ptr<platform::ReadableFile> file;
    if (platform::file_system().open_readable(platform::host_path(path_.c_str()), file) != platform::FileError::kNone)
        return false;
    // The table keeps the file's bytes as its buffer, read straight into room that is never
    // cleared first; nothing past the table's limit is read.
    const auto size = static_cast<size_t>(
        std::min<uint64_t>(file->size(), vesperkit::util::CsvCells::kMaxTextBytes + 1));
    vesperkit::util::LargeArray<uint8_t> bytes;
    try {
        bytes.reserve(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (file->read_at(0, bytes.data(), size) != platform::FileError::kNone) return false;
    bytes.set_size(size);
    cells_ = vesperkit::util::parse_csv(std::move(bytes));
    return true;
}

void CCSVFile::load_bytes(std::string_view bytes) { cells_ = vesperkit::util::parse_csv(bytes); }

bool CCSVFile::save() { return write_to(path_); }

bool CCSVFile::save_as(const char* script_path) { return script_path && write_to(script_path); }

bool CCSVFile::write_to(const std::string& script_path) const {
    // An empty path names no file; asking the file system would only make a stray temporary file.
    if (script_path.empty()) return false;
    const std::string bytes = save_bytes();
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return platform::file_system().write_file(platform::host_path(script_path.c_str()), data) ==
           platform::FileError::kNone;
}

// Indices are compared as unsigned, so a negative one is far beyond any row or cell.
std::optional<std::string_view> CCSVFile::cell(int line, int column) const {
    return cells_.cell(static_cast<uint32_t>(line), static_cast<uint32_t>(column));
}

bool CCSVFile::set(int line, int column, std::string_view text) {
    return cells_.set(static_cast<uint32_t>(line), static_cast<uint32_t>(column), text);
}

int CCSVFile::get_int(int line, int column) const {
    const std::optional<std::string_view> text = cell(line, column);
    if (!text) return 0;
    return static_cast<int32_t>(vesperkit::util::strtoul32(*text));
}

bool CCSVFile::set_int(int line, int column, int value) { return set(line, column, std::to_string(value)); }

bool CCSVFile::realloc(int lines, int columns) {
    if (lines < 0 || columns < 0) return false;
    const auto new_rows = static_cast<size_t>(lines);
    const auto new_columns = static_cast<size_t>(columns);
    const size_t kept = std::min(cells_.row_count(), new_rows);

    // What the reshape creates: every new row (counted at least once, even without cells) and the
    // cells added to the rows that stay.
    uint64_t created = static_cast<uint64_t>(new_rows - kept) * std::max<uint64_t>(new_columns, 1);
    for (size_t r = 0; r < kept && created <= kMaxReallocCells; ++r) {
        const size_t size = cells_.row_size(r);
        if (size < new_columns) created += new_columns - size;
    }
    if (created > kMaxReallocCells) return false;

    // The reshaped table is built whole before it replaces this one, so running out of memory
    // leaves the table as it was.
    std::optional<vesperkit::util::CsvCells> reshaped = cells_.reshaped(new_rows, new_columns);
    if (!reshaped) return false;
    cells_ = std::move(*reshaped);
    return true;
}

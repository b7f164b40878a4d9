// Exports of the CSV table, which a started root always has.
#include <optional>
#include <string>
#include <string_view>

#include "platform/debug_output.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;

int CSV_CountLines() {
    return with_started_root(0, [](CTARN& root) { return root.csv_file()->count_lines(); });
}

int CSV_CountColumns() {
    return with_started_root(0, [](CTARN& root) { return root.csv_file()->count_columns(); });
}

int CSV_Set(int line, int column, IString* text) {
    return with_started_root(0, [&](CTARN& root) {
        CCSVFile* csv = root.csv_file();
        if (!csv || !text) return 0;
        const char* bytes = text->Get();
        return csv->set(line, column, bytes ? bytes : "") ? 1 : 0;
    });
}

// A string result is always written: without a cell (or a table) the script gets an empty string.
void CSV_Get(IString* out, int line, int column) {
    interfaces::guard_export([&] {
        if (!out) return;
        CTARN* root = vesperkit::frame::started_root();
        const std::optional<std::string_view> cell =
            root ? root->csv_file()->cell(line, column) : std::nullopt;
        // The host takes a zero-terminated string; the table keeps its cells without terminators.
        out->Set(cell ? std::string(*cell).c_str() : "");
    });
}

int CSV_SetInt(int line, int column, int value) {
    return with_started_root(0, [&](CTARN& root) {
        CCSVFile* csv = root.csv_file();
        return csv && csv->set_int(line, column, value) ? 1 : 0;
    });
}

int CSV_GetInt(int line, int column) {
    return with_started_root(0, [&](CTARN& root) { return root.csv_file()->get_int(line, column); });
}

void CSV_Realloc(int lines, int columns) {
    with_started_root([&](CTARN& root) {
        CCSVFile* csv = root.csv_file();
        if (!csv || csv->realloc(lines, columns)) return;
        // There is no result to carry the refusal, so the developer hears of it here.
        const std::string note = "CSV_Realloc: the table keeps its shape; " + std::to_string(lines) + " lines of " +
                                 std::to_string(columns) + " columns cannot be made\n";
        platform::output_debug_string(note.c_str());
    });
}

int CSV_SaveAs(IString* path) {
    return with_started_root(0, [&](CTARN& root) {
        CCSVFile* csv = root.csv_file();
        return csv && path && csv->save_as(path->Get()) ? 1 : 0;
    });
}

int CSV_Save() {
    return with_started_root(0, [&](CTARN& root) {
        CCSVFile* csv = root.csv_file();
        return csv && csv->save() ? 1 : 0;
    });
}

int CSV_Load(IString* path) {
    return with_started_root(0, [&](CTARN& root) {
        CCSVFile* csv = root.csv_file();
        if (!csv) return 0;
        return csv->load(path ? path->Get() : nullptr) ? 1 : 0;
    });
}

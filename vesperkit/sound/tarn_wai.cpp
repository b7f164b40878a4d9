/*
 * Reads the sound-effect table through the table loader and answers lookups on it. Load checks, in
 * order, that the file loads, that its version is at most kNewestVersion and that rows have 3 or 4
 * columns; each failure is reported when a reporter exists and leaves the table as it was.
 */
#include "vesperkit/sound/tarn_wai.h"

#include "platform/cp932_literal.h"

#include <cstdint>

using namespace platform::literals;

namespace {

// The loader is released on every way out of Load.
class LoaderHold {
public:
    explicit LoaderHold(IXXILoader2* loader) : loader_(loader) { loader_->AddRef(); }
    ~LoaderHold() { loader_->Release(); }
    LoaderHold(const LoaderHold&) = delete;
    LoaderHold& operator=(const LoaderHold&) = delete;

private:
    IXXILoader2* loader_;
};

constexpr int kNewestVersion = 1;

}  // namespace

// The reporter may be null; every use of it below checks for that first.
CTarnWAI::CTarnWAI(IErrorMessage* errors) : errors_(errors) {
    if (errors_) errors_->AddRef();
}

CTarnWAI::~CTarnWAI() {
    if (errors_) errors_->Release();
}

bool CTarnWAI::Load(const char* path, IXXILoader2* loader) {
    // A null path or loader fails at once, without any report.
    if (!loader || !path) return false;
    LoaderHold hold(loader);
    // The loader's address appears in the reports, as %08x of its low 32 bits.
    const unsigned address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(loader));
    if (!loader->Load(path)) {
        if (errors_)
            errors_->Open("WAIﾌｧｲﾙ(効果音情報ﾌｧｲﾙ)[%s]ロード失敗\npIXXILoader->Load(%s)\nCTarnWAI::Load(%s,%08x)\n"_cp932, path,
                          path, path, address);
        return false;
    }
    const int version = loader->GetVersion();
    if (version > kNewestVersion) {
        if (errors_)
            errors_->Open(
                "[%s]は未対応のファイルバージョン\nファイルのバージョン=%d\n対応バージョン　　　=%d\nCTarnWAI::Load(%s,%08x)\n"_cp932,
                path, version, kNewestVersion, path, address);
        return false;
    }
    const int columns = loader->GetNumofDWORD();
    if (columns != 3 && columns != 4) {
        if (errors_)
            errors_->Open("[%s]のNumofDWORD値が3または4以外\nNumofDWORD=%d\nCTarnWAI::Load(%s,%08x)\n"_cp932, path, columns,
                          path, address);
        return false;
    }
    // Built aside and swapped in, so that an exception part-way leaves the old table whole.
    std::map<int, WaiEntry> rows;
    // A count of 0 or less reads no rows and still succeeds, leaving an empty table.
    const int count = loader->GetNumofRow();
    for (int row = 0; row < count; ++row) {
        // The row index is the sound number; columns 0 to 2 fill column0, column1 and group.
        WaiEntry entry{loader->Get(row, 0), loader->Get(row, 1), loader->Get(row, 2), 100};
        if (columns == 4) {
            const int rate = loader->Get(row, 3);
            // Only a positive rate is taken: 80 stays 80, while 0 or -5 fall back to 100.
            entry.rate = rate > 0 ? rate : 100;
        }
        rows.emplace(row, entry);
    }
    entries_.swap(rows);
    return true;
}

// After a successful Load every number from 0 to the row count minus 1 has an entry, so only
// numbers outside that range get the defaults.
int CTarnWAI::group_of(int number) const {
    auto it = entries_.find(number);
    return it == entries_.end() ? -1 : it->second.group;
}

int CTarnWAI::rate_of(int number) const {
    auto it = entries_.find(number);
    return it == entries_.end() ? 100 : it->second.rate;
}

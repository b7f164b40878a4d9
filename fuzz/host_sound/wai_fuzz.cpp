// Arbitrary bytes as a sound-effect table: read by the table loader's parser, then by the engine's
// table through the loader's operations. A table that parses must write back as the same bytes, and
// whatever the engine keeps must answer rates above 0.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "host/wai_table.h"
#include "vesperkit/sound/tarn_wai.h"

namespace {

// The loader's operations over a parsed table, as the table loader answers them.
class ParsedLoader final : public IXXILoader2 {
public:
    explicit ParsedLoader(const host::WaiTable& table) : table_(table) {}
    int AddRef() override { return 2; }
    int Release() override { return 1; }
    bool Load(const char*) override { return true; }
    int GetVersion() override { return static_cast<int>(table_.version); }
    int GetNumofRow() override { return static_cast<int>(table_.rows()); }
    int GetNumofDWORD() override { return static_cast<int>(table_.columns); }
    int Get(int row, int column) override { return table_.at(row, column); }

private:
    const host::WaiTable& table_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    host::WaiTable table;
    if (host::parse_wai(bytes, table) != host::WaiError::kNone) return 0;
    const std::vector<uint8_t> again = host::write_wai(table);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();

    ParsedLoader loader(table);
    auto* wai = new CTarnWAI(nullptr);
    const bool loaded = wai->Load("fuzz.wai", &loader);
    // The engine reads the version as a signed int and refuses only those above 1.
    const bool acceptable = static_cast<int>(table.version) <= 1 && (table.columns == 3 || table.columns == 4);
    if (loaded != acceptable) std::abort();
    for (uint32_t row = 0; loaded && row < table.rows() && row < 4096; ++row)
        if (wai->rate_of(static_cast<int>(row)) <= 0) std::abort();
    wai->Release();
    return 0;
}

// Mapsel: the table loader. It reads the binary table layout of host/wai_table.h; a file that does
// not parse leaves the loader's table as it was.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/event_log.h"
#include "host/module_export.h"
#include "host/ref_counted.h"
#include "host/wai_table.h"
#include "interfaces/guids.h"
#include "interfaces/table_loader.h"
#include "platform/faults.h"

namespace host {
namespace {

// Declares nothing beyond its counted base; it exists so that a request for IID_IXXILoader still
// gets an object.
class TableLoader : public RefCounted<IXXILoader> {
public:
    TableLoader() : RefCounted("IXXILoader") {}
};

class TableLoader2 : public RefCounted<IXXILoader2> {
public:
    TableLoader2() : RefCounted("IXXILoader2") {}

    bool Load(const char* path) override {
        // A null path or an injected fault fails before any file is opened or anything is
        // recorded.
        if (!path || platform::should_fail("IXXILoader2.Load")) return false;
        record(std::string("Mapsel.Load ") + path);
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        // The extra parentheses around the first iterator stop the declaration being read as a
        // function declaration; the whole file is read as raw bytes.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Load reports success only when parse_wai returns WaiError::kNone.
        return parse_wai(bytes, table_) == WaiError::kNone;
    }
    int GetVersion() override { return static_cast<int>(table_.version); }
    int GetNumofRow() override { return static_cast<int>(table_.rows()); }
    int GetNumofDWORD() override { return static_cast<int>(table_.columns); }
    int Get(int row, int column) override { return table_.at(row, column); }

private:
    WaiTable table_{0, 0, {}};
};

}  // namespace
}  // namespace host

HOST_MODULE_EXPORT IInterface* CreateInterface(const GUID* iid) {
    if (!iid) return nullptr;
    // Each fault is checked only when its identifier matches, so a fault named for one interface
    // never blocks the other; every successful call makes a new object.
    if (*iid == IID_IXXILoader && !platform::should_fail("Mapsel.CreateInterface.IXXILoader")) return new host::TableLoader;
    if (*iid == IID_IXXILoader2 && !platform::should_fail("Mapsel.CreateInterface.IXXILoader2"))
        return new host::TableLoader2;
    return nullptr;
}

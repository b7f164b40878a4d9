#pragma once
// The sound-effect table beside the wave archive: for each sound data number (the row index) a
// volume group and a volume rate. It is read through the table loader, whose file layout is the
// loader's business.
#include <map>

#include "interfaces/error_message.h"
#include "interfaces/table_loader.h"
#include "vesperkit/base/ref_counted.h"

struct WaiEntry {
    int column0 = 0;  // kept, never read by the engine
    int column1 = 0;  // kept, never read by the engine
    int group = -1;   // -1: the entry gives no group
    int rate = 100;   // percent, always above 0
};

class CTarnWAI final : public vesperkit::RefCounted<IInterface> {
public:
    // Takes a reference on the reporter, which may be null (then failures are not reported).
    explicit CTarnWAI(IErrorMessage* errors);
    ~CTarnWAI() override;

    // Replaces the table with the file's rows. On any failure it reports, keeps the table as it
    // was and answers false.
    bool Load(const char* path, IXXILoader2* loader);

    int group_of(int number) const;  // -1 without an entry
    int rate_of(int number) const;   // 100 without an entry
    size_t size() const { return entries_.size(); }

private:
    IErrorMessage* errors_;
    std::map<int, WaiEntry> entries_;
};

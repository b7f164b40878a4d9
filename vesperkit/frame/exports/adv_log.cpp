// Exports of the ADV log. Page and line numbers outside the log read as nothing (0, an empty
// text). A save or load that fails answers 0; a failed load leaves the log as it was.
#include "vesperkit/adv/adv_log_codec.h"
#include "vesperkit/adv/int_save_array.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;
namespace va = vesperkit::adv;

// The 0 passed to with_started_root is what the script gets when there is no started root, so a
// missing root reads the same as a disabled log.
int ADVLogList_IsEnable() {
    return with_started_root(0, [](CTARN& root) { return root.adv_log().is_enable() ? 1 : 0; });
}

// Example: on = 256 has a low byte of 0, so it disables the log, while on = 1 or on = 257 enables
// it.
void ADVLogList_SetEnable(int on) {
    // A script bool: only its low byte counts.
    with_started_root([&](CTARN& root) { root.adv_log().set_enable((on & 0xFF) != 0); });
}

int ADVLogList_GetADVLogVoice(int page) {
    return with_started_root(0, [&](CTARN& root) { return root.adv_log().voice(page); });
}

// A null out writes nothing; otherwise the page and line go straight to the log, which answers for
// ranges itself.
void ADVLogList_GetADVLogText(int page, int line, IString* out) {
    with_started_root([&](CTARN& root) {
        if (out) out->Set(root.adv_log().text(page, line).c_str());
    });
}

int ADVLogList_GetNumofADVLogText(int page) {
    return with_started_root(0, [&](CTARN& root) { return root.adv_log().line_count(page); });
}

int ADVLogList_GetNumofADVLog() {
    return with_started_root(0, [](CTARN& root) { return root.adv_log().page_count(); });
}

void ADVLogList_AddVoice(int voice) {
    with_started_root([&](CTARN& root) { root.adv_log().add_voice(voice); });
}

// A null IString, or one whose Get gives null, appends nothing, but an empty string is still
// passed on to add_text.
void ADVLogList_AddText(IString* text) {
    with_started_root([&](CTARN& root) {
        const char* bytes = text ? text->Get() : nullptr;
        if (bytes) root.adv_log().add_text(bytes);
    });
}

// The whole log is encoded first and then written into the script's int array; 1 only when
// write_int_save reports success.
int ADVLogList_Save(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        return va::write_int_save(array, va::encode_adv_log(root.adv_log())) ? 1 : 0;
    });
}

void ADVLogList_AddNewPage() {
    with_started_root([](CTARN& root) { root.adv_log().add_new_page(); });
}

void ADVLogList_AddNewLine() {
    with_started_root([](CTARN& root) { root.adv_log().add_new_line(); });
}

void ADVLogList_Clear() {
    with_started_root([](CTARN& root) { root.adv_log().clear(); });
}

int ADVLogList_Load(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        // Decoding goes into a separate value, and the log is touched only after it succeeds.
        auto log = va::load_int_save(array, va::decode_adv_log);
        if (!log) return 0;
        // The pages and the enabled flag are restored together, so a load also brings back whether
        // logging was on.
        root.adv_log().replace(std::move(log->pages), log->enabled);
        return 1;
    });
}

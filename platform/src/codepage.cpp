/*
 * Converts text between the Shift JIS, GBK and UTF-8 code pages through iconv, and keeps the
 * process's ANSI code page, which starts as Shift JIS. convert, to_wide and from_wide all go
 * through convert_with, which writes '?' for bytes it cannot convert and goes on. to_wide and
 * from_wide carry UTF-16 as little-endian byte pairs. decode_cp936 decodes one CP936 character at
 * a time and keeps each answer in a shared table under a mutex.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {

std::atomic<int> ansi{kCodePageShiftJis};

// Only these three are known; nullptr makes convert return its input unchanged and makes to_wide
// and from_wide use CP932.
const char* iconv_name(int code_page) {
    switch (code_page) {
    case kCodePageShiftJis: return "CP932";
    case kCodePageGbk: return "CP936";
    case kCodePageUtf8: return "UTF-8";
    default: return nullptr;
    }
}

std::string convert_with(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot pair the two encodings, the text comes back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char buffer[1024];
    while (in_left > 0) {
        char* o = buffer;
        size_t o_left = sizeof buffer;
        // E2BIG only means the 1024-byte buffer is full: what was written is appended, and the
        // loop calls again from where the input stopped.
        size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(buffer, o - buffer);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An unconvertible or truncated sequence: one '?' for its first byte, then go on.
            out.push_back('?');
            ++in;
            --in_left;
        }
    }
    // A call with no input writes any closing shift sequence the target encoding needs.
    char* o = buffer;
    size_t o_left = sizeof buffer;
    iconv(cd, nullptr, nullptr, &o, &o_left);
    out.append(buffer, o - buffer);
    iconv_close(cd);
    return out;
}

}  // namespace

int ansi_code_page() { return ansi.load(); }

void set_ansi_code_page(int code_page) {
    // Any other code page is ignored, so the value stays Shift JIS or GBK.
    if (code_page == kCodePageShiftJis || code_page == kCodePageGbk) ansi.store(code_page);
}

bool is_lead_byte(int code_page, unsigned char b) {
    switch (code_page) {
    // Shift JIS lead bytes skip 0xA0 to 0xDF, the single-byte katakana; for example, 0x82 leads
    // and 0xB1 does not.
    case kCodePageShiftJis: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case kCodePageGbk: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

std::string convert(const std::string& text, int from_code_page, int to_code_page) {
    const char* from = iconv_name(from_code_page);
    const char* to = iconv_name(to_code_page);
    if (!from || !to || from_code_page == to_code_page) return text;
    return convert_with(text, from, to);
}

namespace {

// One character through iconv into UTF-32; 0 when the code page has no such character.
char32_t decode_with(const char* code_page, const char* bytes, size_t length) {
    iconv_t cd = iconv_open("UTF-32LE", code_page);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char* in = const_cast<char*>(bytes);
    size_t in_left = length;
    unsigned char out[8] = {};
    char* o = reinterpret_cast<char*>(out);
    size_t o_left = sizeof out;
    const size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    iconv_close(cd);
    // Exactly four output bytes means exactly one code point; anything else counts as no
    // character.
    if (r == static_cast<size_t>(-1) || in_left != 0 || sizeof out - o_left != 4) return 0;
    return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
}

}  // namespace

char32_t decode_cp936(unsigned char lead, unsigned char trail) {
    // Index lead * 256 + trail; kUnknown marks a pair not decoded yet.
    static constexpr char32_t kUnknown = 0xFFFFFFFF;
    static std::mutex mutex;
    static auto* cache = [] {
        auto* table = new std::array<char32_t, 65536>;
        table->fill(kUnknown);
        return table;
    }();
    std::lock_guard lock(mutex);
    // The 65536-slot table is made once and kept for the life of the process; for example, lead
    // 0x81 with trail 0x40 is slot 0x8140.
    char32_t& slot = (*cache)[size_t(lead) << 8 | trail];
    if (slot != kUnknown) return slot;
    // A zero lead decodes the trail byte alone, as a one-byte character.
    const char bytes[2] = {char(lead ? lead : trail), char(trail)};
    const size_t length = lead ? 2 : 1;
    char32_t code = decode_with("CP936", bytes, length);
    if (!code) code = decode_with("GB18030", bytes, length);
    // A failed decode stores 0, so that pair is not tried again.
    slot = code;
    return code;
}

std::u16string to_wide(const std::string& text, int code_page) {
    const char* from = iconv_name(code_page);
    std::string bytes = convert_with(text, from ? from : "CP932", "UTF-16LE");
    // Halving the byte count drops an odd trailing byte.
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return out;
}

std::string from_wide(const std::u16string& text, int code_page) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    const char* to = iconv_name(code_page);
    return convert_with(bytes, "UTF-16LE", to ? to : "CP932");
}

}  // namespace platform

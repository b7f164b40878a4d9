#pragma once
// "..."_cp932: a UTF-8 string literal as CP932 bytes, encoded by the compiler. The engine's own
// messages reach the host in CP932 whichever compiler built the plug-in, and the sources stay
// readable UTF-8. The result points to a NUL-terminated constant with static storage, so it can be
// kept, joined to strings and used as a printf-style format like any literal. A character that
// CP932 has no code for stops the compilation.
//
//   using namespace platform::literals;
//   errors->Open("%d番のCGのロードに失敗しました。"_cp932, number);
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::cp932 {

// One character: its code point and its CP932 code (a byte below 0x100, else lead << 8 | trail).
struct Mapping {
    char32_t code_point;
    uint16_t code;
};

// Every character CP932 encodes apart from ASCII, which it keeps as it is, in code point order.
// Generated at build time from the converter platform::convert uses.
inline constexpr Mapping kMappings[] = {
#include "platform/cp932_mappings.inc"
};

template <std::size_t N>
struct Utf8Literal {
    char text[N];
    constexpr Utf8Literal(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
};

// Decodes the UTF-8 character at text[at] and moves at past it.
constexpr char32_t next_code_point(const char* text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80) return text[at++];
    const std::size_t length = lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF0) throw "not UTF-8, or outside the characters CP932 has";
    char32_t code_point = lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) throw "not UTF-8";
        code_point = code_point << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    return code_point;
}

constexpr uint16_t code_of(char32_t code_point) {
    if (code_point < 0x80) return static_cast<uint16_t>(code_point);
    std::size_t low = 0, high = std::size(kMappings);
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (kMappings[middle].code_point < code_point) low = middle + 1;
        else high = middle;
    }
    if (low == std::size(kMappings) || kMappings[low].code_point != code_point) throw "CP932 has no such character";
    return kMappings[low].code;
}

// The length of the encoded text, its terminating NUL included.
template <Utf8Literal S>
constexpr std::size_t encoded_size() {
    std::size_t size = 1;
    for (std::size_t at = 0; at + 1 < sizeof S.text;) size += code_of(next_code_point(S.text, at)) > 0xFF ? 2 : 1;
    return size;
}

template <Utf8Literal S>
constexpr std::array<char, encoded_size<S>()> encode() {
    std::array<char, encoded_size<S>()> bytes{};
    std::size_t out = 0;
    for (std::size_t at = 0; at + 1 < sizeof S.text;) {
        const uint16_t code = code_of(next_code_point(S.text, at));
        if (code > 0xFF) bytes[out++] = static_cast<char>(code >> 8);
        bytes[out++] = static_cast<char>(code & 0xFF);
    }
    return bytes;
}

template <Utf8Literal S>
inline constexpr std::array<char, encoded_size<S>()> kEncoded = encode<S>();

}  // namespace platform::cp932

namespace platform::literals {

template <cp932::Utf8Literal S>
consteval const char* operator""_cp932() {
    return cp932::kEncoded<S>.data();
}

}  // namespace platform::literals

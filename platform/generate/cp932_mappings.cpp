// Writes the table the compile-time CP932 literals are encoded with (platform/cp932_literal.h):
// every character of the Basic Multilingual Plane that iconv's CP932 converter encodes, in code
// point order. It runs at build time, so a literal gets the same bytes as a run-time conversion
// with platform::convert. CP932 has no character outside that plane.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The CP932 bytes of one code point: one or two bytes, or none when CP932 has no code for it.
std::string encode(iconv_t cd, char32_t code_point) {
    char in[4] = {static_cast<char>(code_point & 0xFF), static_cast<char>((code_point >> 8) & 0xFF), 0, 0};
    char out[8];
    char* in_next = in;
    char* out_next = out;
    size_t in_left = sizeof in;
    size_t out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_next, &in_left, &out_next, &out_left) == static_cast<size_t>(-1)) return {};
    return std::string(out, out_next);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    iconv_t cd = iconv_open("CP932", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open(CP932)");
        return 1;
    }
    std::string table;
    size_t entries = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are not characters
        const std::string bytes = encode(cd, c);
        if (c < 0x80) {
            // The literals copy ASCII unchanged; that is only right while CP932 does too.
            if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) != c) {
                std::fprintf(stderr, "CP932 does not keep U+%04X as it is\n", static_cast<unsigned>(c));
                return 1;
            }
            continue;
        }
        if (bytes.empty() || bytes.size() > 2) continue;
        unsigned value = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 2) value = value << 8 | static_cast<unsigned char>(bytes[1]);
        char entry[32];
        std::snprintf(entry, sizeof entry, "{0x%04X, 0x%04X},", static_cast<unsigned>(c), value);
        table += entry;
        table += ++entries % 6 == 0 ? "\n" : " ";  // six entries a line
    }
    iconv_close(cd);
    table += "\n";

    // Written whole or not at all, so a failed run leaves no half table for the next build.
    const std::string temporary = std::string(argv[1]) + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::perror(temporary.c_str());
        return 1;
    }
    const bool written = std::fwrite(table.data(), 1, table.size(), file) == table.size();
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

// The compile-time CP932 literals: their bytes, and a check that every non-ASCII literal of the
// plug-ins is one (a plain literal would reach the host as UTF-8).
#include "platform/cp932_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"

using namespace platform::literals;

namespace {

TEST(Cp932LiteralTest, KnownBytes) {
    struct Case {
        std::string encoded, expected;
    };
    const Case cases[] = {
        {"plain \\ ASCII ~ %d\n"_cp932, "plain \\ ASCII ~ %d\n"},
        {"表示"_cp932, "\x95\x5C\x8E\xA6"},  // a trail byte that is a backslash in ASCII
        {"ﾌｧｲﾙ"_cp932, "\xCC\xA7\xB2\xD9"},  // half-width katakana take one byte each
        {"〓ERROR〓 ＠"_cp932, "\x81\xAC" "ERROR\x81\xAC \x81\x97"},
        {"★■←　"_cp932, "\x81\x9A\x81\xA1\x81\xA9\x81\x40"},
        {"①Ⅰ㈱髙"_cp932, "\x87\x40\x87\x54\x87\x8A\xFB\xFC"},  // NEC and IBM extensions
        {""_cp932, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.encoded, c.expected);
}

// The same text through the compiler and through the run-time converter.
struct BothWays {
    const char* encoded;
    const char* utf8;
};
#define VK_BOTH_WAYS(text) BothWays{text##_cp932, text}

TEST(Cp932LiteralTest, MatchesRunTimeConversion) {
    const BothWays cases[] = {
        VK_BOTH_WAYS("｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ"),
        VK_BOTH_WAYS("～〜‖∥－−¢£¬¥‾"),  // characters whose mapping differs between Shift-JIS tables
        VK_BOTH_WAYS("ＣＧリンクファイル【 %s 】の読み込みに失敗しました"),
        VK_BOTH_WAYS("SP_Enumに渡す配列は１次元で確保されていなければならない"),
    };
    for (const auto& [encoded, utf8] : cases) {
        EXPECT_EQ(std::string(encoded), platform::convert(utf8, platform::kCodePageUtf8, platform::kCodePageShiftJis))
            << utf8;
    }
}

// The string literals of a C++ source that hold a non-ASCII byte but are not CP932 literals, each
// as "line: literal". Comments and character literals are skipped.
std::vector<std::string> plain_non_ascii_literals(const std::string& source) {
    std::vector<std::string> found;
    int line = 1;
    for (size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '\n') ++line;
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            const size_t end = source.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? source.size() : end + 2;
            for (size_t k = i; k < stop; ++k) line += source[k] == '\n';
            i = stop;
            continue;
        }
        const bool after_name = i > 0 && (std::isalnum(static_cast<unsigned char>(source[i - 1])) || source[i - 1] == '_');
        if (c == '\'' && after_name) {  // a digit separator
            ++i;
            continue;
        }
        if (c != '"' && c != '\'') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < source.size() && source[end] != c && source[end] != '\n') end += source[end] == '\\' ? 2 : 1;
        const std::string literal = source.substr(i, end + 1 - i);
        i = end + 1;
        const bool non_ascii = std::any_of(literal.begin(), literal.end(), [](char b) { return b & 0x80; });
        if (c == '"' && non_ascii && source.compare(i, 6, "_cp932") != 0) {
            found.push_back(std::to_string(line) + ": " + literal);
        }
    }
    return found;
}

TEST(Cp932LiteralTest, FinderFlagsOnlyPlainNonAsciiLiterals) {
    const std::string source =
        "// 説明 \"コメント\"\n"
        "/* \"複数\n行\" */ int a = 1'000;\n"
        "f(\"ascii\", \"表示\"_cp932, '\\'', \"エラー\\\"\");\n"
        "g(\"%d番\");\n";
    const std::vector<std::string> expected = {"4: \"エラー\\\"\"", "5: \"%d番\""};
    EXPECT_EQ(plain_non_ascii_literals(source), expected);
}

TEST(Cp932LiteralTest, EveryPlugInLiteralIsEncoded) {
    const std::filesystem::path root = VK_SOURCE_DIR;
    int files = 0;
    for (const char* plug_in : {"vesperkit", "cinevane", "dawnsigil", "ordwell", "tessaly"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / plug_in)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            ++files;
            for (const std::string& literal : plain_non_ascii_literals(text.str())) {
                ADD_FAILURE() << entry.path().lexically_relative(root).string() << ":" << literal;
            }
        }
    }
    EXPECT_GT(files, 50);
}

}  // namespace

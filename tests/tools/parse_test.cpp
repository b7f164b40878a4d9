// Reading scene files: every statement form, and errors that name file and line.
#include <gtest/gtest.h>

#include "parse.h"
#include "platform/codepage.h"

namespace {

using vesper_play::Argument;
using vesper_play::Expected;
using vesper_play::Statement;

// Parses under the name "s.scene". On failure it logs the parser's message as a failed expectation
// and returns an empty Scene, so a caller's size assertion fails instead of dereferencing an empty
// optional.
vesper_play::Scene parse_ok(const std::string& text) {
    std::string error;
    auto scene = vesper_play::parse_scene("s.scene", text, error);
    EXPECT_TRUE(scene.has_value()) << error;
    return scene ? *scene : vesper_play::Scene{};
}

// Expects parsing to fail and returns the error text. Tests compare that text whole, so it must
// begin with "s.scene:" and the line number.
std::string parse_error(const std::string& text) {
    std::string error;
    auto scene = vesper_play::parse_scene("s.scene", text, error);
    EXPECT_FALSE(scene.has_value()) << text;
    return error;
}

TEST(ParseScene, CallsWithEveryArgumentKindAndAResult) {
    // The code page has to be set before parsing: the UTF-8 character in the string argument is
    // turned into the CP932 bytes the expectation below spells out.
    platform::set_ansi_code_page(932);
    // The comment line, the blank line and the trailing "# tail" produce no statements, leaving
    // seven.
    auto scene = parse_ok("# comment\n\nSP_SetPos 5 -3 0x1F => 1\nOrdwell.ExistFile \"表\\\\a\\x81\\n\" # tail\n"
                          "Mouse_GetPos &x &y\nCSV_Get $s 1 2\nSP_Enum @a\nCG_GetMetrics 3 %p\nFFT 0.5 1e3 => -2.5\n");
    ASSERT_EQ(scene.statements.size(), 7u);
    const Statement& pos = scene.statements[0];
    EXPECT_EQ(pos.line, 3);
    EXPECT_EQ(pos.name, "SP_SetPos");
    // A bare name has an empty plugin, while "Ordwell.ExistFile" is split at the dot into plugin
    // and name.
    EXPECT_TRUE(pos.plugin.empty());
    ASSERT_EQ(pos.arguments.size(), 3u);
    EXPECT_EQ(pos.arguments[1].integer, -3);
    // Hex literals are accepted: 0x1F reads as 31.
    EXPECT_EQ(pos.arguments[2].integer, 31);
    ASSERT_TRUE(pos.expected.has_value());
    EXPECT_EQ(pos.expected->integer, 1);
    const Statement& exist = scene.statements[1];
    EXPECT_EQ(exist.plugin, "Ordwell");
    EXPECT_EQ(exist.name, "ExistFile");
    // UTF-8 text becomes CP932; \xHH bytes are kept as they are.
    EXPECT_EQ(exist.arguments[0].text, "\x95\x5C\\a\x81\n");
    // The sigils choose the variable kind: & for int, $ for string, @ for array and % for
    // structure.
    EXPECT_EQ(scene.statements[2].arguments[0].kind, Argument::Kind::kIntVariable);
    // A variable argument keeps its name in text, without the sigil.
    EXPECT_EQ(scene.statements[2].arguments[1].text, "y");
    EXPECT_EQ(scene.statements[3].arguments[0].kind, Argument::Kind::kStringVariable);
    EXPECT_EQ(scene.statements[4].arguments[0].kind, Argument::Kind::kArrayVariable);
    EXPECT_EQ(scene.statements[5].arguments[1].kind, Argument::Kind::kStructVariable);
    const Statement& fft = scene.statements[6];
    // Both 0.5 and 1e3 read as floats, and the expected value after => takes the float kind as
    // well.
    EXPECT_EQ(fft.arguments[0].kind, Argument::Kind::kFloat);
    EXPECT_DOUBLE_EQ(fft.arguments[1].real, 1000.0);
    EXPECT_EQ(fft.expected->kind, Expected::Kind::kFloat);
    EXPECT_DOUBLE_EQ(fft.expected->real, -2.5);
}

TEST(ParseScene, DirectivesAndNestedRepeats) {
    // Eighteen top-level statements: the nested !repeat block counts as one, with the inner
    // statements in its body.
    auto scene = parse_ok(
        "!array names string\n!struct m int int string\n!errors 2\n!answer retry\n!frame a.png\n!key 17 down\n"
        "!mouse 10 20\n!mouse off\n!wheel 1 -1\n!advance 16\n!load Dawnsigil\n!pause\n!focus off  # gone\n"
        "!repeat 3\n  Update\n  !repeat 2\n    !advance 1\n  !end\n!end\n"
        "!expect &v == 5\n!expect $s == \"x\"\n!expect @a == [1, 2, 3]\n!expect @n == [\"a\", \"b\"]\n");
    using K = Statement::Kind;
    const std::vector<K> kinds = {K::kArray, K::kStruct, K::kErrors,   K::kAnswer, K::kFrame, K::kKey,
                                  K::kMouse, K::kMouseOff, K::kWheel, K::kAdvance, K::kLoad, K::kPause,
                                  K::kFocus, K::kRepeat, K::kExpect, K::kExpect, K::kExpect, K::kExpect};
    ASSERT_EQ(scene.statements.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(scene.statements[i].kind, kinds[i]) << i;
    EXPECT_EQ(scene.statements[1].types, (std::vector<std::string>{"int", "int", "string"}));
    // In "!key 17 down" the second number is 1 for down.
    EXPECT_EQ(scene.statements[5].numbers[1], 1);
    // "!focus off" stores 0.
    EXPECT_EQ(scene.statements[12].numbers[0], 0);
    // A recording writes each statement as it was written, comment included.
    EXPECT_EQ(scene.statements[12].source, "!focus off  # gone");
    // Index 13 is the outer !repeat 3. Its body holds Update and the inner !repeat 2, which holds
    // the one !advance.
    const Statement& repeat = scene.statements[13];
    EXPECT_EQ(repeat.numbers[0], 3);
    ASSERT_EQ(repeat.body.size(), 2u);
    EXPECT_EQ(repeat.body[1].body.size(), 1u);
    // Statements inside a body keep their leading indentation in source.
    EXPECT_EQ(repeat.body[0].source, "  Update");
    // Index 16 is the int list [1, 2, 3] and index 17 is the string list, each stored in its own
    // vector.
    EXPECT_EQ(scene.statements[16].expected->integers, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(scene.statements[17].expected->texts, (std::vector<std::string>{"a", "b"}));
}

TEST(ParseScene, SettleWaitsWithItsOwnOrTheDefaultTimeout) {
    // A bare !settle takes the default timeout, while "!settle 250" keeps its own.
    auto scene = parse_ok("!settle\n!settle 250\n");
    ASSERT_EQ(scene.statements.size(), 2u);
    EXPECT_EQ(scene.statements[0].kind, Statement::Kind::kSettle);
    EXPECT_EQ(scene.statements[0].numbers[0], vesper_play::kDefaultSettleTimeoutMs);
    EXPECT_EQ(scene.statements[1].numbers[0], 250);
}

TEST(ParseScene, NestedMemberTypesRepeatAndPathsGoDeep) {
    std::string error;
    // A "*N" suffix repeats a member type: "int*3" and "int[]*2" expand six specs into eight
    // types. The dotted suffix of %s becomes the index path 3, 10, 2.
    const auto scene = vesper_play::parse_scene("s.scene", "!struct s int*3 int[]*2 %q %q[] list\n!set %s.3.10.2 -4\n", error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->statements[0].types,
              (std::vector<std::string>{"int", "int", "int", "int[]", "int[]", "%q", "%q[]", "list"}));
    EXPECT_EQ(scene->statements[1].variable.path, (std::vector<int64_t>{3, 10, 2}));
}

TEST(ParseScene, ErrorsNameFileAndLine) {
    // Each case pairs scene text with the exact message, "s.scene:LINE: what went wrong".
    struct Case {
        std::string text;
        std::string error;
    };
    // Among these cases an unclosed !repeat names the line where it opened (3), not the end of the
    // file. Both a wrong joystick kind and a wrong button state give the same usage message.
    const Case cases[] = {
        {"Update\n!bogus\n", "s.scene:2: unknown directive !bogus"},
        {"SP_SetPos \"open\n", "s.scene:1: unterminated string"},
        {"Error \"\\q\"\n", "s.scene:1: unknown escape \\q"},
        {"Error \"\\x4\"\n", "s.scene:1: \\x needs two hex digits"},
        {"\n\n!repeat 2\nUpdate\n", "s.scene:3: !repeat without !end"},
        {"!end\n", "s.scene:1: !end without !repeat"},
        {"SP_SetPos 1 2 =>\n", "s.scene:1: expected value missing"},
        {"SP_SetPos 99999999999\n", "s.scene:1: number out of range: 99999999999"},
        {"!frame ../x.png\n", "s.scene:1: !frame NAME.png"},
        {"!expect &v 5\n", "s.scene:1: !expect <variable> == <value>"},
        {"!advance -5\n", "s.scene:1: time only moves forward"},
        {"5 SP_SetPos\n", "s.scene:1: a statement starts with a name or a directive"},
        {"A.B.C 1\n", "s.scene:1: Plugin.Name expected: A.B.C"},
        {"!expect @a == [1, \"x\"]\n", "s.scene:1: a list holds ints or strings, not both"},
        {"SP_SetPos ;\n", "s.scene:1: unexpected character ';'"},
        {"!capture 0 shot\n", "s.scene:1: !capture MS PREFIX, MS above 0, or !capture off"},
        {"!settle 0\n", "s.scene:1: !settle [TIMEOUT_MS], 1 to 600000"},
        {"!settle 5 5\n", "s.scene:1: !settle: wrong number of operands"},
        {"!refuse @a sideways\n", "s.scene:1: !refuse <variable> resize | set N | read N | none"},
        {"!struct s int int[] = [1, 2]\n", "s.scene:1: initial values are for structures of plain or string members; use !set"},
        {"!struct s int widget\n", "s.scene:1: structure members are int, float, bool, string, int[], list, %q or %q[]: widget"},
        {"!focus maybe\n", "s.scene:1: !focus on|off"},
        {"!pause 5\n", "s.scene:1: !pause: wrong number of operands"},
        {"!joysticks 17\n", "s.scene:1: !joysticks N, N from 0 to 16"},
        {"!joystick 0 hat 1 up\n", "s.scene:1: !joystick D button B down|up or !joystick D axis A POSITION"},
        {"!joystick 0 button 1 held\n", "s.scene:1: !joystick D button B down|up or !joystick D axis A POSITION"},
        {"!joystick 0 axis 1 1.5\n", "s.scene:1: a joystick axis lies from -1 to 1"},
    };
    // The scene text is streamed after a mismatch, so a failure shows which case broke.
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

}  // namespace

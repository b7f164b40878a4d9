/*
 * Turns a scene's text into a tree of statements, one line at a time. Each line is split into
 * tokens. A first word starting with '!' goes to the directive builder, and any other word goes to
 * the call builder. Those builders convert tokens into arguments and expected values. A !repeat
 * line opens a nested body that later lines fill until its !end, tracked by a stack of statement
 * lists. Every problem is thrown as a LineError, which parse_scene catches once and turns into a
 * "file:line: message" with no scene returned.
 */
#include "parse.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/codepage.h"

namespace vesper_play {
namespace {

// integer and real are filled only for the number kinds; text keeps a number's own spelling for
// error messages.
struct Token {
    enum class Kind { kWord, kInt, kFloat, kString, kVariable, kArrow, kEquals, kAssign, kOpen, kClose, kComma };
    Kind kind;
    std::string text;  // word, string bytes, variable name (with its sigil first)
    int64_t integer = 0;
    double real = 0;
};

// Holds only the message; parse_scene prefixes the file and line number.
class LineError {
public:
    explicit LineError(std::string what) : what_(std::move(what)) {}
    const std::string& what() const { return what_; }

private:
    std::string what_;
};

// Script text is UTF-8 in the file; what reaches the plug-ins is in their code page. \xHH puts a
// byte in as it is, so a scene can hold bytes no UTF-8 text converts to.
std::string read_string(const std::string& line, size_t& at) {
    // utf8_run gathers plain text until an \x escape or the closing quote, so each run is
    // converted whole and never split mid-character.
    std::string out, utf8_run;
    auto flush = [&] {
        out += platform::from_utf8(utf8_run);
        utf8_run.clear();
    };
    ++at;  // opening quote
    while (at < line.size() && line[at] != '"') {
        char c = line[at++];
        if (c != '\\') {
            utf8_run.push_back(c);
            continue;
        }
        if (at >= line.size()) throw LineError("unfinished escape");
        const char e = line[at++];
        switch (e) {
        case 'n': utf8_run.push_back('\n'); break;
        case 't': utf8_run.push_back('\t'); break;
        case '"': utf8_run.push_back('"'); break;
        case '\\': utf8_run.push_back('\\'); break;
        case 'x': {
            if (at + 2 > line.size() || !std::isxdigit(static_cast<unsigned char>(line[at])) ||
                !std::isxdigit(static_cast<unsigned char>(line[at + 1])))
                throw LineError("\\x needs two hex digits");
            // Converting the run first keeps the order: "a\x81b" yields from_utf8("a"), the raw
            // byte, then from_utf8("b").
            flush();
            out.push_back(static_cast<char>(std::stoi(line.substr(at, 2), nullptr, 16)));
            at += 2;
            break;
        }
        default: throw LineError(std::string("unknown escape \\") + e);
        }
    }
    // The loop also stops at the end of the line, so reaching it means no closing quote was found.
    if (at >= line.size()) throw LineError("unterminated string");
    ++at;  // closing quote
    flush();
    return out;
}

Token read_number(const std::string& line, size_t& at) {
    size_t end = at;
    // A sign is taken at the start; later signs count only right after e or E. So "1e-3" stays one
    // token, while "3-4" stops at the '-' and leaves "-4" as the next number.
    if (line[end] == '-' || line[end] == '+') ++end;
    // Letters are swallowed so that hex digits and stray suffixes stay in the token, and the stop
    // check below rejects text such as "12ab".
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '.' ||
                                 ((line[end] == '-' || line[end] == '+') && (line[end - 1] == 'e' || line[end - 1] == 'E'))))
        ++end;
    const std::string text = line.substr(at, end - at);
    at = end;
    // A hex number such as 0x1e has an 'e' but must stay an integer.
    const bool hex = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
    const bool is_float = !hex && text.find_first_of(".eE") != std::string::npos;
    char* stop = nullptr;
    errno = 0;
    Token t{is_float ? Token::Kind::kFloat : Token::Kind::kInt, text};
    if (is_float) {
        t.real = std::strtod(text.c_str(), &stop);
    } else {
        // Base 0 lets strtoll read 0x hex and leading-zero octal as well as decimal.
        t.integer = std::strtoll(text.c_str(), &stop, 0);
        // The range admits both signed and unsigned 32-bit values, so -1 and 4294967295 pass while
        // 4294967296 throws.
        if (t.integer < INT32_MIN || t.integer > UINT32_MAX) throw LineError("number out of range: " + text);
    }
    // errno catches overflow in strtod or strtoll, and a nonzero *stop catches leftovers such as
    // "1.2.3", where strtod stops at the second dot.
    if (errno != 0 || !stop || *stop != '\0') throw LineError("bad number: " + text);
    return t;
}

// Member types of !struct may end in "[]" (an array of them) and "*N" (N members of the type):
// the end of that suffix, where there is one.
size_t type_suffix_end(const std::string& line, size_t end) {
    // For example, "int[]*3" ends after the 3.
    if (line.compare(end, 2, "[]") == 0) end += 2;
    // A digit must follow '*', so a bare '*' stays outside the token and is rejected as an
    // unexpected character.
    if (end + 1 < line.size() && line[end] == '*' && std::isdigit(static_cast<unsigned char>(line[end + 1]))) {
        ++end;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    }
    return end;
}

// Splits one line into tokens, throwing on the first character that no rule takes.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            tokens.push_back({Token::Kind::kString, read_string(line, at)});
        } else if (c == '=' && at + 1 < line.size() && line[at + 1] == '>') {
            tokens.push_back({Token::Kind::kArrow, "=>"});
            at += 2;
        } else if (c == '=' && at + 1 < line.size() && line[at + 1] == '=') {
            tokens.push_back({Token::Kind::kEquals, "=="});
            at += 2;
        } else if (c == '=') {
            tokens.push_back({Token::Kind::kAssign, "="});
            ++at;
        } else if (c == '[' || c == ']' || c == ',') {
            tokens.push_back({c == '[' ? Token::Kind::kOpen : c == ']' ? Token::Kind::kClose : Token::Kind::kComma,
                              std::string(1, c)});
            ++at;
        } else if (c == '&' || c == '$' || c == '@' || c == '%') {
            size_t end = at + 1;
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
            if (end == at + 1) throw LineError(std::string("variable name missing after ") + c);
            // %p.N and @a.N name one member or element, %p.N.M… one inside it.
            while ((c == '%' || c == '@') && end + 1 < line.size() && line[end] == '.' &&
                   std::isdigit(static_cast<unsigned char>(line[end + 1]))) {
                ++end;
                while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
            }
            // The [] and *N suffixes are taken only after %, for nested member types in !struct.
            if (c == '%') end = type_suffix_end(line, end);  // %q[] and %q*3 in a member list
            tokens.push_back({Token::Kind::kVariable, line.substr(at, end - at)});
            at = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   ((c == '-' || c == '+') && at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1])))) {
            tokens.push_back(read_number(line, at));
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '!' || c == '.') {
            // Words are names, directives and file names (so '.', '/' and '-' may stand inside).
            size_t end = at + 1;
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_' ||
                                         line[end] == '.' || line[end] == '/' || line[end] == '-'))
                ++end;
            end = type_suffix_end(line, end);  // int[] and int*30 in a member list
            tokens.push_back({Token::Kind::kWord, line.substr(at, end - at)});
            at = end;
        } else {
            throw LineError(std::string("unexpected character '") + c + "'");
        }
    }
    return tokens;
}

// Converts one token into a call or directive operand; only numbers, strings and variables
// qualify.
Argument to_argument(const Token& t) {
    Argument a;
    switch (t.kind) {
    case Token::Kind::kInt: a.kind = Argument::Kind::kInt, a.integer = t.integer; break;
    case Token::Kind::kFloat: a.kind = Argument::Kind::kFloat, a.real = t.real; break;
    case Token::Kind::kString: a.kind = Argument::Kind::kString, a.text = t.text; break;
    case Token::Kind::kVariable:
        // The sigil is dropped and each dotted index goes into path, so "%p.1.12" becomes name "p"
        // with path {1, 12}.
        a.text = t.text.substr(1);
        if (const size_t dot = a.text.find('.'); dot != std::string::npos) {
            for (size_t at = dot; at != std::string::npos;) {
                const size_t next = a.text.find('.', at + 1);
                const std::string digits = a.text.substr(at + 1, next == std::string::npos ? next : next - at - 1);
                // At most nine digits, so every index stays below 1000000000 and stoll cannot
                // overflow.
                if (digits.size() > 9) throw LineError("index out of range: " + t.text);
                a.path.push_back(std::stoll(digits));
                at = next;
            }
            a.text.resize(dot);
        }
        // The [] and *N suffixes mean something only in a !struct member list, never as an
        // argument.
        if (a.text.find_first_of("[*") != std::string::npos) throw LineError("not an argument: " + t.text);
        a.kind = t.text[0] == '&'   ? Argument::Kind::kIntVariable
                 : t.text[0] == '$' ? Argument::Kind::kStringVariable
                 : t.text[0] == '@' ? Argument::Kind::kArrayVariable
                                    : Argument::Kind::kStructVariable;
        break;
    default: throw LineError("not an argument: " + t.text);
    }
    return a;
}

// Reads the value starting at token `at`, which must be the last thing on the line.
Expected to_expected(const std::vector<Token>& tokens, size_t at) {
    if (at >= tokens.size()) throw LineError("expected value missing");
    Expected e;
    const Token& t = tokens[at];
    if (t.kind == Token::Kind::kOpen) {
        e.kind = Expected::Kind::kIntList;
        bool first = true, strings = false;
        // A comma is required between items. "[]" leaves an empty int list, because the kind
        // starts as kIntList.
        for (++at; at < tokens.size() && tokens[at].kind != Token::Kind::kClose; ++at) {
            if (!first) {
                if (tokens[at].kind != Token::Kind::kComma) throw LineError("',' expected in list");
                ++at;
                if (at >= tokens.size()) break;
            }
            const Token& item = tokens[at];
            // The first item fixes the list's kind: an int after strings, or a string after ints,
            // throws.
            if (item.kind == Token::Kind::kInt && !strings) {
                e.integers.push_back(item.integer);
            } else if (item.kind == Token::Kind::kString && e.integers.empty()) {
                strings = true;
                e.kind = Expected::Kind::kStringList;
                e.texts.push_back(item.text);
            } else {
                throw LineError("a list holds ints or strings, not both");
            }
            first = false;
        }
        // The tokens ran out before a closing ']'.
        if (at >= tokens.size()) throw LineError("']' missing");
        ++at;
    } else if (t.kind == Token::Kind::kInt) {
        e.kind = Expected::Kind::kInt, e.integer = t.integer, ++at;
    } else if (t.kind == Token::Kind::kFloat) {
        e.kind = Expected::Kind::kFloat, e.real = t.real, ++at;
    } else if (t.kind == Token::Kind::kString) {
        e.kind = Expected::Kind::kString, e.text = t.text, ++at;
    } else {
        throw LineError("bad expected value: " + t.text);
    }
    if (at != tokens.size()) throw LineError("unexpected text after the expected value");
    return e;
}

int64_t number_at(const std::vector<Token>& tokens, size_t at, const char* what) {
    if (at >= tokens.size() || tokens[at].kind != Token::Kind::kInt) throw LineError(std::string(what) + " expected");
    return tokens[at].integer;
}

void expect_count(const std::vector<Token>& tokens, size_t count, const std::string& directive) {
    if (tokens.size() != count) throw LineError(directive + ": wrong number of operands");
}

// Builds one statement from the tokens of a line that starts with a directive.
Statement directive(const std::vector<Token>& tokens) {
    Statement s;
    const std::string& d = tokens[0].text;
    if (d == "!expect") {
        s.kind = Statement::Kind::kExpect;
        // The fourth token onward is the value; to_expected checks that nothing follows it.
        if (tokens.size() < 4 || tokens[1].kind != Token::Kind::kVariable || tokens[2].kind != Token::Kind::kEquals)
            throw LineError("!expect <variable> == <value>");
        s.variable = to_argument(tokens[1]);
        s.expected = to_expected(tokens, 3);
        // A single member or element cannot be compared with a list of strings.
        if (!s.variable.path.empty() && s.expected->kind == Expected::Kind::kStringList)
            throw LineError("one member or element is compared with an int, a float, a string or a list of ints");
    } else if (d == "!set") {
        s.kind = Statement::Kind::kSet;
        if (tokens.size() < 3) throw LineError(d + ": wrong number of operands");
        if (tokens[1].kind != Token::Kind::kVariable) throw LineError("!set %p.N value or !set @a.N value");
        s.variable = to_argument(tokens[1]);
        // !set writes only into one member or element, so the variable must carry a path.
        if (s.variable.path.empty() || (s.variable.kind != Argument::Kind::kStructVariable &&
                                        s.variable.kind != Argument::Kind::kArrayVariable))
            throw LineError("!set %p.N value or !set @a.N value");
        s.expected = to_expected(tokens, 2);
        if (s.expected->kind == Expected::Kind::kStringList)
            throw LineError("!set takes an int, a float, a string or a list of ints");
    } else if (d == "!refuse") {
        s.kind = Statement::Kind::kRefuse;
        if (tokens.size() < 3 || tokens[1].kind != Token::Kind::kVariable)
            throw LineError("!refuse <variable> resize | set N | read N | none");
        s.variable = to_argument(tokens[1]);
        if (s.variable.kind != Argument::Kind::kStructVariable && s.variable.kind != Argument::Kind::kArrayVariable)
            throw LineError("!refuse takes a %structure or an @array, or one inside them");
        const std::string& what = tokens[2].text;
        if (what == "resize" || what == "none") {
            expect_count(tokens, 3, d);
        } else if (what == "set" || what == "read") {
            expect_count(tokens, 4, d);
            // The first refused index goes in numbers[1].
            s.numbers[1] = number_at(tokens, 3, "first refused index");
        } else {
            throw LineError("!refuse <variable> resize | set N | read N | none");
        }
        s.name = what;
    } else if (d == "!array") {
        s.kind = Statement::Kind::kArray;
        expect_count(tokens, 3, d);
        s.name = tokens[1].text;
        if (tokens[2].text != "int" && tokens[2].text != "string") throw LineError("!array name int|string");
        s.types = {tokens[2].text};
    } else if (d == "!struct") {
        s.kind = Statement::Kind::kStruct;
        if (tokens.size() < 3 || tokens[1].kind != Token::Kind::kWord) throw LineError("!struct name type...");
        s.name = tokens[1].text;
        size_t end = tokens.size();
        // An '=' splits the member types from the list of initial values after it.
        for (size_t i = 2; i < tokens.size(); ++i)
            if (tokens[i].kind == Token::Kind::kAssign) {
                end = i;
                s.expected = to_expected(tokens, i + 1);
                if (s.expected->kind != Expected::Kind::kIntList && s.expected->kind != Expected::Kind::kStringList)
                    throw LineError("!struct name type... = [value, ...]");
                break;
            }
        for (size_t i = 2; i < end; ++i) {
            std::string type = tokens[i].text;
            int64_t repeat = 1;
            // At most four digits may follow '*', so one type repeats at most 9999 times: "int*30"
            // gives 30 "int" members.
            if (const size_t star = type.find('*'); star != std::string::npos) {
                if (type.size() - star > 5) throw LineError("too many members: " + type);
                repeat = std::stoll(type.substr(star + 1));
                type.resize(star);
            }
            // A variable token names a nested structure type, such as %q or %q[], and is kept with
            // its sigil.
            const bool nested = tokens[i].kind == Token::Kind::kVariable && type.size() > 1;
            if (type != "int" && type != "float" && type != "bool" && type != "string" && type != "int[]" &&
                type != "list" && !nested)
                throw LineError("structure members are int, float, bool, string, int[], list, %q or %q[]: " + type);
            // Repeats are expanded so that types holds one entry per member: "int*2 string" gives
            // {int, int, string}.
            for (int64_t k = 0; k < repeat; ++k) s.types.push_back(type);
        }
        if (s.types.empty()) throw LineError("!struct name type...");
        if (s.expected) {
            // The count of values is compared with the expanded members, so "!struct p int*2 = [1,
            // 2]" passes.
            const size_t given = s.expected->kind == Expected::Kind::kIntList ? s.expected->integers.size()
                                                                            : s.expected->texts.size();
            if (given != s.types.size()) throw LineError("one initial value for each member");
            for (const auto& type : s.types) {
                if (type != "int" && type != "float" && type != "bool" && type != "string")
                    throw LineError("initial values are for structures of plain or string members; use !set");
                // String members take a string list and the others an int list; because a list
                // cannot mix kinds, a structure with both string and non-string members cannot be
                // given initial values.
                if ((type == "string") != (s.expected->kind == Expected::Kind::kStringList))
                    throw LineError("initial values are ints for int, float and bool members, strings for strings");
            }
        }
    } else if (d == "!errors") {
        s.kind = Statement::Kind::kErrors;
        expect_count(tokens, 2, d);
        s.numbers[0] = number_at(tokens, 1, "count");
    } else if (d == "!answer") {
        s.kind = Statement::Kind::kAnswer;
        expect_count(tokens, 2, d);
        s.name = tokens[1].text;
        if (s.name != "retry" && s.name != "cancel" && s.name != "ok") throw LineError("!answer retry|cancel|ok");
    } else if (d == "!frame") {
        s.kind = Statement::Kind::kFrame;
        expect_count(tokens, 2, d);
        s.name = tokens[1].text;
        // The name needs at least one character before ".png" and no '/' in it.
        if (s.name.size() < 5 || s.name.compare(s.name.size() - 4, 4, ".png") != 0 || s.name.find('/') != std::string::npos)
            throw LineError("!frame NAME.png");
    } else if (d == "!key") {
        s.kind = Statement::Kind::kKey;
        expect_count(tokens, 3, d);
        s.numbers[0] = number_at(tokens, 1, "virtual key");
        if (tokens[2].text != "down" && tokens[2].text != "up") throw LineError("!key VK down|up");
        // Stored as 1 for down and 0 for up.
        s.numbers[1] = tokens[2].text == "down";
    } else if (d == "!mouse") {
        // "!mouse off" is checked before the operand count, because it has two tokens where a
        // position has three.
        if (tokens.size() == 2 && tokens[1].text == "off") {
            s.kind = Statement::Kind::kMouseOff;
        } else {
            s.kind = Statement::Kind::kMouse;
            expect_count(tokens, 3, d);
            s.numbers[0] = number_at(tokens, 1, "x");
            s.numbers[1] = number_at(tokens, 2, "y");
        }
    } else if (d == "!wheel") {
        s.kind = Statement::Kind::kWheel;
        expect_count(tokens, 3, d);
        s.numbers[0] = number_at(tokens, 1, "first count");
        s.numbers[1] = number_at(tokens, 2, "second count");
    } else if (d == "!advance") {
        s.kind = Statement::Kind::kAdvance;
        expect_count(tokens, 2, d);
        s.numbers[0] = number_at(tokens, 1, "milliseconds");
        if (s.numbers[0] < 0) throw LineError("time only moves forward");
    } else if (d == "!repeat") {
        s.kind = Statement::Kind::kRepeat;
        expect_count(tokens, 2, d);
        s.numbers[0] = number_at(tokens, 1, "count");
        if (s.numbers[0] < 0) throw LineError("a negative repeat count");
    } else if (d == "!capture") {
        s.kind = Statement::Kind::kCapture;
        if (tokens.size() == 2 && tokens[1].text == "off") return s;  // numbers[0] 0: off
        expect_count(tokens, 3, d);
        s.numbers[0] = number_at(tokens, 1, "milliseconds");
        // Requiring more than 0 keeps numbers[0] equal to 0 free to mean off.
        if (s.numbers[0] <= 0) throw LineError("!capture MS PREFIX, MS above 0, or !capture off");
        s.name = tokens[2].text;
        // The prefix may not hold '/'.
        if (s.name.find('/') != std::string::npos) throw LineError("!capture MS PREFIX");
    } else if (d == "!volume") {
        s.kind = Statement::Kind::kVolume;
        expect_count(tokens, 3, d);
        s.numbers[0] = number_at(tokens, 1, "volume group");
        s.numbers[1] = number_at(tokens, 2, "percent");
        if (s.numbers[1] < 0 || s.numbers[1] > 100) throw LineError("!volume GROUP PERCENT, PERCENT 0 to 100");
    } else if (d == "!mute") {
        s.kind = Statement::Kind::kMute;
        expect_count(tokens, 3, d);
        s.numbers[0] = number_at(tokens, 1, "volume group");
        if (tokens[2].text != "on" && tokens[2].text != "off") throw LineError("!mute GROUP on|off");
        s.numbers[1] = tokens[2].text == "on";
    } else if (d == "!load") {
        s.kind = Statement::Kind::kLoad;
        expect_count(tokens, 2, d);
        s.plugin = tokens[1].text;
    } else {
        throw LineError("unknown directive " + d);
    }
    return s;
}

// Builds a call from "Name" or "Plugin.Name", its arguments, and an optional "=> result".
Statement call(const std::vector<Token>& tokens) {
    Statement s;
    s.kind = Statement::Kind::kCall;
    const std::string& word = tokens[0].text;
    // One dot splits the plugin from the name: "Gfx.Draw" gives "Gfx" and "Draw", while "A.B.C" or
    // ".Draw" throws.
    const size_t dot = word.find('.');
    if (dot != std::string::npos) {
        s.plugin = word.substr(0, dot);
        s.name = word.substr(dot + 1);
        if (s.plugin.empty() || s.name.empty() || s.name.find('.') != std::string::npos)
            throw LineError("Plugin.Name expected: " + word);
    } else {
        s.name = word;
    }
    size_t at = 1;
    // Every token up to "=>" must be an argument; the expected result follows the arrow.
    for (; at < tokens.size() && tokens[at].kind != Token::Kind::kArrow; ++at) s.arguments.push_back(to_argument(tokens[at]));
    if (at < tokens.size()) {
        s.expected = to_expected(tokens, at + 1);
        if (s.expected->kind != Expected::Kind::kInt && s.expected->kind != Expected::Kind::kFloat)
            throw LineError("a result is an int or a float");
    }
    return s;
}

}  // namespace

std::optional<Scene> parse_scene(const std::string& file, const std::string& text, std::string& error) {
    Scene scene{file, {}};
    // The bottom of the stack is the top-level list, and each open !repeat pushes its body. Only
    // the innermost list grows, so the body pointers to elements of outer lists stay valid.
    // open_lines runs in parallel, holding each !repeat's line for the error below.
    std::vector<std::vector<Statement>*> open{&scene.statements};
    std::vector<int> open_lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            // Lines from files with CRLF endings lose their '\r'.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<Token> tokens = tokenize(line);
            // Blank and comment-only lines yield no tokens.
            if (tokens.empty()) continue;
            if (tokens[0].kind != Token::Kind::kWord) throw LineError("a statement starts with a name or a directive");
            if (tokens[0].text == "!end") {
                if (tokens.size() != 1) throw LineError("!end stands alone");
                // A stack of size one holds only the top level, so there is no !repeat to close.
                if (open.size() == 1) throw LineError("!end without !repeat");
                open.pop_back();
                open_lines.pop_back();
                continue;
            }
            Statement s = tokens[0].text[0] == '!' ? directive(tokens) : call(tokens);
            s.line = number;
            open.back()->push_back(std::move(s));
            // The statement's own body becomes the target for the lines that follow, until its
            // !end.
            if (open.back()->back().kind == Statement::Kind::kRepeat) {
                open.push_back(&open.back()->back().body);
                open_lines.push_back(number);
            }
        }
        if (open.size() > 1) {
            // The error names the line of the innermost unclosed !repeat.
            number = open_lines.back();
            throw LineError("!repeat without !end");
        }
    } catch (const LineError& e) {
        // number still holds the line being read when the error was thrown.
        error = file + ":" + std::to_string(number) + ": " + e.what();
        return std::nullopt;
    }
    return scene;
}

}  // namespace vesper_play

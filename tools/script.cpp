/*
 * Turns script text into a list of actions and supplies the text itself, from a file or built in.
 * ParseScript splits each line into words, finds the verb in the table from Shapes, takes names
 * and then numbers as the shape demands, and checks each number against its Field. The first bad
 * line stops the parse with a message that carries its line number. Text from the user passes
 * through Printable before it enters a message, so control bytes do not reach the terminal raw.
 */
#include "tools/script.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

namespace orvex::session {

namespace {

// A number an action takes: a model coordinate (any number), or a whole number within the range
// of the field it goes to.
struct Field {
    const char* name = "";
    // When false, low and high are ignored and any number that IsNumber accepts will do, as for X
    // and Y.
    bool whole = false;
    double low = 0.0;
    double high = 0.0;
};

constexpr Field kX{"X"};
constexpr Field kY{"Y"};
// The limits are those of int16_t, so a value that passes, from -32768 to 32767, can be narrowed
// to that type without overflow.
constexpr Field kButton{"BUTTON", true, std::numeric_limits<int16_t>::min(),
                        std::numeric_limits<int16_t>::max()};
constexpr Field kHandleId{"ID", true, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()};
constexpr Field kDragState{"STATE", true, 0, 2};
constexpr Field kNth{"NTH", true, 0, std::numeric_limits<int32_t>::max()};

// The shape of each action: how many names and numbers it takes.
struct Shape {
    int names = 0;            // exact number of names, or -1 for any number
    int numbers = 0;          // required numbers
    int optionalNumbers = 0;  // further numbers it may take
    // Quoted in the error for a line of the wrong shape, so it must be kept in step with the
    // counts above.
    const char* usage = "";
    // Needs at least numbers + optionalNumbers entries: ParseScript reads it with at(), which
    // throws when a number has no field.
    std::vector<Field> fields{};  // one for each number it may take, in order
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. A new verb needs its row here, or ParseScript rejects it as unknown.
const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"start", {0, 0, 0, "start"}},
        {"end", {0, 0, 0, "end"}},
        {"activate", {0, 0, 0, "activate"}},
        {"deactivate", {0, 0, 0, "deactivate"}},
        {"select", {-1, 0, 0, "select [NAME ...]"}},
        {"pick", {1, 2, 0, "pick NAME X Y", {kX, kY}}},
        {"window", {1, 0, 0, "window NAME"}},
        {"display-handles", {0, 0, 0, "display-handles"}},
        {"erase-handles", {0, 0, 0, "erase-handles"}},
        {"locate", {0, 2, 0, "locate X Y", {kX, kY}}},
        {"hover", {0, 2, 0, "hover X Y", {kX, kY}}},
        {"before-handle", {1, 1, 0, "before-handle NAME ID", {kHandleId}}},
        {"cursor", {1, 1, 0, "cursor NAME ID", {kHandleId}}},
        {"down", {0, 2, 1, "down X Y [BUTTON]", {kX, kY, kButton}}},
        {"move", {0, 2, 0, "move X Y", {kX, kY}}},
        {"up", {0, 2, 1, "up X Y [BUTTON]", {kX, kY, kButton}}},
        {"drag", {0, 3, 0, "drag STATE X Y", {kDragState, kX, kY}}},
        {"click", {1, 0, 0, "click BUTTON"}},
        {"press", {0, 2, 1, "press X Y [BUTTON]", {kX, kY, kButton}}},
        {"drag-to", {0, 2, 0, "drag-to X Y", {kX, kY}}},
        {"drag-over", {1, 2, 0, "drag-over WINDOW X Y", {kX, kY}}},
        {"release", {0, 0, 0, "release"}},
        {"fail", {1, 0, 1, "fail MEMBER [NTH]", {kNth}}},
        {"surface", {0, 0, 0, "surface"}},
        {"decimal-separator", {1, 0, 0, "decimal-separator TEXT"}},
    };
    return shapes;
}

// The whole token must be used up, so "12abc" fails. An empty token needs its own test, because
// strtod stops at once and the end would match. Forms such as "1e3" or "0x10" pass here;
// whole-number fields refuse them later through IsDecimal.
bool IsNumber(const std::string& token, double& value) {
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size();
}

// Decimal digits with an optional sign: no point, exponent, hex prefix, space or word.
bool IsDecimal(std::string_view token) {
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        token.remove_prefix(1);
    }
    // A sign on its own leaves nothing after the prefix is removed and is refused.
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        // The cast matters: isdigit is undefined for negative values, which bytes above 0x7F can
        // be where char is signed.
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Empty when the value fits the field, else what is wrong with it.
std::string Misfit(const Field& field, double value, const std::string& token) {
    // The spelling is checked as well as the value: "5.0" and "1e3" are whole in value but are
    // refused. For BUTTON, "32767" fits and "32768" does not.
    if (!field.whole || (IsDecimal(token) && value >= field.low && value <= field.high)) {
        return {};
    }
    std::ostringstream text;
    // Fixed notation without decimals prints a limit as 2147483647; the default format would give
    // 2.14748e+09.
    text << std::fixed << std::setprecision(0) << field.name << " must be a whole number from "
         << field.low << " to " << field.high << ", got '" << Printable(token) << "'";
    return text.str();
}

// "Class.Member": two names joined by one dot.
bool IsMemberName(const std::string& name) {
    // Only the first dot is looked for. In "A.B.C" the second part is then "B.C", which fails
    // because a dot is not a word character.
    const size_t dot = name.find('.');
    const auto word = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
    };
    // The test for npos must come first, since dot + 1 would otherwise wrap round to 0.
    return dot != std::string::npos && word(std::string_view(name).substr(0, dot)) &&
           word(std::string_view(name).substr(dot + 1));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Makes text fit for a message: control bytes become \xNN, and the text is cut with "..." after
// kPrintableLength characters. A UTF-8 sequence counts as one character and so does an escaped
// byte, so the result can hold more bytes than that limit.
std::string Printable(std::string_view text) {
    std::string shown;
    size_t characters = 0;
    int continuations = 0;  // the bytes the current UTF-8 sequence may still take
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes belong to a character already counted, so the cut never falls inside
        // a sequence. For C3 A9, C3 counts and allows one more byte, and A9 uses it up. A stray
        // continuation byte falls through and counts as a character of its own.
        if (continuations > 0 && (byte & 0xC0) == 0x80) {
            --continuations;
            shown += c;
            continue;
        }
        // The dots appear only when a further character begins, so text of exactly the limit is
        // shown whole.
        if (++characters > kPrintableLength) {
            shown += "...";
            break;
        }
        // The lead byte tells how many bytes may follow: three from F0, two from E0, one from C0,
        // none below that. Setting it anew also drops what a broken sequence still expected.
        continuations = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            shown += "\\x";
            // High half first, then low: byte 0x1B becomes \x1B.
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::optional<std::string> ReadScriptFile(const std::string& path) {
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing. Directories
    // are refused here too, since opening one as a stream may succeed on some systems.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are; ParseScript deals with carriage returns and the
    // byte order mark.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    // The last, short read fails but still delivers bytes, which is why gcount is tested too. A
    // file of 5000 bytes gives 4096, then 904, then 0, which ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(file.gcount()));
    }
    // Reaching the end sets failbit as well, so only badbit tells a real read error from a normal
    // finish.
    if (file.bad()) {
        return std::nullopt;
    }
    return text;
}

// On an error the actions parsed so far stay in the result, so a caller must look at error before
// playing them.
ParseResult ParseScript(const std::string& text) {
    ParseResult result;
    // Left in place, the mark would stick to the first word and make its verb unknown.
    std::istringstream lines(std::string_view(text).starts_with(kByteOrderMark)
                                 ? text.substr(kByteOrderMark.size())
                                 : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines and comments count too, so the number matches what an editor shows.
        ++number;
        // Splitting into words would drop the carriage return anyway; it is removed for
        // action.text and for messages, where Printable would show it as \x0D.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) {
            tokens.push_back(word);
        }
        // Extraction with >> yields no empty words, so the first token has a first character. A
        // '#' starts a comment only there; later in a line it is an ordinary word.
        if (tokens.empty() || tokens.front().front() == '#') {
            continue;
        }
        const auto found = Shapes().find(tokens.front());
        if (found == Shapes().end()) {
            result.error = "line " + std::to_string(number) + ": unknown action '" +
                           Printable(tokens.front()) + "'";
            return result;
        }
        const Shape& shape = found->second;
        Action action;
        action.line = number;
        action.verb = tokens.front();
        action.text = line;
        // Names come first, numbers after them; "select" takes names only.
        size_t index = 1;
        // With -1 all remaining words are names and none is left to be read as a number. A bare
        // "select" gives zero names and is valid.
        const size_t nameCount =
            shape.names < 0 ? tokens.size() - 1 : static_cast<size_t>(shape.names);
        for (; index < tokens.size() && action.names.size() < nameCount; ++index) {
            action.names.push_back(tokens[index]);
        }
        // The loop above also stops when the words run out, so "pick" alone arrives here with no
        // name where one is due.
        bool bad = action.names.size() != nameCount;
        for (; !bad && index < tokens.size(); ++index) {
            double value = 0.0;
            if (!IsNumber(tokens[index], value)) {
                bad = true;
                break;
            }
            action.numbers.push_back(value);
        }
        const auto count = static_cast<int>(action.numbers.size());
        const std::string where = "line " + std::to_string(number) + ": ";
        // For "down" two or three numbers pass. Surplus words are caught here as well: "start 5"
        // has one number where none is allowed.
        if (bad || count < shape.numbers || count > shape.numbers + shape.optionalNumbers) {
            result.error = where + "expected '" + shape.usage + "', got '" + Printable(line) + "'";
            return result;
        }
        for (size_t i = 0; i < action.numbers.size(); ++i) {
            // Misfit needs the spelling, not just the value. The numbers are the last tokens, so
            // in "pick Pump 1 2" the first one is at 4 - 2 + 0 = 2.
            const std::string token = tokens[tokens.size() - action.numbers.size() + i];
            if (const std::string misfit = Misfit(shape.fields.at(i), action.numbers[i], token);
                !misfit.empty()) {
                result.error = where + misfit;
                return result;
            }
        }
        // names[0] exists because the shape of "fail" demands exactly one name and the count was
        // checked above.
        if (action.verb == "fail" && !IsMemberName(action.names[0])) {
            result.error =
                where + "MEMBER must be Class.Member, got '" + Printable(action.names[0]) + "'";
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    return result;
}

// The coordinates rely on BuildScene and on the steps before them, so a change to either can make
// a press miss. "press 24 64" takes the corner of Dial, whose extent ends at (24, 64). "press 170
// 120" is the middle of the last segment of Post only once its third vertex has moved to (160,
// 100), halfway from there to (180, 140).
const std::string& BuiltInScript() {
    static const std::string script =
        "# The command starts with nothing selected.\n"
        "start\n"
        "select\n"
        "# A symbol that the object model does not know.\n"
        "select Orphan\n"
        "# Several objects.\n"
        "select Pump Valve\n"
        "# A press keeps server synchronisation on until its release.\n"
        "down 10 10\n"
        "up 10 10\n"
        "# A symbol in the read-only archive: its handles are shown, nothing can change.\n"
        "window W2\n"
        "select OldPump\n"
        "display-handles\n"
        "hover 10 10\n"
        "down 10 10\n"
        "erase-handles\n"
        "# An editable symbol: its handles, the pointer over two of them, and a move across\n"
        "# the plant's windows, snapped to the grid and to a key point, committed on release.\n"
        "window W1\n"
        "select Boiler\n"
        "display-handles\n"
        "hover 40 60\n"
        "hover 59 60\n"
        "press 40 60\n"
        "drag-to 43.3 61.7\n"
        "drag-to 69 71\n"
        "drag-over W3 30.1 20.2\n"
        "release\n"
        "# The dial scaled by a corner, stretched by its Top handle, turned and reflected.\n"
        "window W1\n"
        "select Dial\n"
        "display-handles\n"
        "press 24 64\n"
        "drag-to 28 68\n"
        "release\n"
        "display-handles\n"
        "press 20 66\n"
        "drag-to 20 72\n"
        "release\n"
        "display-handles\n"
        "press 37 62\n"
        "drag-to 20 80\n"
        "release\n"
        "display-handles\n"
        "press 41.5 71.5\n"
        "drag-to 10 50\n"
        "release\n"
        "# A smart label that watches a connector, dragged onto it.\n"
        "select Flag\n"
        "display-handles\n"
        "press 107 52\n"
        "drag-to 116.5 52\n"
        "release\n"
        "# A flow arrow slid along its connector, past the bend.\n"
        "select FlowArrow\n"
        "display-handles\n"
        "press 45 40\n"
        "drag-to 60.5 41\n"
        "drag-to 61 48\n"
        "release\n"
        "# A leader vertex moved onto the wall's crossing in the yard, then one inserted on the\n"
        "# last segment and snapped onto the vertical through its second neighbour.\n"
        "window W5\n"
        "select Post\n"
        "display-handles\n"
        "press 140 140\n"
        "drag-to 159.75 103\n"
        "release\n"
        "display-handles\n"
        "press 170 120\n"
        "drag-to 180.75 112\n"
        "release\n"
        "# The buttons start the Add and Delete leader line commands; the right button ends\n"
        "# the Delete command.\n"
        "window W1\n"
        "pick NoteSymbol 70 40\n"
        "click cmdCrtLeader\n"
        "click cmdDelLeader\n"
        "move 52 26\n"
        "up 52 26\n"
        "down 60 80 2\n"
        "# Nothing again, then the command ends.\n"
        "window W1\n"
        "select\n"
        "end\n";
    return script;
}

}  // namespace orvex::session

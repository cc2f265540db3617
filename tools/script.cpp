#include "tools/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
    bool whole = false;
    double low = 0.0;
    double high = 0.0;
};

constexpr Field kX{"X"};
constexpr Field kY{"Y"};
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
    const char* usage = "";
    std::vector<Field> fields{};  // one for each number it may take, in order
};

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
    };
    return shapes;
}

bool IsNumber(const std::string& token, double& value) {
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size();
}

// Empty when the value fits the field, else what is wrong with it.
std::string Misfit(const Field& field, double value, const std::string& token) {
    if (!field.whole || (std::isfinite(value) && value == std::floor(value) && value >= field.low &&
                         value <= field.high)) {
        return {};
    }
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << field.name << " must be a whole number from "
         << field.low << " to " << field.high << ", got '" << token << "'";
    return text.str();
}

// "Class.Member": two names joined by one dot.
bool IsMemberName(const std::string& name) {
    const size_t dot = name.find('.');
    const auto word = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
    };
    return dot != std::string::npos && word(std::string_view(name).substr(0, dot)) &&
           word(std::string_view(name).substr(dot + 1));
}

}  // namespace

ParseResult ParseScript(const std::string& text) {
    ParseResult result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) {
            tokens.push_back(word);
        }
        if (tokens.empty() || tokens.front().front() == '#') {
            continue;
        }
        const auto found = Shapes().find(tokens.front());
        if (found == Shapes().end()) {
            result.error =
                "line " + std::to_string(number) + ": unknown action '" + tokens.front() + "'";
            return result;
        }
        const Shape& shape = found->second;
        Action action;
        action.line = number;
        action.verb = tokens.front();
        action.text = line;
        // Names come first, numbers after them; "select" takes names only.
        size_t index = 1;
        const size_t nameCount =
            shape.names < 0 ? tokens.size() - 1 : static_cast<size_t>(shape.names);
        for (; index < tokens.size() && action.names.size() < nameCount; ++index) {
            action.names.push_back(tokens[index]);
        }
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
        if (bad || count < shape.numbers || count > shape.numbers + shape.optionalNumbers) {
            result.error = where + "expected '" + shape.usage + "', got '" + line + "'";
            return result;
        }
        for (size_t i = 0; i < action.numbers.size(); ++i) {
            const std::string token = tokens[tokens.size() - action.numbers.size() + i];
            if (const std::string misfit = Misfit(shape.fields.at(i), action.numbers[i], token);
                !misfit.empty()) {
                result.error = where + misfit;
                return result;
            }
        }
        if (action.verb == "fail" && !IsMemberName(action.names[0])) {
            result.error = where + "MEMBER must be Class.Member, got '" + action.names[0] + "'";
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    return result;
}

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
        "# Nothing again, then the command ends.\n"
        "window W1\n"
        "select\n"
        "end\n";
    return script;
}

}  // namespace orvex::session

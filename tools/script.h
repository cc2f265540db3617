// The session runner's scripts: plain text, one action a line; blank lines and lines starting
// with '#' are skipped. Objects and windows are named as the scene names them.
//
//   start                      start the command as the host does
//   end                        end the command
//   activate | deactivate      the host activates or deactivates the command
//   select [NAME ...]          the select set becomes these objects (none: nothing)
//   pick NAME X Y              the user picks one object at a model point
//   window NAME                the user makes a window active
//   display-handles | erase-handles
//   locate X Y                 the host asks for the handle under a model point
//   hover X Y                  the pointer rests at a model point: locate, then the cursor
//   before-handle NAME ID      the host announces a press on handle ID of an object
//   cursor NAME ID             the host asks for the pointer over handle ID of an object
//   down X Y [BUTTON] | move X Y | up X Y [BUTTON]
//   drag STATE X Y             a drag step: STATE 0 enter, 1 step, 2 exit
//   press X Y [BUTTON]         the pointer rests at a model point of the active window, the
//                              host announces a press on the handle there, then the press
//   drag-to X Y                the pressed pointer moves to a point of the window it is in
//   drag-over WINDOW X Y       the pressed pointer moves to a point of another window
//   release                    the button comes up where the pointer is
//   click BUTTON               the user clicks one of the control's buttons (cmdCrtLeader,
//                              cmdDelLeader)
//   fail MEMBER [NTH]          the NTH next call of a host member ("Class.Member", as the
//                              journal names it) fails (default the next; 0: every call from
//                              now); the script is rejected when no call of it follows
//
//   surface                    shows the control's surface: its size, background and buttons
//
// X and Y are model coordinates, any number strtod reads ("1e3" and "0x10" too). BUTTON (a 16-bit
// whole number), ID (32-bit), STATE (0 to 2) and NTH (0 to 2147483647) are whole numbers within
// their range, written as decimal digits with an optional '-' or '+' (leading zeros are fine);
// anything else is rejected with the line's number, as is an unknown name. A UTF-8 byte order
// mark at the very start of the script is skipped.
//
// A message that repeats a token, a name, a line or the script's path shows it through
// Printable: at most kPrintableLength characters, then "...", with control bytes as \xNN.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::session {

struct Action {
    int line = 0;
    std::string verb;
    std::vector<std::string> names;
    std::vector<double> numbers;
    std::string text;  // the line as written
};

struct ParseResult {
    std::vector<Action> actions;
    std::string error;  // "line N: ..." when the script is malformed
    bool ok() const { return error.empty(); }
};

ParseResult ParseScript(const std::string& text);

// The text of a script file; nothing when the path is no regular file or reading it failed.
std::optional<std::string> ReadScriptFile(const std::string& path);

// How many characters of a token, name, line or path a message shows.
inline constexpr size_t kPrintableLength = 60;

// Text from the script or the command line as a message shows it, so that the message stays one
// printable line of a readable length: cut after kPrintableLength characters (a UTF-8 sequence
// is one character and is never split) with "..." after it, and every control byte (below 0x20,
// and 0x7F) written as \xNN with two upper-case hex digits. Other bytes are kept as they are.
std::string Printable(std::string_view text);

// The built-in scene's script.
const std::string& BuiltInScript();

}  // namespace orvex::session

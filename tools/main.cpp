// orvex-session [SCRIPT]: plays a script (or the built-in one) against the built-in scene and
// prints the transcript.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "tools/script.h"
#include "tools/session.h"

// Plays one script and returns the exit code of RunScript. The text is the built-in script unless
// a single argument names a file to replace it. Too many arguments or an unreadable file end with
// kExitBadScript before anything is played, and a standard exception is printed and gives 1.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: orvex-session [SCRIPT]\n";
        return orvex::session::kExitBadScript;
    }
    try {
        std::string script = orvex::session::BuiltInScript();
        if (argc == 2) {
            std::optional<std::string> text = orvex::session::ReadScriptFile(argv[1]);
            // Only a missing value means unreadable; an empty file is still played as a script.
            if (!text) {
                std::cerr << "orvex-session: cannot read " << orvex::session::Printable(argv[1])
                          << "\n";
                return orvex::session::kExitBadScript;
            }
            script = std::move(*text);
        }
        return orvex::session::RunScript(script, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "orvex-session: " << error.what() << "\n";
        return 1;
    }
}

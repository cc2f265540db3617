// orvex-session [SCRIPT]: plays a script (or the built-in one) against the built-in scene and
// prints the transcript.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/script.h"
#include "tools/session.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: orvex-session [SCRIPT]\n";
        return orvex::session::kExitBadScript;
    }
    std::string script = orvex::session::BuiltInScript();
    if (argc == 2) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << "orvex-session: cannot read " << argv[1] << "\n";
            return orvex::session::kExitBadScript;
        }
        std::ostringstream text;
        text << file.rdbuf();
        script = text.str();
    }
    try {
        return orvex::session::RunScript(script, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "orvex-session: " << error.what() << "\n";
        return 1;
    }
}

// The session runner: builds the scene in a stand-in host, loads the command as the host does,
// plays a script through the driver and writes a transcript of what happened.
#pragma once

#include <iosfwd>
#include <string>

namespace orvex::session {

// Exit codes: 0 played, 2 a malformed script (the message names its line).
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadScript = 2;

// Plays a script's text, writing the transcript to out and a malformed script's message to err.
int RunScript(const std::string& script, std::ostream& out, std::ostream& err);

}  // namespace orvex::session

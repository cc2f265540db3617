// The session runner: builds the scene in a stand-in host, loads the command as the host does,
// plays a script through the driver and writes a transcript of what happened.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/scene.h"
#include "tools/script.h"

namespace orvex::session {

// Exit codes: 0 played, 2 a malformed script (the message names its line).
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadScript = 2;

// One session: a world with the built-in scene and the command's library registered.
class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The first action that names an object or window the scene lacks, as "line N: ...";
    // empty when every name resolves.
    std::string Check(const std::vector<Action>& actions) const;
    // Plays the actions, writing after each one what it brought about.
    void Play(const std::vector<Action>& actions, std::ostream& out);

    host::World& World() { return world_; }
    const Scene& GetScene() const { return scene_; }
    host::User& User() { return user_; }

  private:
    struct Snapshot;
    void Perform(const Action& action);
    Snapshot Take() const;
    void Describe(const Snapshot& before, const Snapshot& after, std::ostream& out) const;
    void DescribeSurface(std::ostream& out) const;

    host::World world_;
    Scene scene_;
    host::User user_{world_};
};

// Plays a script's text, writing the transcript to out and a malformed script's message to err.
int RunScript(const std::string& script, std::ostream& out, std::ostream& err);

}  // namespace orvex::session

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

// Exit codes: 0 played, 2 a script that cannot be played as written (the message names its
// line), 1 an unexpected failure of the runner itself.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadScript = 2;

// One session: a world with the built-in scene and the command's library registered.
class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The first action that names an object, window or button the control or scene lacks, as
    // "line N: ..."; empty when every name resolves.
    std::string Check(const std::vector<Action>& actions) const;
    // Plays the actions, writing after each one what it brought about.
    void Play(const std::vector<Action>& actions, std::ostream& out);
    // Plays the actions and writes nothing: what the sweeps do, many thousand times over.
    void PlayQuietly(const std::vector<Action>& actions);
    // The first fault the played actions armed on a member that no later host call reaches, as
    // "line N: ..."; empty when there is none.
    std::string UnplayedFault() const;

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

    // The faults the script armed: its line, the member, the journal's length then.
    struct Armed {
        int line = 0;
        std::string member;
        size_t journalSize = 0;
    };
    std::vector<Armed> armed_;
};

// Plays a script's text, writing the transcript to out, or, for a script that cannot be played
// as written, its message to err (and no transcript).
int RunScript(const std::string& script, std::ostream& out, std::ostream& err);

}  // namespace orvex::session

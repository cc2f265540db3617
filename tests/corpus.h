// The fault-free corpus: session scripts made from a seed, each line chosen from what the session
// shows at that point, so that the checks of the sweeps see what the command does without any
// failure far beyond the hand-written scripts.
//
// A script of the corpus plays every action of the runner but "fail", on every object and window
// of the built-in scene (their names are read from the session's Scene), with coordinates that
// include the odd ones (infinities, NaN, zeros of both signs, 1e17, 2147483648, the largest and
// the smallest doubles) and points exactly on the handles the command shows. It leans towards the
// gestures: select an object, display its handles, press at or near one of the handles that the
// host's dynamics displays hold at that moment (mostly one that GestureHandles found to start a
// gesture, the gestures taken in turn alike), drag to a few points, release.
//
// The choices come from a std::mt19937 seeded with the script's seed, whose raw 32-bit output is
// mapped to choices by CorpusChoices (no standard distributions, whose results differ between
// standard libraries), and from the handles and origins the session shows: the same seed gives
// the same script on every platform, as long as the command draws its handles at the same places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tools/script.h"

namespace orvex::session {

class Session;

// Choices from the raw output of a std::mt19937, the same on every standard library.
class CorpusChoices {
  public:
    explicit CorpusChoices(uint32_t seed) : engine_(seed) {}

    // A whole number from 0 to n - 1 (n > 0): the raw 32 bits scaled by n.
    size_t Below(size_t n) {
        return static_cast<size_t>((uint64_t{Raw()} * static_cast<uint64_t>(n)) >> 32);
    }
    // True in percent cases out of a hundred.
    bool Percent(unsigned percent) { return Below(100) < percent; }
    // A whole number from low to high.
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<size_t>(high - low) + 1));
    }
    template <class T>
    const T& Of(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

  private:
    uint32_t Raw() { return static_cast<uint32_t>(engine_() & 0xFFFFFFFFu); }
    std::mt19937 engine_;
};

// A handle whose press starts a gesture: the object whose handles show it, the window the press
// is in, and its place among the handles the dynamics displays hold once the object is selected
// there and its handles are displayed.
struct GestureHandle {
    std::string object;
    std::string window;
    size_t index = 0;
};

// For each gesture state (by its class text), the handles whose press starts it, found once by
// pressing every handle of every object of the scene, each in a fresh session (at the first
// call, which no other session may overlap). The press of a gesture in a corpus script mostly
// aims at one of them, at the place the session shows it then.
const std::map<std::string, std::vector<GestureHandle>>& GestureHandles();

// The corpus's scripts are numbered by their seeds, from 1 to kCorpusScripts.
inline constexpr uint32_t kCorpusScripts = 2400;

// What plays a corpus script as it is written.
class CorpusPlayer {
  public:
    virtual ~CorpusPlayer() = default;
    // The session the script plays in, before its first line.
    virtual void Begin(Session& session) = 0;
    // Plays one line in that session; false stops the script after it.
    virtual bool Play(const Action& action) = 0;
    // The script ends (the session goes after this).
    virtual void End() = 0;
};

// Makes the script of a seed in a session of its own and plays it as it goes: each line is read
// as the runner reads it (ParseScript, then Session::Check) and handed to the player, which
// plays it in the session, before the next line is chosen. Answers the script's text, a comment
// line naming the seed first; its lines are numbered as the actions handed to the player are. A
// line the runner would refuse throws std::logic_error. No other session may live meanwhile (a
// host::World is one at a time).
std::string WriteCorpusScript(uint32_t seed, CorpusPlayer& player);

// The same, played with Session::PlayQuietly.
std::string CorpusScript(uint32_t seed);

// Every verb a corpus script plays: the runner's actions but "fail".
const std::vector<std::string>& CorpusVerbs();

// The odd numbers the corpus uses as coordinates, as written in the scripts.
const std::vector<std::string>& OddCoordinates();

}  // namespace orvex::session

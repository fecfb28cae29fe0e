#pragma once
// Every player action that changes the saves, played through the screen the
// player taps, in a child process with the save writer thread on as the game
// runs it, and killed with SIGKILL at a random instant around the action.
// The save folder is then read as the next start-up reads it, and must hold
// all of the action or none of it. The suite runs a few dozen kills per
// action; tools/killsaves runs as many as asked.

#include <cstdint>
#include <string>
#include <vector>

namespace ActionKills {

// The actions, by name ("stage won", "login reward claimed"...).
std::vector<std::string> actionNames();

// Where a kill fell, from what the child had said by then: before the
// action's writes were queued for the writer thread, while they waited or
// were being written (the window the kill loses the whole action in), or
// once they were on disk.
enum class Phase { BeforeQueued, WriterWindow, AfterWritten };
inline constexpr int kPhases = 3;
const char* phaseName(Phase phase);

struct PhaseTally {
    int kills = 0, none = 0, all = 0, half = 0;
};

struct Tally {
    std::string action;
    int kills = 0, none = 0, all = 0, half = 0;
    int journalsFinished = 0;  // kills after a commit: the restart finished the unit
    PhaseTally phases[kPhases];
    // An uncut run, in milliseconds from the start of the player's part: its
    // writes queued, then on disk, and the player's part over.
    double queuedMs = 0, writtenMs = 0, actedMs = 0;
    // From each run that got its writes on disk, the milliseconds from their
    // queueing until then: the window in which a kill loses the action.
    std::vector<double> windowsMs;
    std::vector<std::string> halfSaves;  // what a half-saved folder held, for the report
};

// Plays `action` twice uncut, then `kills` times killed. The instants are
// drawn from `seed`: half over the whole action and its writes (a quarter
// longer), half within the uncut run's writer window. Throws
// std::runtime_error when the action cannot be played, saves nothing or
// saves differently from run to run.
Tally run(const std::string& action, int kills, std::uint64_t seed);

}  // namespace ActionKills

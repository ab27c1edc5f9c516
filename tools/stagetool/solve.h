// The stage solver: a search over the girl's keys with the game's own play
// simulation, for a run that reaches the goal flag without dying, and the
// replay of key scripts through the real game to confirm a clear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- The search (solve_search.cpp) ----

// Keys held in one play frame, as bits.
enum SolveKeyBit : uint8_t { SolveLeft = 1, SolveRight = 2, SolveJump = 4 };

struct SolveLimits {
    double seconds = 60;                // wall-clock limit of the search
    size_t frontier_bytes = 768u << 20; // states waiting to be expanded, at most this much memory
    size_t max_states = 16u << 20;      // states met (about 50 bytes each)
};

struct SolveOutcome {
    bool found = false;
    bool exhausted = false;        // every reachable state was tried: no run exists with these moves
    bool frontier_full = false;    // some states were dropped to keep memory bounded
    std::vector<uint8_t> frames;   // keys of every play frame from the first one, up to the goal touch
    long long states_explored = 0; // states expanded
    long long states_stored = 0;   // distinct states met
    long long frames_simulated = 0;
    double seconds = 0;
    float best_distance = 0;      // closest approach to a goal flag, in pixels
    float best_x = 0, best_y = 0; // where the girl was then
    int traps_triggered = 0;      // trap spikes set off on the found run
};

// Searches from the play state now in the globals (a stage just started, the
// first unfrozen play frame next). The globals are left in an unspecified
// play state afterwards.
SolveOutcome SearchForClear(const SolveLimits& limits);

// Plays a list of frame keys from the play state now in the globals, with the
// same frame step as the search. Returns 1 on a goal touch, -1 on a death, 0
// when neither happened; `traps_triggered` counts the trap spikes set off.
int PlayFrameKeys(const std::vector<uint8_t>& frames, int& traps_triggered);

// ---- Targets, scripts and the replay (solve_command.cpp) ----

// The first play frame of a run started with --stage N or --custom-stage K:
// the stage start's fade-out (frames 0..51) and fade-in (52..103) come before
// it. Its keys are those of frame 103 (see WriteSolveScript).
constexpr long long FirstPlayFrame = 104;

// Key script text for frame keys that begin at FirstPlayFrame; Escape a little
// after the last frame ends the game.
std::string WriteSolveScript(const std::vector<uint8_t>& frames, const std::string& comment);

// stagetool solve ... / stagetool verify ...; `self` is the tool's argv[0].
int SolveCommand(const std::vector<std::string>& args, const char* self);
int VerifyCommand(const std::vector<std::string>& args, const char* self);

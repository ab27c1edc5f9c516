// The stage solver: a search over the girl's keys, run with the game's own
// play step, for a run from a play state to the goal flag without a death.
//
// The search plays on the game's globals (the play state and the grid in
// play), so a process runs one search at a time and nothing else may touch
// play while RunSolver works. Begin, run and take the result on one thread;
// ReadSolverProgress and CancelSolver may be called from any other thread.
//
//     ReadyStageForSolver(...) or the game's own stage start    the play state to search from
//     PlaceGirlForSolver(x, y)                                  optional: start somewhere else
//     Solver solver;  BeginSolver(solver);
//     while (RunSolver(solver, 0.25) == SolverStatus::Searching) { show ReadSolverProgress(solver); }
//     SolverKeyScript(solver, "comment")                        the run as a key script
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "stage/stage.h"

// Keys held in one play frame, as bits.
enum SolveKeyBit : uint8_t { SolveLeft = 1, SolveRight = 2, SolveJump = 4 };

struct SolverSettings {
    // Everything the search keeps (states met, states waiting, their index)
    // stays below this; the search stops with MemoryFull when it is reached.
    size_t memory_bytes = size_t{900} << 20;
};

enum class SolverStatus {
    Searching, // the budget ran out: RunSolver may be called again
    Found,     // a run to the goal flag: SolverFrames / SolverKeyScript
    Exhausted, // every state reachable with the solver's moves was tried
    MemoryFull,
    Cancelled,
    NoGoal, // the stage in play has no goal flag (or no grid)
};

struct SolverProgress {
    long long states_explored = 0; // states expanded
    long long states_stored = 0;   // distinct states met
    long long frames_simulated = 0;
    double seconds = 0;                   // spent in RunSolver so far
    size_t memory_bytes = 0;              // held by the search now
    float best_distance = 0;              // closest approach to a goal flag's zone, in pixels
    float best_x = 0, best_y = 0;         // where the girl was then
    int best_room_x = 0, best_room_y = 0; // and the room (column, row of rooms)
};

struct SolverRun; // the search's own memory (solver_search.cpp)

struct Solver {
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    SolverSettings settings;
    SolverStatus status = SolverStatus::NoGoal;
    std::vector<uint8_t> frames; // the run found: keys of every play frame up to the goal touch
    int traps_triggered = 0;     // trap spikes set off on the run found
    std::unique_ptr<SolverRun> run;

    // Shared with other threads.
    std::atomic<bool> cancel_requested{false};
    mutable std::mutex progress_lock;
    SolverProgress progress; // under progress_lock
};

// ---- Where the search starts ----

// Installs a grid given row by row (columns x rows cells, codes as in the
// stage files) as the stage in play and starts it as the game's stage start
// does, without its fades and music: as a built-in stage, or as stage
// `set_stage` (1..30) of the set in memory when `custom` (then the grid must
// be 60 x 45). Returns the fault the game would refuse the stage with.
StageFault ReadyStageForSolver(const TileCode* grid, int columns, int rows, bool custom, int set_stage = 1);

// Moves the girl of the play state in the globals to (x, y) standing still,
// with the view on the room that holds her.
void PlaceGirlForSolver(float x, float y);

// ---- The search ----

// Takes the play state now in the globals (a stage just started, or placed,
// the next play frame unfrozen) as the start. Status NoGoal when there is
// nothing to search; otherwise Searching.
SolverStatus BeginSolver(Solver& solver, const SolverSettings& settings = {});

// Searches for at most `seconds` more and returns the status. The globals
// hold the start state again when it returns. The order in which states are
// expanded never depends on time or the machine, so a run found is the same
// whatever the budget slices.
SolverStatus RunSolver(Solver& solver, double seconds);

// Any thread: a copy of the figures, refreshed a few times a second.
SolverProgress ReadSolverProgress(const Solver& solver);
// Any thread: RunSolver returns Cancelled soon after.
void CancelSolver(Solver& solver);

// ---- The result ----

// The first play frame of a run started with --stage N or --custom-stage K:
// the stage start's fade-out (frames 0..51) and fade-in (52..103) come before
// it. Its keys are those of frame 103 (see WriteSolveScript).
constexpr long long FirstPlayFrame = 104;

// Key script text for frame keys that begin at FirstPlayFrame; Escape a little
// after the last frame ends the game.
std::string WriteSolveScript(const std::vector<uint8_t>& frames, const std::string& comment);
inline std::string SolverKeyScript(const Solver& solver, const std::string& comment) {
    return WriteSolveScript(solver.frames, comment);
}

// Plays a list of frame keys from the play state now in the globals, with the
// search's frame step. Returns 1 on a goal touch, -1 on a death, 0 when
// neither happened; `traps_triggered` counts the trap spikes set off.
int PlayFrameKeys(const std::vector<uint8_t>& frames, int& traps_triggered);

// Pieces of the stage solver shared by its files.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "solver/solver.h"

namespace solver_detail {

// StepPlayer, CollideTiles and UpdateTraps with the keys given; the overlays
// only draw, except for the death and the clear, which end a run here.
// 1 on a goal touch, -1 on a death, 0 otherwise.
int StepSearchFrame(uint8_t keys);

int TrapCountInUse();

// ---- Compact states (solver_state.cpp) ----
// What the play step reads and writes, apart from the debris (which only
// flies about): the girl, the view, the death and clear flags, the checkpoint,
// the traps that differ from the start and the cells that differ from the
// stage as it was loaded.

struct StartState {
    std::unique_ptr<PlaySnapshot> snapshot; // the whole play state at the first play frame
    TileCode* grid = nullptr;               // the grid in play
    int cells = 0;                          // cells of the grid storage in use (columns * 45)
    int columns = 0, rows = 0;
};

void EncodeState(const StartState& start, std::vector<uint8_t>& out);
void DecodeState(const StartState& start, const uint8_t* in);

// Two states with the same `exact` key are taken as the same state in the
// search: positions to 2 pixels, speeds to 1/8 pixel per frame, the balloon's
// count to half-seconds, the traps to 4 pixels, the changed cells exactly.
// States with the same `place` differ only in the girl's speed and by a few
// pixels: the search prefers states in places it has seen less often.
struct StateKeys {
    uint64_t exact = 0;
    uint64_t place = 0;
};
StateKeys KeysOfState(const StartState& start);
// What a balloon still gives: the frames left while it is held, else 0.
int BalloonLeft();

// ---- The guide (solver_guide.cpp) ----
// Frames still needed to a goal flag, estimated on a graph of the cells: a
// girl on foot rises only just after standing on something, a girl with a
// balloon goes anywhere open. Balloon items and blocks lead from the first
// graph to the second, a balloon block not yet struck from the cell below
// it, a key to the guide of the stage with that key in hand (where its locks
// open). A guide is made for each variant of the stage met: which balloon
// blocks are struck, which items and keys taken, which locks open.

struct Guide {
    int columns = 0, rows = 0;
    std::vector<int> goal_cells;   // c * 45 + r
    std::vector<float> on_foot;    // per (cell, air steps left)
    std::vector<float> in_balloon; // per cell
};

struct GuideBook {
    static constexpr size_t MaxVariants = 256;
    int columns = 0, rows = 0;
    std::vector<int> goal_cells;
    std::vector<int> watched; // cells whose change makes another variant
    std::unordered_map<uint64_t, std::unique_ptr<Guide>> guides;
    const Guide* first = nullptr; // the stage as loaded
    std::vector<TileCode> scratch;
};

// Makes the guide of the stage as loaded (`grid` is the grid in play now).
void OpenGuideBook(GuideBook& book, const TileCode* grid, int columns, int rows);
// The guide for the grid in play and the keys she holds now.
const Guide& GuideForNow(GuideBook& book, const TileCode* grid);

struct Estimate {
    float frames = 0;   // guide frames still needed
    float distance = 0; // pixels to the nearest goal zone
};
Estimate EstimateToGoal(const Guide& guide);

} // namespace solver_detail

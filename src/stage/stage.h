// Stage data: the built-in stage loader, custom stage sets and stage population.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/game_state.h"

// Loads built-in stage CurrentStage (DeathState 0: a start; 2: a retry).
// Returns only when the stage is usable; otherwise ends the program.
void LoadBuiltInStage();

// 1: readies stage StageCursor of the set in memory (ends the program on a
// stage that cannot be played); other modes do nothing. Returns 0.
int CustomStageSetAccess(int mode);

// Reads a whole set file into memory, as opening a set does after the chooser.
// Returns 0 when read, -1 when the file could not be opened; ends the program
// on a bad magic or format word, or a file too short to hold a set.
int ReadCustomStageSetFile(const std::string& path);

// Turns object cells into the TrapTable and records the respawn spots.
void PopulateTraps(const TileCode* grid, int columns, int rows);

// ------------------------------------------------------------------------
// The pieces the loaders are built from. The stage tool uses the same pieces
// to read and check stage files exactly as the game does.

// What makes a stage unusable, in the order the loaders test it.
enum class StageFault : int {
    None = 0,
    CannotOpen,     // the file is missing or unreadable (or the stage number is out of range)
    BadMagic,       // not "FMF_" / not "PNKS" with format word 65604
    Oversized,      // map: data size above 9000, more than 45 rows or 200 columns
    Truncated,      // the file ends before the data its header announces
    TooManyObjects, // more than 256 object cells (spikes, moving hazards, bouncers)
    NoStart,        // no start cell, or a width of 0 or less
    NoGoal,         // no goal flag
};

// The message the game shows for a fault (the three messages of the game).
const char* StageFaultMessage(StageFault fault);
// A short English description for the tools.
const char* StageFaultDescription(StageFault fault);
// The start and goal failures leave full screen before their box.
bool StageFaultLeavesFullScreen(StageFault fault);

// The fixed part of a map file.
constexpr int MapFileHeaderBytes = 20;
constexpr int MapMaxObjects = TrapCapacity;
struct MapFileHeader {
    uint8_t magic[4] = {};
    int32_t data_size = 0;
    int32_t columns = 0;
    int32_t rows = 0;
};
// Magic first, then the limits of the grid arrays.
StageFault CheckMapFileHeader(const MapFileHeader& header);
// Reads a whole map file held in memory into MapReadBuffer, MapColumns and
// MapRows, with its header.
StageFault ReadMapFileBytes(const uint8_t* bytes, size_t size, MapFileHeader& header);
// Reads a sign-text file held in memory into StageTexts (emptied first).
void ReadStageTextBytes(const uint8_t* bytes, size_t size);
// Copies data_size cells of MapReadBuffer into the StageMap in the form
// DeathState asks for, then runs the start test and the population.
StageFault InstallBuiltInStage(int data_size);

// The set file.
constexpr int StageSetFileBytes = 111848;
constexpr uint32_t StageSetFormatWord = 65604;
constexpr int StageSetDifficultyOffset = 8;
constexpr int StageSetTextOffset = 128;
constexpr int StageSetMapOffset = 30848;
// Checks a whole set file held in memory and, when it is good, replaces the set in memory.
StageFault ReadStageSetBytes(const uint8_t* bytes, size_t size);
// Readies stage StageCursor of the set in memory for play (mode 1 without the failure box).
StageFault PrepareCustomStage();

// The column-by-column visit of a stage's grid: the start test (placing the
// girl and the view when place_start is set) and the population of the
// TrapTable. Object cells beyond the table's capacity are counted, not stored.
struct StageScanResult {
    int start_cells = 0;
    int object_cells = 0;
};
StageScanResult ScanStageGrid(const TileCode* grid, int columns, int rows, bool place_start);

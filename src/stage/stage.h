// Stage data: the built-in stage loader, custom stage sets and stage population.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "stage/file_formats.h"

// Loads built-in stage CurrentStage (DeathState DeathAlive: a start;
// DeathRestarting: a retry).
// Returns only when the stage is usable; otherwise ends the program.
void LoadBuiltInStage();

// ReadyStage readies stage StageCursor of the set in memory (ends the program
// on a stage that cannot be played); any other value does nothing. Returns 0.
// (Mode 0, opening a set, is the front end's OpenStageSet: it needs the chooser.)
enum class StageSetAccess : int { ReadyStage = 1 };
int CustomStageSetAccess(StageSetAccess mode);

// Reads a whole set file into memory, as opening a set does after the chooser.
// Returns 0 when read, -1 when the file could not be opened; ends the program
// on a bad magic or format word, or a file too short to hold a set.
int ReadCustomStageSetFile(const std::string& path);

// Turns object cells into the TrapTable and records the respawn spots.
void PopulateTraps(const TileCode* grid, int columns, int rows);

// ------------------------------------------------------------------------
// The pieces the loaders are built from. The stage tool uses the same pieces
// to read and check stage files exactly as the game does.

// The message the game shows for a fault (the three messages of the game).
const char* StageFaultMessage(StageFault fault);
// A short English description for the tools.
const char* StageFaultDescription(StageFault fault);
// The start and goal failures leave full screen before their box.
bool StageFaultLeavesFullScreen(StageFault fault);

// What the readers of stage/file_formats.h return, installed in the game's
// globals: a map in MapReadBuffer, MapColumns and MapRows; texts in StageTexts.
void InstallMapFile(const MapFile& map);
void InstallStageText(const StageTextFile& texts);
// Both steps at once: read, then install when the map is good.
StageFault ReadMapFileBytes(const uint8_t* bytes, size_t size, MapFileHeader& header);
// Copies data_size cells of MapReadBuffer into the StageMap in the form
// DeathState asks for, then runs the start test and the population.
StageFault InstallBuiltInStage(int data_size);

// A set read from memory replaces the set in memory (its stages without doors
// and keys), stage by stage.
void InstallStageSet(const StageSetFile& set);
void InstallSetStage(const StageSetFile& set, int s);
// Both steps at once: read, then install when the set is good.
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

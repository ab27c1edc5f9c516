// Stage data: the built-in stage loader, custom stage sets and stage population.
#pragma once

#include <string>

#include "shell/game_state.h"

// Loads built-in stage CurrentStage (DeathState 0: a start; 2: a retry).
// Returns only when the stage is usable; otherwise ends the program.
void LoadBuiltInStage();

// 0: choose and read a set (0 chosen, -1 cancelled); 1: ready stage StageCursor.
int CustomStageSetAccess(int mode);

// Reads a whole set file into memory as mode 0 does after the chooser.
// Returns 0 when read, -1 when the file could not be opened; ends the program
// on a bad magic or format word (as the game does).
int ReadCustomStageSetFile(const std::string& path);

// Turns object cells into the TrapTable and records the respawn spots.
void PopulateTraps(const TileCode* grid, int columns, int rows);

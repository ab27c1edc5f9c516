// Built-in stage files and stage-set files (their writers are in
// src/stage/stage_writers.h), and the set folders the tool builds sets from.
#pragma once

#include <string>
#include <vector>

#include "exit_codes.h"
#include "stage/stage_writers.h"
#include "stage_source.h"

// Reads a folder of 30 *.stage files (sorted by name) and its difficulties.txt:
// ExitDone, or ExitCannotRead or ExitRefused with the error.
ToolExit ReadSetFolder(const std::string& folder, SetSource& out, std::string& error);
// The difficulties.txt of a set.
std::string WriteDifficulties(const SetSource& set);

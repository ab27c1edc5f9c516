// Built-in stage files (FMF map + UTF-16 sign texts) and stage-set files,
// written from stage sources and read back into them through the game's own
// readers. The stage tool and the stage editor share them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/file_formats.h"
#include "stage/stage_source.h"

// ---- Built-in stage ----
constexpr int FmfMaxColumns = StageMapMaxColumns;
constexpr int FmfMaxRows = StageMapRowsPerColumn;
constexpr int FmfTextUnits = StageTextUnits - 1;

// The map: "FMF_", data size, width, height, cell 32x32, 1 layer, 8 bits, cells row by row.
std::vector<uint8_t> BuildFmfBytes(const StageSource& stage);
// The texts: UTF-16LE with byte-order mark, one field per line. An empty line
// before a used one is written as one full-width space (fields cannot be empty).
std::vector<uint8_t> BuildStageTextBytes(const StageSource& stage);
// Checks a source for a built-in stage (size limits, sign lengths).
bool CheckBuiltInSource(const StageSource& stage, const std::string& name, std::string& error);
// Reads a map (and its text file's bytes, may be empty) with the game's loader.
bool ReadBuiltInStage(const std::vector<uint8_t>& map, const std::vector<uint8_t>& texts, StageSource& out,
                      std::string& error);

// ---- Stage set ----
struct SetSource {
    std::vector<StageSource> stages; // 30
    std::vector<int> difficulties;   // 30
    std::vector<std::string> names;  // source file names
};
constexpr int SetTextMaxUnits = StageSetTextUnits;

std::vector<uint8_t> BuildSetBytes(const SetSource& set);
// Reads a set file with the game's reader.
bool ReadSetFile(const std::vector<uint8_t>& bytes, SetSource& out, std::string& error);

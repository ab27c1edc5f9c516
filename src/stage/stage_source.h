// The readable text form of a stage (the stage tool's sources, the editor's
// .stage files), and the conversions around it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/utf16.h"

struct StageSource {
    int columns = 0;
    int rows = 0;
    std::vector<TileCode> cells;                   // row by row: cell (i, j) at j * columns + i
    std::array<std::string, StageTextCount> signs; // UTF-8; sign n line l at (n - 1) * 4 + (l - 1)
    std::array<int, StageTextCount> sign_lines{};  // source line of each sign text (0: none)
    TileCode At(int i, int j) const { return cells[static_cast<size_t>(j) * columns + i]; }
};

// Reads a stage source; on failure error names the file and line.
bool ParseStageSource(const std::string& text, const std::string& name, StageSource& out, std::string& error);
// Writes the canonical text form (default legend, room frames, sign lines).
std::string WriteStageSource(const StageSource& stage);

// The default legend: the two characters of a code's cell ("S " for a one-character token).
std::string DefaultToken(TileCode code);

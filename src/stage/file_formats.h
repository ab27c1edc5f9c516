// The stage files the game reads: their layouts, and their readers. A reader
// is a function from bytes to a result and touches no file and no global; the
// loaders read a file whole through the media layer, call the reader and then
// install its result in the game's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/game_state.h"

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

// ------------------------------------------------------------------------
// A built-in stage's map (.fmf): "FMF_", then three little-endian int32 (data
// size, columns, rows), four format bytes (cell 32 x 32, one layer, 8 bits),
// then the cells row by row.
inline constexpr char MapFileMagic[4] = {'F', 'M', 'F', '_'};
constexpr int MapFileDataSizeAt = 4;
constexpr int MapFileColumnsAt = 8;
constexpr int MapFileRowsAt = 12;
constexpr int MapFileFormatAt = 16;
// The game reads the three fields; the format bytes are never looked at.
constexpr int MapFileFieldsBytes = 16;
constexpr int MapFileHeaderBytes = 20;
// Nothing past the largest grid is ever read.
constexpr int MapFileLargestBytes = MapFileHeaderBytes + StageMapSize;
constexpr int MapMaxObjects = TrapCapacity;

struct MapFileHeader {
    // Only what the game reads; the format bytes are not kept.
    uint8_t magic[4] = {};
    int32_t data_size = 0;
    int32_t columns = 0;
    int32_t rows = 0;
};

struct MapFile {
    MapFileHeader header;
    std::vector<TileCode> cells; // data_size cells when it is positive, else none
};

// Magic first, then the limits of the grid arrays.
StageFault CheckMapFileHeader(const MapFileHeader& header);
// Reads a map file: the magic, the three header fields, their limits, then the
// cells the header announces (bytes past them are ignored).
StageFault ParseMapFile(const uint8_t* bytes, size_t size, MapFile& out);

// ------------------------------------------------------------------------
// A built-in stage's sign texts (.txt): UTF-16LE, an optional byte-order mark,
// fields separated by spaces and line breaks, StageTextCount fields at most.
struct StageTextFile {
    char16_t fields[StageTextCount][StageTextUnits] = {}; // each ends with a zero unit, zeros after it
};
void ParseStageText(const uint8_t* bytes, size_t size, StageTextFile& out);

// ------------------------------------------------------------------------
// A stage set (.pnksd), 111848 bytes: "PNKS", the format word, 30 difficulties,
// then 30 x 16 texts of 64 bytes (32 UTF-16LE units), then 30 grids of 60 x 45
// cells stored column by column (45 cells per column).
inline constexpr char StageSetMagic[4] = {'P', 'N', 'K', 'S'};
constexpr int StageSetFormatWordAt = 4;
constexpr uint32_t StageSetFormatWord = 65604;
constexpr int StageSetDifficultyOffset = 8;
constexpr int StageSetDifficultyBytes = 4;
constexpr int StageSetTextOffset = 128;
constexpr int StageSetTextUnits = 32;
constexpr int StageSetTextBytes = 2 * StageSetTextUnits;
constexpr int StageSetStageTextBytes = StageTextCount * StageSetTextBytes;
constexpr int StageSetMapOffset = StageSetTextOffset + SetStageCount * StageSetStageTextBytes;
constexpr int StageSetFileBytes = StageSetMapOffset + SetStageCount * SetMapCells;
static_assert(StageSetMapOffset == 30848 && StageSetFileBytes == 111848);
static_assert(StageSetDifficultyOffset + SetStageCount * StageSetDifficultyBytes <= StageSetTextOffset);

// Where each piece of stage s (0..29) lies in a set file.
constexpr size_t StageSetDifficultyAt(int s) {
    return StageSetDifficultyOffset + static_cast<size_t>(StageSetDifficultyBytes) * s;
}
constexpr size_t StageSetTextAt(int s, int field) {
    return StageSetTextOffset + static_cast<size_t>(StageSetStageTextBytes) * s +
           static_cast<size_t>(StageSetTextBytes) * field;
}
constexpr size_t StageSetCellAt(int s, int column, int row) {
    return StageSetMapOffset + static_cast<size_t>(SetMapCells) * s +
           static_cast<size_t>(StageMapRowsPerColumn) * column + row;
}

struct StageSetFile {
    int32_t difficulty[SetStageCount] = {};
    char16_t texts[SetStageCount][StageTextCount][StageSetTextUnits] = {};
    TileCode maps[SetStageCount][SetMapCells] = {}; // as stored: column by column, 45 cells each
};
// A short file is refused whole rather than read in part; bytes past the set are ignored.
StageFault ParseStageSet(const uint8_t* bytes, size_t size, StageSetFile& out);
// Whether bytes claim to be a stage set, usable or not: they start with its magic.
inline bool StartsAsStageSet(const uint8_t* bytes, size_t size) {
    return size >= 4 && std::memcmp(bytes, StageSetMagic, 4) == 0;
}

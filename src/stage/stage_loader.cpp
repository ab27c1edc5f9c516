// Loading a built-in stage: the FMF map, the sign texts, the start and goal checks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/core.h"
#include "core/tile_catalogue.h"
#include "media/media.h"
#include "stage/stage.h"

namespace {

// Reads a whole file through the media layer, at most limit bytes.
std::vector<uint8_t> ReadGameFile(int handle, size_t limit) {
    // A short read does not end the loop; a result of zero or less does. A failed read therefore
    // looks like the end of the file, and a map cut this way is caught by ParseMapFile as
    // Truncated.
    std::vector<uint8_t> bytes;
    FileSeek(handle, 0);
    uint8_t chunk[4096];
    // The request shrinks near the limit so the result never exceeds it: a limit of 9020 is asked
    // for as 4096, 4096 and 828 bytes when the reads are full.
    while (bytes.size() < limit) {
        const long long got =
            FileRead(chunk, static_cast<long long>(std::min(sizeof chunk, limit - bytes.size())), handle);
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

} // namespace

const char* StageFaultMessage(StageFault fault) {
    // Faults other than a missing start or goal share the general loading message through the
    // default.
    switch (fault) {
    case StageFault::None:
        return "";
    case StageFault::NoStart:
        return "主人公が配置されていませんでした。";
    case StageFault::NoGoal:
        return "ゴールの旗が配置されていませんでした。";
    default:
        return "ステージの読み込みに失敗しました。";
    }
}

const char* StageFaultDescription(StageFault fault) {
    // No default here, so a compiler can warn when a new fault has no text; the return after the
    // switch covers values outside the enum.
    switch (fault) {
    case StageFault::None:
        return "ok";
    case StageFault::CannotOpen:
        return "cannot be opened";
    case StageFault::BadMagic:
        return "not a stage file (wrong magic or format word)";
    case StageFault::Oversized:
        return "grid too large (at most 200 columns, 45 rows, 9000 cells)";
    case StageFault::Truncated:
        return "file too short for its data";
    case StageFault::TooManyObjects:
        return "more than 256 trap objects (spikes 20-83, hazards 160-167, bouncers 189)";
    case StageFault::NoStart:
        return "no start cell (S, code 1)";
    case StageFault::NoGoal:
        return "no goal flag (G, code 2)";
    }
    return "unknown fault";
}

bool StageFaultLeavesFullScreen(StageFault fault) {
    return fault == StageFault::NoStart || fault == StageFault::NoGoal;
}

// Relies on ParseMapFile having held the cells to the 9000 bytes of MapReadBuffer. Bytes past a
// smaller map keep their old contents, so readers must stop at the data size.
void InstallMapFile(const MapFile& map) {
    if (!map.cells.empty()) std::memcpy(MapReadBuffer, map.cells.data(), map.cells.size());
    MapColumns = map.header.columns;
    MapRows = map.header.rows;
}

// The whole array is copied, so signs missing from the new texts overwrite the earlier stage's
// with zeros.
void InstallStageText(const StageTextFile& texts) {
    static_assert(sizeof texts.fields == sizeof StageTexts);
    std::memcpy(StageTexts, texts.fields, sizeof StageTexts);
}

// The header is handed back even on a fault, filled as far as the parse got; the globals change
// only when the map is good.
StageFault ReadMapFileBytes(const uint8_t* bytes, size_t size, MapFileHeader& header) {
    MapFile map;
    const StageFault fault = ParseMapFile(bytes, size, map);
    header = map.header;
    if (fault == StageFault::None) InstallMapFile(map);
    return fault;
}

// Needs the map installed first, with data_size taken from that same map. When several faults
// apply, too many objects is reported before a missing start, and that before a missing goal.
StageFault InstallBuiltInStage(int data_size) {
    bool goal = false;
    // The walk wraps at MapColumns; without a positive width there is no grid
    // to copy into (and the start test below refuses the stage).
    if (MapColumns > 0) {
        // Here i is the column and j the row. The buffer runs row by row, StageMap column by
        // column: with 20 columns, n = 25 is column 5, row 1, stored at 5 * 45 + 1 = 226.
        int i = 0, j = 0;
        for (int n = 0; n < data_size; ++n) {
            const TileCode v = MapReadBuffer[n];
            TileCode& cell = StageMap[i * StageMapRowsPerColumn + j];
            // On a retry StageMap still holds the grid as play left it, and cells that neither
            // test picks keep that state.
            if (DeathState == DeathRestarting) {
                if (TileInfo(v).restored_on_retry) cell = v;
                if (Tile::BalloonItems.Holds(cell)) cell = v; // an item released during play
            } else {
                cell = v;
            }
            // Looks at the loaded cell, not at StageMap, so the result does not depend on what
            // play did to the grid.
            if (v == Tile::Goal) goal = true;
            if (++i == MapColumns) {
                i = 0;
                ++j;
            }
        }
    }
    // Must follow the copy, because it reads StageMap. A retry passes false and leaves placing the
    // player to other code.
    const StageScanResult scan = ScanStageGrid(StageMap, MapColumns, MapRows, DeathState == DeathAlive);
    if (scan.object_cells > MapMaxObjects) return StageFault::TooManyObjects;
    if (MapColumns <= 0 || scan.start_cells == 0) return StageFault::NoStart;
    if (!goal) return StageFault::NoGoal;
    return StageFault::None;
}

// The order matters: the map is installed before InstallBuiltInStage, which reads MapReadBuffer,
// MapColumns and MapRows. The steps after each failed check count on FatalError not returning.
void LoadBuiltInStage() {
    // Paths are resolved by the media layer against the game's base folder.
    if (CurrentStage < 1 || CurrentStage > 30) FatalError(StageFaultMessage(StageFault::CannotOpen), false);
    char map_path[64], text_path[64];
    std::snprintf(map_path, sizeof map_path, "Data\\マップデータ\\ステージ%02d.fmf", CurrentStage);
    std::snprintf(text_path, sizeof text_path, "Data\\マップデータ\\ステージ%02d.txt", CurrentStage);

    const int map_file = FileOpen(map_path);
    if (map_file == 0) FatalError(StageFaultMessage(StageFault::CannotOpen), false);
    // The cap loses nothing usable, since a header announcing more than 9000 cells is refused
    // anyway.
    const std::vector<uint8_t> map_bytes = ReadGameFile(map_file, MapFileLargestBytes);
    FileClose(map_file);
    MapFile map;
    StageFault fault = ParseMapFile(map_bytes.data(), map_bytes.size(), map);
    if (fault != StageFault::None) FatalError(StageFaultMessage(fault), false);
    InstallMapFile(map);

    // A missing text file is no error: the signs stay empty.
    StageTextFile texts;
    const int text_file = FileOpen(text_path);
    if (text_file != 0) {
        // No cap is needed on the result: ParseStageText stops after StageTextCount fields and
        // cuts long ones.
        const std::vector<uint8_t> text_bytes = ReadGameFile(text_file, SIZE_MAX);
        FileClose(text_file);
        ParseStageText(text_bytes.data(), text_bytes.size(), texts);
    }
    InstallStageText(texts);

    fault = InstallBuiltInStage(map.header.data_size);
    if (fault != StageFault::None) FatalError(StageFaultMessage(fault), StageFaultLeavesFullScreen(fault));
}

// Loading a built-in stage: the FMF map, the sign texts, the start and goal checks.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/core.h"
#include "core/tile_catalogue.h"
#include "media/media.h"
#include "stage/stage.h"

namespace {

int32_t ReadInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// Reads size bytes at an absolute offset; false when the file holds fewer.
bool ReadAt(int handle, long long offset, void* buffer, long long size) {
    if (size <= 0) return true;
    FileSeek(handle, offset);
    return FileRead(buffer, size, handle) == size;
}

std::vector<uint8_t> ReadWholeFile(int handle) {
    std::vector<uint8_t> bytes;
    FileSeek(handle, 0);
    uint8_t chunk[4096];
    for (;;) {
        const long long got = FileRead(chunk, sizeof chunk, handle);
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < static_cast<long long>(sizeof chunk)) break;
    }
    return bytes;
}

} // namespace

const char* StageFaultMessage(StageFault fault) {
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

StageFault CheckMapFileHeader(const MapFileHeader& header) {
    if (std::memcmp(header.magic, "FMF_", 4) != 0) return StageFault::BadMagic;
    // The grid arrays hold 200 columns of 45 rows; MapReadBuffer 9000 bytes.
    if (header.data_size > StageMapSize || header.rows > StageMapRowsPerColumn || header.columns > StageMapMaxColumns)
        return StageFault::Oversized;
    return StageFault::None;
}

StageFault ReadMapFileBytes(const uint8_t* bytes, size_t size, MapFileHeader& header) {
    header = MapFileHeader{};
    if (size < 4) return StageFault::BadMagic;
    std::memcpy(header.magic, bytes, 4);
    if (std::memcmp(header.magic, "FMF_", 4) != 0) return StageFault::BadMagic;
    if (size < static_cast<size_t>(MapFileHeaderBytes)) return StageFault::Truncated;
    header.data_size = ReadInt32(bytes + 4);
    header.columns = ReadInt32(bytes + 8);
    header.rows = ReadInt32(bytes + 12);
    const StageFault fault = CheckMapFileHeader(header);
    if (fault != StageFault::None) return fault;
    if (header.data_size > 0) {
        if (size - MapFileHeaderBytes < static_cast<size_t>(header.data_size)) return StageFault::Truncated;
        std::memcpy(MapReadBuffer, bytes + MapFileHeaderBytes, header.data_size);
    }
    MapColumns = header.columns;
    MapRows = header.rows;
    return StageFault::None;
}

void ReadStageTextBytes(const uint8_t* bytes, size_t size) {
    for (auto& text : StageTexts) text[0] = 0;
    const size_t units = size / 2;
    size_t u = 0;
    if (units > 0 && (bytes[0] | (bytes[1] << 8)) == 0xFEFF) u = 1;
    int field = 0;
    int length = 0;
    bool in_field = false;
    for (; u < units && field < StageTextCount; ++u) {
        const char16_t unit = static_cast<char16_t>(bytes[2 * u] | (bytes[2 * u + 1] << 8));
        const bool separator = unit == u' ' || unit == u'\r' || unit == u'\n';
        if (separator) {
            if (in_field) {
                StageTexts[field][length] = 0;
                ++field;
                in_field = false;
            }
            continue;
        }
        if (!in_field) {
            in_field = true;
            length = 0;
        }
        // A field longer than 255 units is cut; the rest of it is skipped.
        if (length < StageTextUnits - 1) StageTexts[field][length++] = unit;
    }
    if (in_field && field < StageTextCount) StageTexts[field][length] = 0;
}

StageFault InstallBuiltInStage(int data_size) {
    bool goal = false;
    // The walk wraps at MapColumns; without a positive width there is no grid
    // to copy into (and the start test below refuses the stage).
    if (MapColumns > 0) {
        int i = 0, j = 0;
        for (int n = 0; n < data_size; ++n) {
            const TileCode v = MapReadBuffer[n];
            TileCode& cell = StageMap[i * StageMapRowsPerColumn + j];
            if (DeathState == 2) {
                if (TileInfo(v).restored_on_retry) cell = v;
                if (Tile::BalloonItems.Holds(cell)) cell = v; // an item released during play
            } else {
                cell = v;
            }
            if (v == Tile::Goal) goal = true;
            if (++i == MapColumns) {
                i = 0;
                ++j;
            }
        }
    }
    const StageScanResult scan = ScanStageGrid(StageMap, MapColumns, MapRows, DeathState == 0);
    if (scan.object_cells > MapMaxObjects) return StageFault::TooManyObjects;
    if (MapColumns <= 0 || scan.start_cells == 0) return StageFault::NoStart;
    if (!goal) return StageFault::NoGoal;
    return StageFault::None;
}

void LoadBuiltInStage() {
    // Paths are resolved by the media layer against the game's base folder.
    if (CurrentStage < 1 || CurrentStage > 30) FatalError(StageFaultMessage(StageFault::CannotOpen), false);
    char map_path[64], text_path[64];
    std::snprintf(map_path, sizeof map_path, "Data\\マップデータ\\ステージ%02d.fmf", CurrentStage);
    std::snprintf(text_path, sizeof text_path, "Data\\マップデータ\\ステージ%02d.txt", CurrentStage);

    const int map = FileOpen(map_path);
    if (map == 0) FatalError(StageFaultMessage(StageFault::CannotOpen), false);
    MapFileHeader header;
    uint8_t field[4];
    bool whole = ReadAt(map, 0, header.magic, 4);
    if (!whole || std::memcmp(header.magic, "FMF_", 4) != 0) {
        FileClose(map);
        FatalError(StageFaultMessage(StageFault::BadMagic), false);
    }
    whole = ReadAt(map, 4, field, 4);
    header.data_size = ReadInt32(field);
    whole = whole && ReadAt(map, 8, field, 4);
    header.columns = ReadInt32(field);
    whole = whole && ReadAt(map, 12, field, 4);
    header.rows = ReadInt32(field);
    StageFault fault = whole ? CheckMapFileHeader(header) : StageFault::Truncated;
    if (fault == StageFault::None && !ReadAt(map, MapFileHeaderBytes, MapReadBuffer, header.data_size))
        fault = StageFault::Truncated;
    FileClose(map);
    if (fault != StageFault::None) FatalError(StageFaultMessage(fault), false);
    MapColumns = header.columns;
    MapRows = header.rows;

    // A missing text file is no error: the signs stay empty.
    for (auto& text : StageTexts) text[0] = 0;
    const int texts = FileOpen(text_path);
    if (texts != 0) {
        const std::vector<uint8_t> bytes = ReadWholeFile(texts);
        FileClose(texts);
        ReadStageTextBytes(bytes.data(), bytes.size());
    }

    fault = InstallBuiltInStage(header.data_size);
    if (fault != StageFault::None) FatalError(StageFaultMessage(fault), StageFaultLeavesFullScreen(fault));
}

// Custom stage sets: reading a set file and readying one of its stages.
#include <cstring>
#include <vector>

#include "core/core.h"
#include "core/tile_catalogue.h"
#include "media/media.h"
#include "stage/stage.h"

namespace {

uint32_t ReadUint32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace

StageFault ReadStageSetBytes(const uint8_t* bytes, size_t size) {
    if (size < 8 || std::memcmp(bytes, "PNKS", 4) != 0 || ReadUint32(bytes + 4) != StageSetFormatWord)
        return StageFault::BadMagic;
    // A short file is refused whole rather than read in part over the old set.
    if (size < static_cast<size_t>(StageSetFileBytes)) return StageFault::Truncated;
    for (int s = 0; s < SetStageCount; ++s)
        StageDifficulty[s] = static_cast<int32_t>(ReadUint32(bytes + StageSetDifficultyOffset + 4 * s));
    for (int s = 0; s < SetStageCount; ++s) {
        for (int n = 0; n < StageTextCount; ++n) {
            const uint8_t* text = bytes + StageSetTextOffset + 1024 * s + 64 * n;
            char16_t* units = SetTexts[s][n];
            for (int u = 0; u < 32; ++u) units[u] = static_cast<char16_t>(text[2 * u] | (text[2 * u + 1] << 8));
            // The second half always stays zero, so a text ends after 32 units.
            for (int u = 32; u < SetTextUnits; ++u) units[u] = 0;
        }
    }
    for (int s = 0; s < SetStageCount; ++s) {
        std::memcpy(SetLiveMaps[s], bytes + StageSetMapOffset + SetMapCells * s, SetMapCells);
        for (int k = 0; k < SetMapCells; ++k) {
            const int i = k % SetMapColumns, j = k / SetMapColumns;
            const TileCode v = SetLiveMaps[s][StageMapRowsPerColumn * i + j];
            // Doors and keys are dropped from a set's stages.
            SetPristineMaps[s][k] = TileInfo(v).dropped_from_sets ? Tile::Empty : v;
        }
    }
    return StageFault::None;
}

StageFault PrepareCustomStage() {
    if (StageCursor < 0 || StageCursor >= SetStageCount) return StageFault::CannotOpen;
    const int s = StageCursor;
    bool goal = false;
    for (int k = 0; k < SetMapCells; ++k) {
        const int i = k % SetMapColumns, j = k / SetMapColumns;
        const TileCode v = SetPristineMaps[s][k];
        TileCode& cell = SetLiveMaps[s][StageMapRowsPerColumn * i + j];
        if (DeathState == 2) {
            if (TileInfo(v).restored_on_retry) cell = v;
            if (Tile::BalloonItems.Holds(cell)) cell = v; // an item released during play
        } else {
            cell = v;
        }
        if (v == Tile::Goal) goal = true;
    }
    const StageScanResult scan = ScanStageGrid(SetLiveMaps[s], SetMapColumns, SetMapRows, DeathState == 0);
    if (scan.object_cells > MapMaxObjects) return StageFault::TooManyObjects;
    if (scan.start_cells == 0) return StageFault::NoStart;
    if (!goal) return StageFault::NoGoal;
    return StageFault::None;
}

int ReadCustomStageSetFile(const std::string& path) {
    // Set files are outside paths chosen by the player. A set is 111848 bytes;
    // nothing past that is read.
    std::vector<uint8_t> bytes;
    if (ReadOutsideFile(path, StageSetFileBytes, false, bytes) != FileReadStatus::Read) return -1;
    const StageFault fault = ReadStageSetBytes(bytes.data(), bytes.size());
    if (fault != StageFault::None) FatalError(StageFaultMessage(fault), false);
    return 0;
}

int CustomStageSetAccess(int mode) {
    if (mode == 1) {
        const StageFault fault = PrepareCustomStage();
        if (fault != StageFault::None) FatalError(StageFaultMessage(fault), StageFaultLeavesFullScreen(fault));
        return 0;
    }
    return 0;
}

// Custom stage sets: reading a set file and readying one of its stages.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/core.h"
#include "core/tile_catalogue.h"
#include "media/media.h"
#include "stage/stage.h"

void InstallSetStage(const StageSetFile& set, int s) {
    StageDifficulty[s] = set.difficulty[s];
    for (int n = 0; n < StageTextCount; ++n) {
        char16_t* units = SetTexts[s][n];
        std::copy_n(set.texts[s][n], StageSetTextUnits, units);
        // The second half always stays zero, so a text ends after 32 units.
        std::fill(units + StageSetTextUnits, units + SetTextUnits, char16_t{0});
    }
    std::memcpy(SetLiveMaps[s], set.maps[s], SetMapCells);
    for (int i = 0; i < SetMapColumns; ++i) {
        for (int j = 0; j < SetMapRows; ++j) {
            const TileCode v = SetLiveMaps[s][StageMapRowsPerColumn * i + j];
            // Doors and keys are dropped from a set's stages.
            SetPristineMaps[s][SetMapColumns * j + i] = TileInfo(v).dropped_from_sets ? Tile::Empty : v;
        }
    }
}

void InstallStageSet(const StageSetFile& set) {
    for (int s = 0; s < SetStageCount; ++s) InstallSetStage(set, s);
}

StageFault ReadStageSetBytes(const uint8_t* bytes, size_t size) {
    // Large for the stack: the set read lives on the heap.
    const auto set = std::make_unique<StageSetFile>();
    const StageFault fault = ParseStageSet(bytes, size, *set);
    if (fault == StageFault::None) InstallStageSet(*set);
    return fault;
}

StageFault PrepareCustomStage() {
    if (StageCursor < 0 || StageCursor >= SetStageCount) return StageFault::CannotOpen;
    const int s = StageCursor;
    const TileCode* pristine = SetPristineMaps[s]; // row by row
    TileCode* live = SetLiveMaps[s];               // column by column
    if (DeathState == DeathRestarting) {
        for (int j = 0; j < SetMapRows; ++j) {
            for (int i = 0; i < SetMapColumns; ++i) {
                const TileCode v = pristine[SetMapColumns * j + i];
                TileCode& cell = live[StageMapRowsPerColumn * i + j];
                if (TileInfo(v).restored_on_retry) cell = v;
                if (Tile::BalloonItems.Holds(cell)) cell = v; // an item released during play
            }
        }
    } else {
        for (int j = 0; j < SetMapRows; ++j)
            for (int i = 0; i < SetMapColumns; ++i)
                live[StageMapRowsPerColumn * i + j] = pristine[SetMapColumns * j + i];
    }
    const bool goal = std::memchr(pristine, Tile::Goal, SetMapCells) != nullptr;
    const StageScanResult scan = ScanStageGrid(SetLiveMaps[s], SetMapColumns, SetMapRows, DeathState == DeathAlive);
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

int CustomStageSetAccess(StageSetAccess mode) {
    if (mode == StageSetAccess::ReadyStage) {
        const StageFault fault = PrepareCustomStage();
        if (fault != StageFault::None) FatalError(StageFaultMessage(fault), StageFaultLeavesFullScreen(fault));
        return 0;
    }
    return 0;
}

// Fuzzes the stage-set reader, and the installing and readying of a stage of
// the set read, as a start and as a retry.
#include "fuzz/fuzz_common.h"

#include <cstring>

#include "stage/stage.h"

namespace {

// Too large for the stack; read anew by every input.
StageSetFile Set;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StageFault fault = ParseStageSet(data, size, Set);
    if (fault != StageFault::None) {
        FUZZ_CHECK(size < static_cast<size_t>(StageSetFileBytes) || fault == StageFault::BadMagic);
        return 0;
    }
    FUZZ_CHECK(size >= static_cast<size_t>(StageSetFileBytes));

    // One stage per input, chosen by its size, installed as opening the set
    // installs every stage, then readied as a start and, if it starts, as a
    // retry (the game never retries a stage that could not start).
    const int s = static_cast<int>(size % SetStageCount);
    InstallSetStage(Set, s);
    for (int code = 0; code < 256; ++code)
        if (TileInfo(static_cast<TileCode>(code)).dropped_from_sets)
            FUZZ_CHECK(std::memchr(SetPristineMaps[s], code, SetMapCells) == nullptr);
    StageCursor = s;
    DeathState = DeathAlive;
    const StageFault start = PrepareCustomStage();
    if (start == StageFault::None) {
        DeathState = DeathRestarting;
        // A retry finds what the start found: the goal test reads the pristine grid.
        FUZZ_CHECK(PrepareCustomStage() == StageFault::None);
    }
    FUZZ_CHECK(TrapTable.count >= 0 && TrapTable.count <= TrapCapacity);
    DeathState = DeathAlive;
    return 0;
}

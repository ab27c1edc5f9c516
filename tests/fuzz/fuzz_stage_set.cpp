// Fuzzes the stage-set reader and the readying of every stage of a set, as a
// start and as a retry, from memory and through the file the player chooses.
#include "fuzz/fuzz_common.h"

#include "stage/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::BaseDir() + "/set.pnksd";

    if (ReadStageSetBytes(data, size) == StageFault::None) {
        for (int s = 0; s < SetStageCount; ++s)
            for (int k = 0; k < SetMapCells; ++k) FUZZ_CHECK(SetPristineMaps[s][k] < 90 || SetPristineMaps[s][k] > 95);
        for (int s = 0; s < SetStageCount; ++s) {
            StageCursor = s;
            DeathState = 0;
            const StageFault start = PrepareCustomStage();
            DeathState = 2;
            const StageFault retry = PrepareCustomStage();
            // A retry finds what the start found: the goal test reads the pristine grid.
            if (start == StageFault::None) FUZZ_CHECK(retry == StageFault::None);
            FUZZ_CHECK(TrapTable.count >= 0 && TrapTable.count <= TrapCapacity);
        }
    }

    fuzz::WriteBytes(path, data, size);
    try {
        FUZZ_CHECK(ReadCustomStageSetFile(path) == 0);
        StageCursor = size % SetStageCount;
        DeathState = 0;
        CustomStageSetAccess(1);
        DeathState = 2;
        CustomStageSetAccess(1);
    } catch (const fuzz::Refused&) {}
    DeathState = 0;
    return 0;
}

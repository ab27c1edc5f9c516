// Fuzzes the readers of a built-in stage, an FMF map and its UTF-16 sign-text
// file, and the installing of what they read as a stage start and as a retry.
// Input: two bytes giving the map's length (little-endian), the map, then the text file.
#include "fuzz/fuzz_common.h"

#include "stage/stage.h"

namespace {

void CheckInstalledStage() {
    FUZZ_CHECK(MapColumns >= 1 && MapColumns <= StageMapMaxColumns);
    FUZZ_CHECK(MapRows <= StageMapRowsPerColumn);
    FUZZ_CHECK(TrapTable.count >= 0 && TrapTable.count <= TrapCapacity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t map_size = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    if (map_size > size) map_size = size;
    const uint8_t* text = data + map_size;
    const size_t text_size = size - map_size;

    StageTextFile texts;
    ParseStageText(text, text_size, texts);
    for (const auto& field : texts.fields) {
        bool ended = false;
        for (char16_t unit : field) ended = ended || unit == 0;
        FUZZ_CHECK(ended);
    }

    MapFile map;
    const StageFault fault = ParseMapFile(data, map_size, map);
    if (fault != StageFault::None) {
        FUZZ_CHECK(map.cells.empty());
        return 0;
    }
    FUZZ_CHECK(CheckMapFileHeader(map.header) == StageFault::None);
    FUZZ_CHECK(map.cells.size() == static_cast<size_t>(map.header.data_size > 0 ? map.header.data_size : 0));
    FUZZ_CHECK(map_size >= MapFileHeaderBytes + map.cells.size() || map.cells.empty());

    // Installed as the loader installs it, a start and then a retry. (A retry
    // may judge differently: a map whose cells wrap past a column's 45 rows
    // overwrites cells on a start that a retry leaves alone.)
    InstallMapFile(map);
    InstallStageText(texts);
    DeathState = DeathAlive;
    if (InstallBuiltInStage(map.header.data_size) == StageFault::None) CheckInstalledStage();
    DeathState = DeathRestarting;
    if (InstallBuiltInStage(map.header.data_size) == StageFault::None) CheckInstalledStage();
    DeathState = DeathAlive;
    return 0;
}

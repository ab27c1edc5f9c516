// Fuzzes the built-in stage loader: an FMF map and its UTF-16 sign-text file,
// loaded as a stage start and then as a retry, through the game's files.
// Input: two bytes giving the map's length (little-endian), the map, then the text file.
#include "fuzz/fuzz_common.h"

#include <cstring>

#include "stage/stage.h"

namespace {

void CheckLoadedStage() {
    FUZZ_CHECK(MapColumns >= 1 && MapColumns <= StageMapMaxColumns);
    FUZZ_CHECK(MapRows <= StageMapRowsPerColumn);
    FUZZ_CHECK(TrapTable.count >= 0 && TrapTable.count <= TrapCapacity);
    for (const auto& text : StageTexts) {
        bool ended = false;
        for (char16_t unit : text) ended = ended || unit == 0;
        FUZZ_CHECK(ended);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& base = fuzz::BaseDir();
    if (size < 2) return 0;
    size_t map_size = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    if (map_size > size) map_size = size;
    const uint8_t* text = data + map_size;
    const size_t text_size = size - map_size;

    // The pieces the stage tool shares, straight from memory.
    MapFileHeader header;
    if (ReadMapFileBytes(data, map_size, header) == StageFault::None) {
        ReadStageTextBytes(text, text_size);
        DeathState = 0;
        if (InstallBuiltInStage(header.data_size) == StageFault::None) CheckLoadedStage();
    }

    // The game's own load from files, start then retry.
    fuzz::WriteBytes(base + "/Data/マップデータ/ステージ01.fmf", data, map_size);
    fuzz::WriteBytes(base + "/Data/マップデータ/ステージ01.txt", text, text_size);
    CurrentStage = 1;
    try {
        DeathState = 0;
        LoadBuiltInStage();
        CheckLoadedStage();
        DeathState = 2;
        LoadBuiltInStage();
        CheckLoadedStage();
    } catch (const fuzz::Refused&) {}
    DeathState = 0;
    return 0;
}

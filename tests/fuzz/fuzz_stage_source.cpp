// Fuzzes the stage tool's text form: a source is refused with a message or read;
// what is read writes out and reads back the same, and a built-in stage built
// from it reads back through the game's loader cell for cell.
#include "fuzz/fuzz_common.h"

#include "stage_files.h"
#include "stage_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    StageSource stage;
    std::string error;
    if (!ParseStageSource(text, "fuzz.stage", stage, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(stage.columns >= 0 && stage.rows >= 0);
    FUZZ_CHECK(stage.cells.size() == static_cast<size_t>(stage.columns) * static_cast<size_t>(stage.rows));

    const std::string written = WriteStageSource(stage);
    StageSource again;
    FUZZ_CHECK(ParseStageSource(written, "again.stage", again, error));
    FUZZ_CHECK(again.columns == stage.columns && again.rows == stage.rows && again.cells == stage.cells);
    FUZZ_CHECK(again.signs == stage.signs);

    if (CheckBuiltInSource(stage, "fuzz.stage", error)) {
        const std::vector<uint8_t> map = BuildFmfBytes(stage);
        const std::vector<uint8_t> texts = BuildStageTextBytes(stage);
        StageSource back;
        FUZZ_CHECK(ReadBuiltInStage(map, texts, back, error));
        FUZZ_CHECK(back.columns == stage.columns && back.rows == stage.rows && back.cells == stage.cells);
    }
    return 0;
}

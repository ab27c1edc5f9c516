// A stage set written from its stages, and read back into them.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "stage/stage.h"
#include "stage/stage_writers.h"

// The set must hold SetStageCount stages and difficulties, and each stage must answer At for the
// full 60 x 45 grid. Every piece is written at its computed offset, so the order of the writes
// does not matter.
std::vector<uint8_t> BuildSetBytes(const SetSource& set) {
    // The zero fill ends shorter texts: units that are not written below stay zero, and
    // ReadSetFile stops at the first of them.
    std::vector<uint8_t> bytes(StageSetFileBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    std::copy(StageSetMagic, StageSetMagic + 4, bytes.begin());
    put32(StageSetFormatWordAt, StageSetFormatWord);
    for (int s = 0; s < SetStageCount; ++s) {
        put32(StageSetDifficultyAt(s), static_cast<uint32_t>(set.difficulties[s]));
        const StageSource& stage = set.stages[s];
        for (int n = 0; n < StageTextCount; ++n) {
            std::u16string units;
            Utf8ToUtf16(stage.signs[n], units);
            const size_t at = StageSetTextAt(s, n);
            // A longer text is cut silently at SetTextMaxUnits, which keeps the writes out of the
            // next text's slot.
            for (size_t u = 0; u < units.size() && u < static_cast<size_t>(SetTextMaxUnits); ++u) {
                bytes[at + 2 * u] = static_cast<uint8_t>(units[u] & 0xFF);
                bytes[at + 2 * u + 1] = static_cast<uint8_t>(units[u] >> 8);
            }
        }
        // The file stores columns one after another: column 2, row 3 of stage 0 lands at 30848 + 2
        // * 45 + 3 = 30941.
        for (int i = 0; i < SetMapColumns; ++i)
            for (int j = 0; j < SetMapRows; ++j) bytes[StageSetCellAt(s, i, j)] = stage.At(i, j);
    }
    return bytes;
}

// The parse comes first, so a refused file leaves out unchanged. Stages, difficulties and names
// are then appended together and share one index.
bool ReadSetFile(const std::vector<uint8_t>& bytes, SetSource& out, std::string& error) {
    // On the heap because a parsed set takes over 100 KB.
    const auto file = std::make_unique<StageSetFile>();
    const StageFault fault = ParseStageSet(bytes.data(), bytes.size(), *file);
    if (fault != StageFault::None) {
        error = StageFaultDescription(fault);
        return false;
    }
    out = SetSource{};
    for (int s = 0; s < SetStageCount; ++s) {
        StageSource stage;
        stage.columns = SetMapColumns;
        stage.rows = SetMapRows;
        // Sized before the loop below, which turns the columns into rows by index: column 2, row 3
        // moves from 2 * 45 + 3 = 93 to 3 * 60 + 2 = 182.
        stage.cells.resize(SetMapCells);
        // The grid as stored in the file (doors and keys included).
        for (int i = 0; i < SetMapColumns; ++i)
            for (int j = 0; j < SetMapRows; ++j)
                stage.cells[static_cast<size_t>(j) * SetMapColumns + i] = file->maps[s][StageMapRowsPerColumn * i + j];
        for (int n = 0; n < StageTextCount; ++n) {
            std::u16string units;
            // A text that fills all 32 units has no zero after it, so the count has to end the
            // loop as well.
            for (int u = 0; u < StageSetTextUnits && file->texts[s][n][u] != 0; ++u) units += file->texts[s][n][u];
            stage.signs[n] = Utf16ToUtf8(units);
        }
        out.stages.push_back(stage);
        out.difficulties.push_back(file->difficulty[s]);
        char name[32];
        // File names count from 1: index 0 becomes stage01.stage.
        std::snprintf(name, sizeof name, "stage%02d.stage", s + 1);
        out.names.push_back(name);
    }
    return true;
}

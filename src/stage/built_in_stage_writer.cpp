// A built-in stage's map and sign texts written from a stage source, and read back.
#include "stage/stage_writers.h"

#include "stage/stage.h"

namespace {

// Low byte first, the order the file reader puts back together. Shifting the unsigned copy keeps
// negative values well defined; 300 goes out as 2C 01 00 00.
void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// ParseStageText splits only at the ASCII space, CR and LF, so this unit survives as a field of
// its own.
const char16_t FullWidthSpace = 0x3000;

} // namespace

// The header is made by append order alone: 4 magic bytes, three int32 and 4 format bytes put the
// cells at offset 20. The cells must already be row by row and number columns * rows; a 20 x 15
// grid announces 300 and gives 320 bytes. No limit is tested here; CheckBuiltInSource does that.
std::vector<uint8_t> BuildFmfBytes(const StageSource& stage) {
    std::vector<uint8_t> bytes(MapFileMagic, MapFileMagic + 4);
    PutInt32(bytes, stage.columns * stage.rows); // at MapFileDataSizeAt, then columns and rows
    PutInt32(bytes, stage.columns);
    PutInt32(bytes, stage.rows);
    bytes.insert(bytes.end(), {32, 32, 1, 8}); // the format bytes
    static_assert(MapFileHeaderBytes == 20 && MapFileFormatAt == 16);
    bytes.insert(bytes.end(), stage.cells.begin(), stage.cells.end());
    return bytes;
}

std::vector<uint8_t> BuildStageTextBytes(const StageSource& stage) {
    // Signs after the last used one are not written. With no sign at all this stays -1 and the
    // file is just its byte-order mark.
    int last = -1;
    for (int k = 0; k < StageTextCount; ++k)
        if (!stage.signs[k].empty()) last = k;
    std::u16string text = {0xFEFF};
    for (int k = 0; k <= last; ++k) {
        std::u16string units;
        Utf8ToUtf16(stage.signs[k], units);
        // The parser takes a run of separators as one, so a blank line would vanish and later
        // signs would move up: with "A", "", "B", the B would come back as sign 1 instead of 2.
        if (units.empty()) units.push_back(FullWidthSpace);
        text += units;
        text += u"\r\n";
    }
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

bool CheckBuiltInSource(const StageSource& stage, const std::string& name, std::string& error) {
    if (stage.columns > FmfMaxColumns || stage.rows > FmfMaxRows) {
        error = name + ": the grid is " + std::to_string(stage.columns) + "x" + std::to_string(stage.rows) +
                "; a built-in stage has at most " + std::to_string(FmfMaxColumns) + " columns and " +
                std::to_string(FmfMaxRows) + " rows";
        return false;
    }
    for (int k = 0; k < StageTextCount; ++k) {
        std::u16string units;
        Utf8ToUtf16(stage.signs[k], units);
        // The limit counts UTF-16 units, so a character outside the basic plane counts as two.
        if (static_cast<int>(units.size()) > FmfTextUnits) {
            error = name + ":" + std::to_string(stage.sign_lines[k]) + ": the sign line is " +
                    std::to_string(units.size()) + " UTF-16 units long, at most " + std::to_string(FmfTextUnits);
            return false;
        }
    }
    return true;
}

// A refused map leaves out untouched. The texts cannot fail: an empty buffer simply gives empty
// signs.
bool ReadBuiltInStage(const std::vector<uint8_t>& map, const std::vector<uint8_t>& texts, StageSource& out,
                      std::string& error) {
    MapFile file;
    const StageFault fault = ParseMapFile(map.data(), map.size(), file);
    if (fault != StageFault::None) {
        error = StageFaultDescription(fault);
        return false;
    }
    const MapFileHeader& header = file.header;
    // ParseMapFile tests upper limits only, so zero or negative sizes and a mismatched data size
    // get this far. Equality guarantees that cells holds exactly columns * rows entries, and those
    // limits keep the product from overflowing.
    if (header.columns <= 0 || header.rows <= 0 || header.data_size != header.columns * header.rows) {
        error = "the map is not one layer of width x height cells";
        return false;
    }
    out = StageSource{};
    out.columns = header.columns;
    out.rows = header.rows;
    out.cells = file.cells;
    StageTextFile fields;
    ParseStageText(texts.data(), texts.size(), fields);
    for (int k = 0; k < StageTextCount; ++k) {
        std::u16string units(fields.fields[k]);
        // A lone full-width space stands for an empty line before a used one.
        if (units == std::u16string{FullWidthSpace}) units.clear();
        out.signs[k] = Utf16ToUtf8(units);
    }
    return true;
}

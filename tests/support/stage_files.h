// Stage files written byte by byte for the tests, good and broken: FMF maps,
// UTF-16 sign texts and stage sets.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "core/tile_catalogue.h"
#include "stage/file_formats.h"

namespace stagefile {

// Little-endian 32 bits; wider values keep their low 32 bits.
inline void PutInt32(std::string& s, int64_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) s += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// An FMF map: magic, data size, width, height, the four format bytes, then the
// cells row by row. Any field may disagree with the cells to make a broken file.
inline std::string Fmf(int64_t data_size, int64_t columns, int64_t rows, const std::string& cells,
                       const std::string& magic = std::string(MapFileMagic, 4)) {
    std::string s = magic;
    PutInt32(s, data_size);
    PutInt32(s, columns);
    PutInt32(s, rows);
    s += std::string("\x20\x20\x01\x08", 4);
    return s + cells;
}

// UTF-16LE bytes of a text, optionally after a byte-order mark.
inline std::string Utf16Le(const std::u16string& text, bool bom = true) {
    std::string s = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t u : text) {
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    }
    return s;
}

// A whole stage-set file, all zero after its magic and format word; the
// pieces lie where stage/file_formats.h places them.
struct StageSetBytes {
    std::string bytes;
    StageSetBytes() : bytes(StageSetFileBytes, '\0') {
        bytes.replace(0, 4, StageSetMagic, 4);
        std::string word;
        PutInt32(word, StageSetFormatWord);
        bytes.replace(StageSetFormatWordAt, 4, word);
    }
    // The byte of cell (i, j) of a stage, as a tile code.
    uint8_t& Cell(int stage, int i, int j) { return reinterpret_cast<uint8_t&>(bytes[StageSetCellAt(stage, i, j)]); }
    void Text(int stage, int line, const std::u16string& text) {
        const std::string units = Utf16Le(text, false);
        bytes.replace(StageSetTextAt(stage, line), units.size(), units);
    }
    void Difficulty(int stage, int32_t v) {
        std::string d;
        PutInt32(d, v);
        bytes.replace(StageSetDifficultyAt(stage), StageSetDifficultyBytes, d);
    }
};

} // namespace stagefile

// Small stage files for the stage tests: grids, FMF maps, text files, sets.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/game_state.h"
#include "media/media.h"
#include "stage/file_formats.h"
#include "support/e2e.h"

namespace stagetest {

// A grid addressed by (column, row), written out row by row as the map file stores it.
struct Grid {
    int columns, rows;
    std::vector<uint8_t> cells;
    Grid(int c, int r) : columns(c), rows(r), cells(static_cast<size_t>(c) * r, 0) {}
    Grid& Set(int i, int j, uint8_t v) {
        cells[static_cast<size_t>(j) * columns + i] = v;
        return *this;
    }
};

// A usable stage: start at (1, 1), goal at (2, 1).
inline Grid Usable(int columns = 20, int rows = 15) { return Grid(columns, rows).Set(1, 1, 1).Set(2, 1, 2); }

inline void PutInt32(std::string& s, int32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}

// An FMF map; header fields may be overridden to make broken files.
constexpr int32_t AsGrid = INT32_MIN; // a header field taken from the grid
inline std::string Fmf(const Grid& g, int32_t data_size = AsGrid, int32_t columns = AsGrid, int32_t rows = AsGrid,
                       const std::string& magic = "FMF_") {
    std::string s = magic;
    PutInt32(s, data_size != AsGrid ? data_size : g.columns * g.rows);
    PutInt32(s, columns != AsGrid ? columns : g.columns);
    PutInt32(s, rows != AsGrid ? rows : g.rows);
    s += std::string("\x20\x20\x01\x08", 4);
    s.append(g.cells.begin(), g.cells.end());
    return s;
}

// UTF-16LE bytes of a text (ASCII and BMP only), optionally with a byte-order mark.
inline std::string Utf16(const std::u16string& text, bool bom = true) {
    std::string s;
    if (bom) s += "\xFF\xFE";
    for (char16_t u : text) {
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    }
    return s;
}

// A whole set file: every stage usable (start (1, 1), goal (2, 1)) unless changed.
struct SetFile {
    std::string bytes;
    SetFile() : bytes(StageSetFileBytes, '\0') {
        bytes.replace(0, 4, StageSetMagic, 4);
        bytes[StageSetFormatWordAt] = 0x44;
        bytes[StageSetFormatWordAt + 2] = 0x01;
        for (int s = 0; s < 30; ++s) {
            Cell(s, 1, 1) = 1;
            Cell(s, 2, 1) = 2;
        }
    }
    char& Cell(int stage, int i, int j) { return bytes[StageSetCellAt(stage, i, j)]; }
    void Text(int stage, int n, const std::u16string& text) {
        for (size_t u = 0; u < text.size(); ++u) {
            bytes[StageSetTextAt(stage, n) + 2 * u] = static_cast<char>(text[u] & 0xFF);
            bytes[StageSetTextAt(stage, n) + 2 * u + 1] = static_cast<char>(text[u] >> 8);
        }
    }
    void Difficulty(int stage, int32_t v) {
        std::string d;
        PutInt32(d, v);
        bytes.replace(StageSetDifficultyAt(stage), 4, d);
    }
};

// The base folder of the game inside this test process (one per process: the
// media layer settles its base folder once).
inline const std::string& InProcessBase() {
    static const std::string base = [] {
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("porunka-stage-test-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir + "/Data/マップデータ");
        MediaConfig config;
        config.headless = true;
        config.base_dir = dir;
        ConfigureMedia(config);
        return dir;
    }();
    return base;
}

inline std::string MapPath(int stage, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "/Data/マップデータ/ステージ%02d.%s", stage, extension);
    return InProcessBase() + name;
}

// Writes built-in stage n's map and text file (no text file when texts is empty).
inline void WriteStage(int n, const std::string& map, const std::string& texts = "") {
    e2e::WriteFile(MapPath(n, "fmf"), map);
    std::filesystem::remove(MapPath(n, "txt"));
    if (!texts.empty()) e2e::WriteFile(MapPath(n, "txt"), texts);
}

inline std::u16string Texts(int n) { return std::u16string(StageTexts[n]); }

} // namespace stagetest

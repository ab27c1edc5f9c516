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
#include "support/stage_files.h"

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
inline Grid Usable(int columns = 20, int rows = 15) {
    return Grid(columns, rows).Set(1, 1, Tile::Start).Set(2, 1, Tile::Goal);
}

// An FMF map; header fields may be overridden to make broken files.
constexpr int32_t AsGrid = INT32_MIN; // a header field taken from the grid
inline std::string Fmf(const Grid& g, int32_t data_size = AsGrid, int32_t columns = AsGrid, int32_t rows = AsGrid,
                       const std::string& magic = "FMF_") {
    return stagefile::Fmf(data_size != AsGrid ? data_size : g.columns * g.rows, columns != AsGrid ? columns : g.columns,
                          rows != AsGrid ? rows : g.rows, std::string(g.cells.begin(), g.cells.end()), magic);
}

// UTF-16LE bytes of a text (ASCII and BMP only), optionally with a byte-order mark.
inline std::string Utf16(const std::u16string& text, bool bom = true) { return stagefile::Utf16Le(text, bom); }

// A whole set file: every stage usable (start (1, 1), goal (2, 1)) unless changed.
struct SetFile : stagefile::StageSetBytes {
    SetFile() {
        for (int s = 0; s < SetStageCount; ++s) {
            Cell(s, 1, 1) = Tile::Start;
            Cell(s, 2, 1) = Tile::Goal;
        }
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

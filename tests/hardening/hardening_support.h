// Small hostile files for the hardening tests, and running the game as an
// ordinary user so that file permissions mean something even under root.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/file_formats.h"
#include "support/e2e.h"
#include "support/stage_files.h"

namespace hard {

using stagefile::PutInt32;

// A one-room stage, 20 x 15 cells row by row: walls round it, the start at
// (2, 13), the goal at (5, 13), floor on row 14.
inline std::string OneRoomCells() {
    std::string cells(20 * 15, '\0');
    for (int i = 0; i < 20; ++i) cells[14 * 20 + i] = Tile::Block, cells[i] = Tile::Block;
    for (int j = 0; j < 15; ++j) cells[j * 20] = Tile::Block, cells[j * 20 + 19] = Tile::Block;
    cells[13 * 20 + 2] = Tile::Start;
    cells[13 * 20 + 5] = Tile::Goal;
    return cells;
}

// An FMF map: magic, data size, width, height, the four format bytes, data.
using stagefile::Fmf;
inline std::string GoodFmf() { return Fmf(300, 20, 15, OneRoomCells()); }

// UTF-16LE bytes of an ASCII text, with a byte-order mark.
inline std::string Utf16(const std::string& ascii, bool bom = true) {
    std::u16string units;
    for (unsigned char c : ascii) units += static_cast<char16_t>(c);
    return stagefile::Utf16Le(units, bom);
}

// Stage-set files, laid out as stage/file_formats.h names it.
constexpr size_t SetBytes = StageSetFileBytes;
inline size_t SetCell(int s, int i, int j) { return StageSetCellAt(s, i, j); }
inline std::string SetHeader() { return stagefile::StageSetBytes().bytes.substr(0, 8); }
// Every stage: floor on row 14, the start at (2, 13), the goal at (8, 13).
inline std::string GoodSet() {
    stagefile::StageSetBytes set;
    for (int st = 0; st < SetStageCount; ++st) {
        for (int i = 0; i < SetMapColumns; ++i) set.Cell(st, i, 14) = Tile::Block;
        set.Cell(st, 2, 13) = Tile::Start;
        set.Cell(st, 8, 13) = Tile::Goal;
    }
    return set.bytes;
}

// A valid save.dat: all stages open, options 1 1 0 1.
inline std::string GoodSave() {
    std::string s = "SAVEQRV0";
    s += std::string("\x01\x01", 2);
    s += std::string(30, '\x01');
    s += std::string("\xFF\xFF", 2);
    s += std::string("\x01\x01\x00\x01", 4);
    return s;
}

inline bool RunningAsRoot() { return geteuid() == 0; }

// Lets every user read (and where asked, write) the tree of a temporary folder,
// so that the game can run as another user on it.
inline void OpenTreeToAll(const std::string& root) {
    namespace fs = std::filesystem;
    chmod(root.c_str(), 0777);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
}

// Runs the game, as the unprivileged user "nobody" when the tests run as root
// (root ignores file permissions).
inline e2e::RunResult RunGameUnprivileged(const std::vector<std::string>& args, int timeout_seconds = 120) {
    if (!RunningAsRoot()) return e2e::RunGame(args, timeout_seconds);
    std::vector<std::string> full = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                     e2e::GameBinDir() + "/porunka"};
    full.insert(full.end(), args.begin(), args.end());
    return e2e::Run("/usr/bin/setpriv", full, timeout_seconds);
}

} // namespace hard

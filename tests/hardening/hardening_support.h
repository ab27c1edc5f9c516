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

namespace hard {

inline void PutInt32(std::string& s, int64_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) s += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// A one-room stage, 20 x 15 cells row by row: walls round it, the start at
// (2, 13), the goal at (5, 13), floor on row 14.
inline std::string OneRoomCells() {
    std::string cells(20 * 15, '\0');
    for (int i = 0; i < 20; ++i) cells[14 * 20 + i] = 3, cells[i] = 3;
    for (int j = 0; j < 15; ++j) cells[j * 20] = 3, cells[j * 20 + 19] = 3;
    cells[13 * 20 + 2] = 1;
    cells[13 * 20 + 5] = 2;
    return cells;
}

// An FMF map: magic, data size, width, height, the four format bytes, data.
inline std::string Fmf(int64_t data_size, int64_t columns, int64_t rows, const std::string& data,
                       const std::string& magic = "FMF_") {
    std::string s = magic;
    PutInt32(s, data_size);
    PutInt32(s, columns);
    PutInt32(s, rows);
    s += std::string("\x20\x20\x01\x08", 4);
    return s + data;
}
inline std::string GoodFmf() { return Fmf(300, 20, 15, OneRoomCells()); }

// UTF-16LE bytes of an ASCII text, with a byte-order mark.
inline std::string Utf16(const std::string& ascii, bool bom = true) {
    std::string s = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : ascii) s += c, s += '\0';
    return s;
}

// Stage-set files, laid out as stage/file_formats.h names it.
constexpr size_t SetBytes = StageSetFileBytes;
inline size_t SetCell(int s, int i, int j) { return StageSetCellAt(s, i, j); }
inline std::string SetHeader() {
    std::string s(StageSetMagic, 4);
    PutInt32(s, StageSetFormatWord);
    return s;
}
// Every stage: floor on row 14, the start at (2, 13), the goal at (8, 13).
inline std::string GoodSet() {
    std::string s = SetHeader();
    s.resize(SetBytes, '\0');
    for (int st = 0; st < 30; ++st) {
        for (int i = 0; i < 60; ++i) s[SetCell(st, i, 14)] = 3;
        s[SetCell(st, 2, 13)] = 1;
        s[SetCell(st, 8, 13)] = 2;
    }
    return s;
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

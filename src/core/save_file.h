// save.dat: its layout, and its reader (bytes in, what they hold out).
#pragma once

#include <cstddef>
#include <cstdint>

// "SAVEQRV0", a little-endian version, the 32 stage-open flags, the 4 options.
inline constexpr char SaveFileTag[8] = {'S', 'A', 'V', 'E', 'Q', 'R', 'V', '0'};
constexpr size_t SaveFileVersionAt = 8;
constexpr size_t SaveFileStagesAt = 10;
constexpr size_t SaveFileStageBytes = 32;
constexpr size_t SaveFileOptionsAt = 42;
constexpr size_t SaveFileOptionBytes = 4;
constexpr size_t SaveFileSize = 46;
constexpr uint16_t SaveVersionOld = 0x0100;
constexpr uint16_t SaveVersionCurrent = 0x0101;

// What a save file holds, as far as it goes.
struct SaveFileContents {
    size_t stage_bytes = 0; // the flags the file reaches, 0..32
    uint8_t stages[SaveFileStageBytes] = {};
    size_t option_bytes = 0; // the options it reaches, 0..4 (none unless all flags are there)
    uint8_t options[SaveFileOptionBytes] = {};
};

// False when the bytes are no save file: not "SAVEQRV0", or no known version.
bool ParseSaveFile(const uint8_t* bytes, size_t size, SaveFileContents& out);

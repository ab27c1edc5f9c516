// save.dat: the opened stages and the four options, 46 bytes.
//
// Writes never touch save.dat in place: the new content goes to a temporary
// file in the same folder, is flushed to the disk and then renamed over
// save.dat, so a crash or a full disk during a write leaves the old file whole.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"

namespace {

constexpr const char* SaveFilePath = "save.dat";
constexpr const char* SaveFailedMessage = "セーブデータの読み書きに失敗しました。";
constexpr uint16_t SaveVersionOld = 0x0100;
constexpr uint16_t SaveVersionCurrent = 0x0101;
constexpr int SaveFileSize = 46;

void ComposeSaveFile(uint8_t out[SaveFileSize]) {
    std::memcpy(out, "SAVE", 4);
    std::memcpy(out + 4, "QRV0", 4);
    out[8] = SaveVersionCurrent & 0xFF;
    out[9] = SaveVersionCurrent >> 8;
    std::memcpy(out + 10, StageOpenFlags, 32);
    std::memcpy(out + 42, Options, 4);
}

void ComposeNewSaveFile(uint8_t out[SaveFileSize]) {
    SaveState fresh;
    fresh.StageOpenFlags[0] = 1;
    fresh.StageOpenFlags[30] = 0xFF;
    fresh.StageOpenFlags[31] = 0xFF;
    fresh.Options[OptionMusic] = 1;
    fresh.Options[OptionSoundEffects] = 1;
    fresh.Options[OptionFrameRate] = 0;
    fresh.Options[OptionBlood] = 1;
    const SaveState kept = Save;
    Save = fresh;
    ComposeSaveFile(out);
    Save = kept;
}

// Replaces save.dat with the given bytes through a temporary file.
bool ReplaceSaveFile(const uint8_t bytes[SaveFileSize]) {
    return ReplaceOutsideFile(ResolveGamePath(SaveFilePath), bytes, SaveFileSize);
}

[[noreturn]] void FailSaveRead() { FatalError(SaveFailedMessage, false); }

void ReadSaveFile() {
    const std::string path = ResolveGamePath(SaveFilePath);
    std::vector<uint8_t> bytes;
    // The file must be writable too. Only a missing file is made anew. One
    // that exists but cannot be opened (no permission, read-only) keeps the
    // player's progress: it is refused instead of a fresh file taking its place.
    FileReadStatus status = ReadOutsideFile(path, SaveFileSize, true, bytes);
    if (status == FileReadStatus::Missing) {
        uint8_t fresh[SaveFileSize];
        ComposeNewSaveFile(fresh);
        ReplaceSaveFile(fresh); // a failure shows below, when the file cannot be read
        status = ReadOutsideFile(path, SaveFileSize, true, bytes);
    }
    if (status != FileReadStatus::Read) FailSaveRead();
    const uint8_t* at = bytes.data();
    const size_t size = bytes.size();

    if (size < 8 || std::memcmp(at, "SAVE", 4) != 0 || std::memcmp(at + 4, "QRV0", 4) != 0) FailSaveRead();

    if (size < 10) FailSaveRead();
    const uint16_t version = static_cast<uint16_t>(at[8] | (at[9] << 8));
    if (static_cast<uint16_t>(version - SaveVersionOld) > 1) FailSaveRead();

    // A file that ends early leaves the fields it does not reach as they were.
    const size_t stage_bytes = std::min<size_t>(32, size - 10);
    std::memcpy(StageOpenFlags, at + 10, stage_bytes);
    if (stage_bytes == 32) std::memcpy(Options, at + 42, size - 42);
}

void WriteSaveFile() {
    uint8_t bytes[SaveFileSize];
    ComposeSaveFile(bytes);
    // The old file stays as it was; the game goes on.
    if (!ReplaceSaveFile(bytes)) ShowErrorBox(SaveFailedMessage);
}

} // namespace

void SaveFileAccess(int mode) {
    if (mode == 0) ReadSaveFile();
    if (mode == 1) WriteSaveFile();
}

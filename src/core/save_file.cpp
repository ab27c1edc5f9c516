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
#include "core/save_file.h"
#include "media/media.h"

namespace {

constexpr const char* SaveFilePath = "save.dat";
constexpr const char* SaveFailedMessage = "セーブデータの読み書きに失敗しました。";

void ComposeSaveFile(uint8_t out[SaveFileSize]) {
    std::memcpy(out, SaveFileTag, 8);
    out[SaveFileVersionAt] = SaveVersionCurrent & 0xFF;
    out[SaveFileVersionAt + 1] = SaveVersionCurrent >> 8;
    std::memcpy(out + SaveFileStagesAt, StageOpenFlags, SaveFileStageBytes);
    std::memcpy(out + SaveFileOptionsAt, Options, SaveFileOptionBytes);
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
    return ReplaceOutsideFile(SaveDirectory() + SaveFilePath, bytes, SaveFileSize);
}

[[noreturn]] void FailSaveRead() { FatalError(SaveFailedMessage, false); }

void ReadSaveFile() {
    const std::string path = SaveDirectory() + SaveFilePath;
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
    SaveFileContents contents;
    if (!ParseSaveFile(bytes.data(), bytes.size(), contents)) FailSaveRead();
    // A file that ends early leaves the fields it does not reach as they were.
    std::memcpy(StageOpenFlags, contents.stages, contents.stage_bytes);
    std::memcpy(Options, contents.options, contents.option_bytes);
}

void WriteSaveFile() {
    uint8_t bytes[SaveFileSize];
    ComposeSaveFile(bytes);
    // The old file stays as it was; the game goes on.
    if (!ReplaceSaveFile(bytes)) ShowErrorBox(SaveFailedMessage);
}

} // namespace

bool ParseSaveFile(const uint8_t* bytes, size_t size, SaveFileContents& out) {
    out = SaveFileContents{};
    if (size < SaveFileVersionAt || std::memcmp(bytes, SaveFileTag, 8) != 0) return false;
    if (size < SaveFileStagesAt) return false;
    const uint16_t version = static_cast<uint16_t>(bytes[SaveFileVersionAt] | (bytes[SaveFileVersionAt + 1] << 8));
    if (version != SaveVersionOld && version != SaveVersionCurrent) return false;
    out.stage_bytes = std::min<size_t>(SaveFileStageBytes, size - SaveFileStagesAt);
    std::memcpy(out.stages, bytes + SaveFileStagesAt, out.stage_bytes);
    // The options are read only after all the flags.
    if (out.stage_bytes == SaveFileStageBytes) {
        out.option_bytes = std::min<size_t>(SaveFileOptionBytes, size - SaveFileOptionsAt);
        std::memcpy(out.options, bytes + SaveFileOptionsAt, out.option_bytes);
    }
    return true;
}

void SaveFileAccess(SaveFileMode mode) {
    if (mode == SaveFileMode::Read) ReadSaveFile();
    if (mode == SaveFileMode::Write) WriteSaveFile();
}

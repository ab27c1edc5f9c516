// save.dat: the opened stages and the four options, 46 bytes.
//
// Writes never touch save.dat in place: the new content goes to a temporary
// file in the same folder, is flushed to the disk and then renamed over
// save.dat, so a crash or a full disk during a write leaves the old file whole.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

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

bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Replaces save.dat with the given bytes through a temporary file.
bool ReplaceSaveFile(const uint8_t bytes[SaveFileSize]) {
    const std::string path = ResolveGamePath(SaveFilePath);
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes, 1, SaveFileSize, file) == SaveFileSize && FlushToDisk(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return false;
    }
#ifdef _WIN32
    // rename() does not replace an existing file on Windows.
    std::remove(path.c_str());
#endif
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

[[noreturn]] void FailSaveRead(std::FILE* file) {
    if (file) std::fclose(file);
    FatalError(SaveFailedMessage, false);
}

void ReadSaveFile() {
    const std::string path = ResolveGamePath(SaveFilePath);
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    // Only a missing file is made anew. One that exists but cannot be opened
    // (no permission, read-only) keeps the player's progress: the open below
    // refuses it instead of a fresh file taking its place.
    if (!file && errno == ENOENT) {
        uint8_t fresh[SaveFileSize];
        ComposeNewSaveFile(fresh);
        ReplaceSaveFile(fresh); // a failure shows below, when the file cannot be opened
    } else if (file) {
        std::fclose(file);
    }

    file = std::fopen(path.c_str(), "r+b");
    if (!file) FailSaveRead(nullptr);
    std::fseek(file, 0, SEEK_SET);

    uint8_t header[8];
    if (std::fread(header, 1, 8, file) != 8 || std::memcmp(header, "SAVE", 4) != 0 ||
        std::memcmp(header + 4, "QRV0", 4) != 0)
        FailSaveRead(file);

    uint8_t version_bytes[2];
    if (std::fread(version_bytes, 1, 2, file) != 2) FailSaveRead(file);
    const uint16_t version = static_cast<uint16_t>(version_bytes[0] | (version_bytes[1] << 8));
    if (static_cast<uint16_t>(version - SaveVersionOld) > 1) FailSaveRead(file);

    // A file that ends early leaves the fields it does not reach as they were.
    uint8_t stages[32];
    const size_t stage_bytes = std::fread(stages, 1, 32, file);
    std::memcpy(StageOpenFlags, stages, stage_bytes);
    if (stage_bytes == 32) {
        uint8_t options[4];
        const size_t option_bytes = std::fread(options, 1, 4, file);
        std::memcpy(Options, options, option_bytes);
    }
    std::fclose(file);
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

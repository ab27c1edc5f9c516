// Shared pieces of the fuzz targets: a fatal error that returns to the target
// instead of ending the process, and a private base folder for the game's files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"

namespace fuzz {

// Thrown by the FatalError below: the game refused its input cleanly.
struct Refused {
    std::string message;
};

// A base folder with Data/マップデータ, made once per fuzzing process and
// removed at its exit.
inline char BaseDirPath[64] = "/tmp/porunka-fuzz-XXXXXX";
inline const std::string& BaseDir() {
    // Never destroyed: the exit handler below still needs the path.
    static const std::string* dir = [] {
        if (!mkdtemp(BaseDirPath)) std::abort();
        std::filesystem::create_directories(std::string(BaseDirPath) + "/Data/マップデータ");
        MediaConfig config;
        config.headless = true;
        config.no_draw = true;
        config.base_dir = BaseDirPath;
        ConfigureMedia(config);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(BaseDirPath, ec);
        });
        return new std::string(BaseDirPath);
    }();
    return *dir;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// A check of the target itself: a broken invariant is a finding.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond);                          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

} // namespace fuzz

// The game's fatal error ends the process; in a fuzz target it returns to the
// target through an exception (this definition takes the place of the game's).
void FatalError(const char* message_utf8, bool) { throw fuzz::Refused{message_utf8 ? message_utf8 : ""}; }

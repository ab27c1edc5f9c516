// Writing save.dat: the whole 46 bytes replace the old file, or nothing does.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"
#include "support/e2e.h"

namespace {

void UseFolder(const std::string& folder) {
    MediaConfig config;
    config.headless = true;
    config.base_dir = folder;
    ConfigureMedia(config);
}

} // namespace

TEST(SaveFileWrite, WritesVersion0101AndEveryByte) {
    e2e::TempDir dir;
    UseFolder(dir.path());
    ResetAllGlobals();
    for (int k = 0; k < 32; ++k) StageOpenFlags[k] = static_cast<uint8_t>(k);
    Options[OptionMusic] = 0;
    Options[OptionSoundEffects] = 1;
    Options[OptionFrameRate] = 1;
    Options[OptionBlood] = 0;
    SaveFileAccess(SaveFileMode::Write);
    const std::string bytes = e2e::ReadFile(dir.file("save.dat"));
    ASSERT_EQ(bytes.size(), 46u);
    EXPECT_EQ(bytes.substr(0, 8), "SAVEQRV0");
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 1);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(static_cast<uint8_t>(bytes[10 + k]), k);
    EXPECT_EQ(bytes.substr(42), std::string("\x00\x01\x01\x00", 4));
    EXPECT_FALSE(e2e::FileExists(dir.file("save.dat.tmp")));
}

// When the new file cannot be written the old one stays whole and the game goes on.
TEST(SaveFileWrite, AFailedWriteLeavesTheOldFileIntact) {
    e2e::TempDir dir;
    UseFolder(dir.path());
    const std::string old_bytes = "SAVEQRV0 old content that must survive";
    e2e::WriteFile(dir.file("save.dat"), old_bytes);
    // The temporary file's place is taken, so the write cannot even start.
    std::filesystem::create_directory(dir.file("save.dat.tmp"));
    ResetAllGlobals();
    StageOpenFlags[5] = 1;
    SaveFileAccess(SaveFileMode::Write);
    EXPECT_EQ(e2e::ReadFile(dir.file("save.dat")), old_bytes);
}

TEST(SaveFileWrite, OtherModesDoNothing) {
    e2e::TempDir dir;
    UseFolder(dir.path());
    SaveFileAccess(static_cast<SaveFileMode>(2));
    SaveFileAccess(static_cast<SaveFileMode>(-1));
    EXPECT_FALSE(e2e::FileExists(dir.file("save.dat")));
}

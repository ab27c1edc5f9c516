// Progress is never lost: a process writing save.dat over and over is killed
// at random moments; afterwards the file is always the old or the new content,
// complete, and the game starts from it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"
#include "support/e2e.h"

namespace {

// Two different saves: what is in memory and the 46 bytes it must give.
struct SaveContent {
    SaveState state;
    std::string bytes;
};

SaveContent MakeContent(int open_stages, uint8_t music, uint8_t frame_rate) {
    SaveContent c;
    for (int k = 0; k < open_stages; ++k) c.state.StageOpenFlags[k] = 1;
    c.state.StageOpenFlags[30] = 0xFF;
    c.state.StageOpenFlags[31] = 0xFF;
    c.state.Options[OptionMusic] = music;
    c.state.Options[OptionSoundEffects] = 1;
    c.state.Options[OptionFrameRate] = frame_rate;
    c.state.Options[OptionBlood] = 1;
    c.bytes = std::string("SAVEQRV0\x01\x01", 10);
    c.bytes.append(reinterpret_cast<const char*>(c.state.StageOpenFlags), 32);
    c.bytes.append(reinterpret_cast<const char*>(c.state.Options), 4);
    return c;
}

TEST(ProgressIsNeverLost, SaveFileSurvivesAKillAtAnyMoment) {
    e2e::GameDir dir;
    const SaveContent old_save = MakeContent(3, 1, 0);
    const SaveContent new_save = MakeContent(30, 0, 1);
    ASSERT_EQ(old_save.bytes.size(), 46u);
    e2e::WriteFile(dir.file("save.dat"), old_save.bytes);

    std::mt19937 random(46);
    int seen_old = 0, seen_new = 0;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            MediaConfig config;
            config.headless = true;
            config.base_dir = dir.path();
            ConfigureMedia(config);
            for (long long n = 0;; ++n) {
                Save = (n % 2 == 0) ? new_save.state : old_save.state;
                SaveFileAccess(SaveFileMode::Write);
                if (n == 0 && write(ready[1], "w", 1) != 1) _exit(4);
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never wrote";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        const std::string bytes = e2e::ReadFile(dir.file("save.dat"));
        ASSERT_EQ(bytes.size(), 46u) << "round " << round;
        if (bytes == old_save.bytes)
            ++seen_old;
        else if (bytes == new_save.bytes)
            ++seen_new;
        else
            FAIL() << "round " << round << ": save.dat is neither the old nor the new save";
    }
    // The kills fell on both sides of the writes.
    EXPECT_GT(seen_old, 0);
    EXPECT_GT(seen_new, 0);

    // Whatever was left beside it, the game starts from the file and keeps it.
    const std::string last = e2e::ReadFile(dir.file("save.dat"));
    e2e::WriteFile(dir.file("keys.txt"), "0 -\n");
    const e2e::RunResult run = e2e::RunGame(
        {"--headless", "--no-draw", "--base-dir", dir.path(), "--frames", "10", "--input", dir.file("keys.txt")}, 120);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(dir.file("save.dat")), last);
}

} // namespace

// The play simulation through the real game: a one-room stage built with the
// stage tool, played from a key script, read back from the trace.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.h"

namespace {

// One room: the girl starts at column 2 of row 12 on a floor; column 8 holds
// a falling trap spike (group 0, code 23: kind 4, 8 px per frame) in row 9
// and its trigger in her row.
std::string OneRoomStage() {
    std::string s;
    for (int j = 0; j < 15; ++j) {
        std::string row = "|";
        for (int i = 0; i < 20; ++i) {
            std::string cell = "..";
            if (j == 0 || j >= 13 || i == 0 || i == 19) cell = "##";
            if (j == 9 && i == 8) cell = "v0";
            if (j == 12 && i == 2) cell = "S ";
            if (j == 12 && i == 8) cell = "d0";
            if (j == 12 && i == 17) cell = "G ";
            row += cell;
        }
        s += row + "|\n";
    }
    return s;
}

} // namespace

TEST(PlayThroughTheGame, JumpThenWalkIntoAFallingTrap) {
    e2e::GameDir dir;
    e2e::WriteFile(dir.file("room.stage"), OneRoomStage());
    const std::string maps = dir.path() + "/Data/マップデータ/";
    const auto built =
        e2e::RunStageTool({"build-fmf", dir.file("room.stage"), maps + "ステージ01.fmf", maps + "ステージ01.txt"});
    ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
    // Z for five frames, then Right held.
    e2e::WriteFile(dir.file("keys.txt"), "0 -\n300 Z\n305 -\n450 Right\n");
    const auto run = e2e::RunGame({"--headless", "--no-draw", "--base-dir", dir.path(), "--stage", "1", "--input",
                                   dir.file("keys.txt"), "--trace", dir.file("trace.jsonl"), "--frames", "700"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto trace = e2e::ReadTrace(dir.file("trace.jsonl"));
    ASSERT_EQ(trace.size(), 700u);

    const auto& ready = trace[299];
    ASSERT_EQ(ready["scene"].i(), 100);
    ASSERT_EQ(ready["fade"].i(), 0) << "play has begun before the jump";
    ASSERT_EQ(ready["player"]["x"].f(), 72.0f);
    ASSERT_EQ(ready["player"]["y"].f(), 384.0f);
    ASSERT_EQ(ready["player"]["vy"].f(), 0.0f);

    // The jump: -4.3 then gravity 0.125 per frame, every value a 32-bit float,
    // until she lands back on the floor.
    float vy = -4.3f, y = 384.0f;
    int frame = 300;
    for (;; ++frame) {
        ASSERT_LT(frame, 450) << "she never landed";
        vy += 0.125f;
        y += vy;
        if (vy > 0 && y >= 384.0f) break;
        const auto& p = trace[frame]["player"];
        ASSERT_EQ(p["vy"].f(), vy) << "frame " << frame;
        ASSERT_EQ(p["y"].f(), y) << "frame " << frame;
        ASSERT_EQ(p["airborne"].i(), 1) << "frame " << frame;
    }
    EXPECT_EQ(frame, 367);
    for (int f = frame; f < 450; ++f) {
        ASSERT_EQ(trace[f]["player"]["y"].f(), 384.0f) << "one jump only, frame " << f;
        ASSERT_EQ(trace[f]["player"]["vy"].f(), 0.0f) << "frame " << f;
    }
    EXPECT_EQ(trace[460]["player"]["vx"].f(), 2.0f * 0.8f) << "top walking speed";

    // Entering the trigger zone (x > 242) launches the spike at 296; seven
    // frames later its point reaches her head (y 352): kill 4, made 5 by the
    // end of the trap pass, killer kind 4, and the overlays take the death.
    int entered = -1, died = -1;
    for (int f = 450; f < 700 && died < 0; ++f) {
        if (entered < 0 && trace[f]["player"]["x"].f() > 242.0f) entered = f;
        if (trace[f]["death_trigger"].i() != 0) died = f;
    }
    ASSERT_GE(entered, 0);
    ASSERT_EQ(died, entered + 7);
    EXPECT_EQ(trace[died]["death_trigger"].i(), 5);
    EXPECT_EQ(trace[died]["killer_kind"].i(), 4);
    EXPECT_EQ(trace[died]["death_state"].i(), 1);
    EXPECT_EQ(trace[died - 1]["killer_kind"].i(), 0);
}

// Gamepad buttons pressed by key scripts go through SDL's controller mapping
// on a virtual pad and reach the game as the keys of the pad table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

using e2e::GameDir;
using e2e::ReadTrace;
using e2e::RunGame;
using e2e::WriteFile;

namespace {

// What the game saw of each pad button, as --record writes it.
TEST(Gamepad, EachButtonHoldsTheKeysOfThePadTable) {
    struct Case {
        const char* buttons;
        const char* keys;
    };
    const Case cases[] = {
        {"PadB", "X"},       {"PadX", "R"},           {"PadY", "S"},         {"PadStart", "Tab"},
        {"PadBack", "D"},    {"PadLeft", "Left"},     {"PadRight", "Right"}, {"PadUp", "Up"},
        {"PadDown", "Down"}, {"PadB+Left", "X+Left"}, {"PadA", "Enter+Z"},
    };
    GameDir dir;
    std::string script, expected = "0 -\n";
    int frame = 10;
    for (const Case& c : cases) {
        script += std::to_string(frame) + " " + c.buttons + "\n" + std::to_string(frame + 1) + " -\n";
        expected += std::to_string(frame) + " " + c.keys + "\n" + std::to_string(frame + 1) + " -\n";
        frame += 2;
    }
    // The title screen: only the last press, A, leaves it, so the run ends there.
    expected.erase(expected.rfind('\n', expected.size() - 2) + 1);
    WriteFile(dir.file("pad.keys"), "0 -\n" + script);
    auto run = RunGame({"--headless", "--no-draw", "--frames", std::to_string(frame - 1), "--base-dir", dir.path(),
                        "--input", dir.file("pad.keys"), "--record", dir.file("out.keys")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(dir.file("out.keys")), expected);
}

// Stage 1 played with the pad alone: walk, jump, pause and resume, pause and
// give up, then retry from the game-over screen.
TEST(Gamepad, PlaysAStageWalkJumpPauseGiveUpAndRetry) {
    GameDir dir;
    WriteFile(dir.file("pad.keys"), "0 -\n"
                                    "100 PadRight\n"
                                    "140 PadRight+PadA\n"
                                    "150 -\n"
                                    "200 PadStart\n"
                                    "202 -\n"
                                    "220 PadStart\n"
                                    "222 -\n"
                                    "240 PadStart\n"
                                    "242 -\n"
                                    "250 PadBack\n"
                                    "252 -\n"
                                    "450 PadX\n"
                                    "452 -\n");
    auto run = RunGame({"--headless", "--no-draw", "--stage", "1", "--frames", "470", "--base-dir", dir.path(),
                        "--input", dir.file("pad.keys"), "--trace", dir.file("t.jsonl")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto trace = ReadTrace(dir.file("t.jsonl"));
    ASSERT_EQ(trace.size(), 470u);
    EXPECT_GT(trace[139]["player"]["x"].f(), trace[104]["player"]["x"].f() + 20) << "the d-pad walks right";
    EXPECT_EQ(trace[139]["player"]["airborne"].i(), 0);
    bool jumped = false;
    for (int k = 141; k < 170; ++k) jumped = jumped || trace[k]["player"]["airborne"].i() != 0;
    EXPECT_TRUE(jumped) << "A jumps";
    EXPECT_EQ(trace[199]["paused"].i(), 0);
    EXPECT_EQ(trace[210]["paused"].i(), 1) << "Start pauses";
    EXPECT_EQ(trace[230]["paused"].i(), 0) << "Start resumes";
    EXPECT_EQ(trace[245]["paused"].i(), 1);
    EXPECT_EQ(trace[449]["death_state"].i(), 1) << "Back gave up: the game-over screen";
    EXPECT_EQ(trace[469]["death_state"].i(), 0) << "X retries";
    EXPECT_EQ(trace[469]["player"]["x"].f(), trace[100]["player"]["x"].f()) << "back at the start";
}

} // namespace

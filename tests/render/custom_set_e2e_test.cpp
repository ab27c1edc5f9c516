// A custom stage played through the game: its clear screen, back to the
// custom select, and the next stage with a random background.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_run.h"

namespace {

// A 60 x 45 stage: walls all round, the start and the goal three cells apart
// on the floor of the bottom-left room.
std::string SetStage() {
    std::string rows = "|" + std::string(120, '#') + "|\n";
    for (int r = 1; r < 43; ++r) rows += "|##" + std::string(116, '.') + "##|\n";
    rows += "|##S ....G " + std::string(108, '.') + "##|\n";
    return rows + "|" + std::string(120, '#') + "|\n";
}

} // namespace

TEST(CustomStageGame, ClearShowsItsScreenAndSGoesBackToTheCustomSelect) {
    GameRun run;
    const std::string folder = run.dir.file("set");
    std::filesystem::create_directories(folder);
    std::string difficulties;
    for (int k = 1; k <= 30; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d.stage", k);
        e2e::WriteFile(folder + "/" + name, SetStage());
        difficulties += std::string(name) + (k == 1 ? " 0\n" : " 15\n");
    }
    e2e::WriteFile(folder + "/difficulties.txt", difficulties);
    const std::string set = run.dir.file("test.pnksd");
    const e2e::RunResult built = e2e::RunStageTool({"build-set", folder, set});
    ASSERT_EQ(built.exit_code, 0) << built.err;

    run.Play("0 -\n110 Right\n200 Z+Tab\n201 -\n210 S\n211 -\n340 Right\n341 -\n345 Enter\n346 -\n", 460,
             {"--stage-set", set, "--custom-stage", "1"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const long cleared = run.FirstFrame("clear_state", 2);
    ASSERT_GT(cleared, 0);
    ASSERT_LT(cleared, 200);
    EXPECT_EQ(run.At(200)["scene"].i(), 100) << "Z does nothing after a custom clear";
    EXPECT_EQ(run.At(200)["paused"].i(), 0);
    EXPECT_EQ(run.At(210)["scene"].i(), 103);
    const std::string save = e2e::ReadFile(run.dir.file("save.dat"));
    ASSERT_EQ(save.size(), 46u);
    EXPECT_EQ(save[10 + 1], 0) << "a custom clear opens no built-in stage";
    EXPECT_EQ(run.At(339)["scene"].i(), 50);
    EXPECT_EQ(run.At(339)["cursor"].i(), 0);
    EXPECT_EQ(run.At(345)["scene"].i(), 51);
    const long playing = run.FirstFrame("scene", 100, 346);
    ASSERT_GT(playing, 0);
    EXPECT_EQ(run.At(playing)["cursor"].i(), 1);
    EXPECT_EQ(run.At(playing)["custom"].i(), 1);
    EXPECT_GE(run.At(playing)["background"].i(), 1);
    EXPECT_LE(run.At(playing)["background"].i(), 30);
}

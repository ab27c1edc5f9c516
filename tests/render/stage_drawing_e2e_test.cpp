// Hidden cells stay hidden: triggers, markers and direction cells draw
// nothing, so a room holding them looks exactly like an empty one.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace {

// The one-room goal stage with `cells` put into row 5 from column 4 on.
std::string StageWithAirCells(const std::string& cells) {
    std::string source = GoalStage();
    const std::string empty_row = "|##" + std::string(36, '.') + "##|\n";
    size_t at = 0;
    for (int r = 0; r <= 5; ++r) at = source.find('\n', at) + 1; // start of row 6 in the text
    at -= empty_row.size();                                      // row 5
    source.replace(at + 1 + 8, cells.size(), cells);
    return source;
}

std::string ScreenshotOf(const std::string& stage) {
    GameRun run;
    run.PutStage(1, stage);
    const std::string shot = run.dir.file("shot.png");
    run.Play("0 -\n", 121, {"--stage", "1", "--screenshot", "120:" + shot});
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    return e2e::ReadFile(shot);
}

} // namespace

TEST(StageDrawingGame, HiddenCellsLookLikeEmptyOnes) {
    const std::string empty = ScreenshotOf(GoalStage());
    ASSERT_FALSE(empty.empty());
    struct Case {
        const char* name;
        const char* cells;
        bool looks_empty;
    };
    const Case cases[] = {
        {"trap triggers", "l0r1u2d3", true},      {"respawn markers and direction cells", "R0R5t>T^", true},
        {"codes without a tile", "BEC0FF", true}, {"a block shows", "##", false},
        {"a balloon item shows", "b1", false},
    };
    for (const Case& c : cases) {
        const std::string shot = ScreenshotOf(StageWithAirCells(c.cells));
        EXPECT_EQ(shot == empty, c.looks_empty) << c.name;
    }
}

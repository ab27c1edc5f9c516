// The in-game stage-set chooser, driven from the main menu with key scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/frontend.h"
#include "stage_fixtures.h"

using namespace stagetest;

namespace {

// Title -> main menu -> "自作ステージを読み込む" (row 1); the chooser opens at frame 90.
const std::string OpenChooser = "40 Enter\n45 -\n80 Down\n85 -\n90 Enter\n95 -\n";

e2e::Json LastFrame(const std::string& trace) {
    const auto lines = e2e::ReadTrace(trace);
    return lines.empty() ? e2e::Json{} : lines.back();
}

} // namespace

TEST(Chooser, OpensASetFromAFolder) {
    e2e::GameDir game;
    std::filesystem::create_directories(game.file("sets"));
    SetFile set;
    set.Difficulty(0, 6);
    e2e::WriteFile(game.file("sets/mine.pnksd"), set.bytes);
    e2e::WriteFile(game.file("sets/notes.txt"), "not a set");
    // In the game's folder the list is: Data/, sets/, then the files. Down to
    // sets/, Enter opens it; Tab to the *.pnksd type leaves mine.pnksd alone
    // (notes.txt sorts after it, the cursor stays on it); Enter picks it.
    e2e::WriteFile(game.file("keys"),
                   OpenChooser + "110 Down\n115 -\n120 Enter\n125 -\n130 Tab\n135 -\n140 Enter\n145 -\n");
    const auto run =
        e2e::RunGame({"--headless", "--base-dir", game.path(), "--input", game.file("keys"), "--frames", "200",
                      "--trace", game.file("trace"), "--screenshot", "128:" + game.file("list.png")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const e2e::Json last = LastFrame(game.file("trace"));
    EXPECT_EQ(last["scene"].i(), CustomSelect);
    EXPECT_EQ(last["custom"].i(), 1);
    EXPECT_TRUE(e2e::FileExists(game.file("list.png")));
}

TEST(Chooser, CancelReturnsToTheMenuRow) {
    e2e::GameDir game;
    e2e::WriteFile(game.file("keys"), OpenChooser + "110 X\n115 -\n");
    const auto run = e2e::RunGame({"--headless", "--no-draw", "--base-dir", game.path(), "--input", game.file("keys"),
                                   "--frames", "160", "--trace", game.file("trace")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const e2e::Json last = LastFrame(game.file("trace"));
    EXPECT_EQ(last["scene"].i(), MainMenu);
    EXPECT_EQ(last["menu_cursor"].i(), 1);
    EXPECT_EQ(last["custom"].i(), 0);
}

TEST(Chooser, EscapeEndsTheProgram) {
    e2e::GameDir game;
    e2e::WriteFile(game.file("keys"), OpenChooser + "110 Escape\n");
    const auto run = e2e::RunGame({"--headless", "--no-draw", "--base-dir", game.path(), "--input", game.file("keys"),
                                   "--frames", "400", "--trace", game.file("trace")});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const auto lines = e2e::ReadTrace(game.file("trace"));
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.back()["frame"].i(), 120);
}

TEST(Chooser, FilePatterns) {
    const struct {
        const char* name;
        const char* patterns;
        bool match;
    } cases[] = {
        {"a.pnksd", "*.pnksd", true}, {"A.PNKSD", "*.pnksd", true},    {"a.pnksd.bak", "*.pnksd", false},
        {"readme", "*.*", true},      {"x.txt", "*.dat; *.txt", true}, {"x.txt", "*.dat", false},
        {"ab.c", "a?.c", true},       {"abc.c", "a?.c", false},        {"a", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

// Custom stage sets: reading a set file and readying its stages.
#include <gtest/gtest.h>

#include "stage/stage.h"
#include "stage_fixtures.h"

using namespace stagetest;

namespace {

// Writes set files made in memory to disk, reads them into the game's globals and readies single
// stages, then compares the live and pristine maps, the texts, the difficulties and the girl's
// start. A set must be read before its stages are readied. The set, the chosen stage and the
// player are all global state, so SetUp resets them before each test. Refused sets and stages end
// the program, and those tests therefore use gtest's exit checks.
class CustomSet : public ::testing::Test {
protected:
    void SetUp() override {
        InProcessBase();
        ResetAllGlobals();
    }
    std::string Write(const SetFile& set, const std::string& name = "set.pnksd") {
        const std::string path = dir_.file(name);
        e2e::WriteFile(path, set.bytes);
        return path;
    }
    // Readying takes its stage and form from these globals: DeathState 0 is a new start and 2 a
    // retry. The ASSERT leaves only this helper, so the calling test goes on after a failure.
    void Ready(int stage, int death_state = 0) {
        StageCursor = stage;
        DeathState = death_state;
        ASSERT_EQ(CustomStageSetAccess(StageSetAccess::ReadyStage), 0);
    }
    // The live map is stored column by column, 45 cells each: column 31, row 20 is at 45 * 31 + 20
    // = 1415. The pristine map runs row by row, at 60 * row + column. The reference lets tests
    // change cells as play would.
    static TileCode& Live(int stage, int i, int j) { return SetLiveMaps[stage][45 * i + j]; }
    e2e::TempDir dir_;
};

using CustomSetDeathTest = CustomSet;

} // namespace

TEST_F(CustomSet, DoorsAndKeysAreDroppedAndASecondSetReplacesTheFirst) {
    SetFile first;
    first.Cell(0, 5, 10) = 3;  // a wall
    first.Cell(0, 6, 10) = 90; // a lock block
    first.Cell(0, 7, 10) = 93; // its key
    first.Difficulty(0, 7);
    first.Text(0, 0, u"最初");
    ASSERT_EQ(ReadCustomStageSetFile(Write(first, "first.pnksd")), 0);
    Ready(0);
    EXPECT_EQ(Live(0, 6, 10), 0);
    EXPECT_EQ(Live(0, 7, 10), 0);
    EXPECT_EQ(Live(0, 5, 10), 3);

    SetFile second;
    second.Cell(0, 5, 10) = 95; // a key where the first set had a wall
    second.Cell(29, 8, 3) = 91;
    ASSERT_EQ(ReadCustomStageSetFile(Write(second, "second.pnksd")), 0);
    // The second set gives no difficulty or text for stage 0, so the values of the first must be
    // cleared, not left over.
    EXPECT_EQ(StageDifficulty[0], 0);
    EXPECT_EQ(std::u16string(SetTexts[0][0]), u"");
    Ready(0);
    EXPECT_EQ(Live(0, 5, 10), 0) << "the key of the second set is dropped, the wall of the first is gone";
    Ready(29);
    EXPECT_EQ(Live(29, 8, 3), 0);
    EXPECT_EQ(SetPristineMaps[29][60 * 3 + 8], 0);
}

TEST_F(CustomSet, DifficultiesTextsAndPristineLayout) {
    SetFile set;
    const std::u16string full = u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ"; // 32 units
    // Guards the literal itself: the test is only about the longest text if it has exactly 32
    // units.
    ASSERT_EQ(full.size(), 32u);
    set.Text(3, 15, full);
    set.Text(3, 14, u"短い");
    set.Difficulty(3, -2);
    set.Difficulty(29, 15);
    // The last column and row, so the cell at the very end of the map, index 2699, must survive
    // the reading.
    set.Cell(3, 59, 44) = 191;
    ASSERT_EQ(ReadCustomStageSetFile(Write(set)), 0);
    EXPECT_EQ(std::u16string(SetTexts[3][15]), full) << "a text of exactly 32 units keeps all 32";
    EXPECT_EQ(std::u16string(SetTexts[3][14]), u"短い");
    EXPECT_EQ(StageDifficulty[3], -2);
    EXPECT_EQ(StageDifficulty[29], 15);
    EXPECT_EQ(SetPristineMaps[3][60 * 44 + 59], 191) << "the pristine copy is stored row by row";
    EXPECT_EQ(SetLiveMaps[3][45 * 59 + 44], 191);
}

TEST_F(CustomSet, StartAndRetryForms) {
    SetFile set;
    // Removes the start that the fixture puts in this cell, leaving the one below as the only
    // start.
    set.Cell(2, 1, 1) = 0;
    set.Cell(2, 25, 20) = 1;   // start in the middle room
    set.Cell(2, 30, 20) = 4;   // question block
    set.Cell(2, 31, 20) = 181; // balloon block
    set.Cell(2, 32, 20) = 188; // breakable block
    set.Cell(2, 33, 20) = 189; // bouncer
    ASSERT_EQ(ReadCustomStageSetFile(Write(set)), 0);
    Ready(2);
    // Cells are 32 px: 25 * 32 + 8 = 808 and 20 * 32 = 640. That point lies in the second room
    // across and down, hence the origin -640, -480.
    EXPECT_EQ(Player.x, 808.0f);
    EXPECT_EQ(Player.y, 640.0f);
    EXPECT_EQ(ScreenOrigin.x, -640);
    EXPECT_EQ(ScreenOrigin.y, -480);
    ASSERT_EQ(TrapTable.count, 1);

    // These edits stand in for a stage already played, and the girl's position is moved to a value
    // no start would give, so the retry below shows what it restores and what it leaves.
    Live(2, 30, 20) = 5;
    Live(2, 31, 20) = 3;
    Live(2, 31, 19) = 185;
    Live(2, 32, 20) = 0;
    Player.x = 1.0f;
    Ready(2, 2);
    EXPECT_EQ(Live(2, 30, 20), 5) << "the used question block stays used";
    EXPECT_EQ(Live(2, 31, 20), 181);
    EXPECT_EQ(Live(2, 31, 19), 0);
    EXPECT_EQ(Live(2, 32, 20), 188);
    EXPECT_EQ(Player.x, 1.0f) << "a retry does not move the girl";

    // A new start puts the whole grid back.
    Live(2, 30, 20) = 5;
    Ready(2, 0);
    EXPECT_EQ(Live(2, 30, 20), 4);
    EXPECT_EQ(Player.x, 808.0f);
}

TEST_F(CustomSet, UnopenableFileKeepsTheSetInMemory) {
    SetFile set;
    set.Difficulty(0, 4);
    ASSERT_EQ(ReadCustomStageSetFile(Write(set)), 0);
    // A file that cannot be opened is reported by -1 and the program goes on, unlike a file with
    // bad contents, which ends it.
    EXPECT_EQ(ReadCustomStageSetFile(dir_.file("missing.pnksd")), -1);
    EXPECT_EQ(StageDifficulty[0], 4);
    EXPECT_EQ(CustomStageSetAccess(static_cast<StageSetAccess>(7)), 0) << "other modes do nothing";
}

// gtest runs suites whose names end in DeathTest before the others, which is what the alias of the
// fixture is for.
TEST_F(CustomSetDeathTest, RefusedSetsTable) {
    SetFile good;
    good.Difficulty(0, 9);
    // Each copy is spoiled in one byte only: the last of the four magic bytes, or the first of the
    // format word that follows them.
    SetFile bad_magic = good, bad_word = good;
    bad_magic.bytes[3] = 'X';
    bad_word.bytes[4] = 0x45;
    const char* load = "ステージの読み込みに失敗しました。";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong magic", bad_magic.bytes},
        {"wrong format word", bad_word.bytes},
        {"one byte short", good.bytes.substr(0, 111847)},
        {"header only", good.bytes.substr(0, 8)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::WriteFile(dir_.file("bad.pnksd"), c.bytes);
        // The call runs in a child process, so its exit does not end the loop or touch this
        // process's globals. The message is matched against what the child writes to stderr.
        EXPECT_EXIT(ReadCustomStageSetFile(dir_.file("bad.pnksd")), ::testing::ExitedWithCode(255), load);
    }
}

TEST_F(CustomSetDeathTest, StageWithoutStartOrGoal) {
    SetFile set;
    // Stage 4 loses its start and stage 5 its flag. Reading the set still succeeds, as these are
    // looked for only when a stage is readied.
    set.Cell(4, 1, 1) = 0;
    set.Cell(5, 2, 1) = 0;
    ASSERT_EQ(ReadCustomStageSetFile(Write(set)), 0);
    StageCursor = 4;
    EXPECT_EXIT(CustomStageSetAccess(StageSetAccess::ReadyStage), ::testing::ExitedWithCode(255),
                "主人公が配置されていませんでした。");
    StageCursor = 5;
    EXPECT_EXIT(CustomStageSetAccess(StageSetAccess::ReadyStage), ::testing::ExitedWithCode(255),
                "ゴールの旗が配置されていませんでした。");
    // A set never opened is all zero: its stages have no start.
    ResetAllGlobals();
    StageCursor = 0;
    EXPECT_EXIT(CustomStageSetAccess(StageSetAccess::ReadyStage), ::testing::ExitedWithCode(255),
                "主人公が配置されていませんでした。");
}

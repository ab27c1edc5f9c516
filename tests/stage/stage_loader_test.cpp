// Loading built-in stages: the map, the texts, the start and goal checks and
// the retry form. In-process, through the game's file layer.
#include <gtest/gtest.h>

#include "stage/stage.h"
#include "stage_fixtures.h"

using namespace stagetest;

namespace {

const char* LoadFailure = "ステージの読み込みに失敗しました。";
const char* StartFailure = "主人公が配置されていませんでした。";
const char* GoalFailure = "ゴールの旗が配置されていませんでした。";

void LoadStage(int n) {
    CurrentStage = n;
    DeathState = 0;
    LoadBuiltInStage();
}

class BuiltInStage : public ::testing::Test {
protected:
    void SetUp() override {
        InProcessBase();
        ResetAllGlobals();
    }
};

using BuiltInStageDeathTest = BuiltInStage;

} // namespace

TEST_F(BuiltInStageDeathTest, RefusedMapsTable) {
    // Each map below must end the game with the message, exit code -1, and
    // never write past the grid arrays (run under AddressSanitizer too).
    struct Case {
        const char* what;
        std::string map;
        const char* message;
    };
    Grid no_start = Grid(20, 15).Set(2, 1, 2);
    Grid no_goal = Grid(20, 15).Set(1, 1, 1);
    std::vector<Case> cases = {
        {"magic byte 0", Fmf(Usable(), AsGrid, AsGrid, AsGrid, "XMF_"), LoadFailure},
        {"magic byte 1", Fmf(Usable(), AsGrid, AsGrid, AsGrid, "FXF_"), LoadFailure},
        {"magic byte 2", Fmf(Usable(), AsGrid, AsGrid, AsGrid, "FMX_"), LoadFailure},
        {"magic byte 3", Fmf(Usable(), AsGrid, AsGrid, AsGrid, "FMFX"), LoadFailure},
        // The magic is judged before anything else the header says.
        {"bad magic, no start, huge data size", Fmf(no_start, 0x7FFFFFFF, 0, AsGrid, "fmf_"), LoadFailure},
        {"file of two bytes", "FM", LoadFailure},
        {"data size 9001", Fmf(Grid(200, 45), 9001), LoadFailure},
        {"46 rows", Fmf(Usable(20, 46)), LoadFailure},
        {"201 columns", Fmf(Usable(201, 44)), LoadFailure},
        {"data shorter than its size", Fmf(Usable()).substr(0, 20 + 100), LoadFailure},
        {"no start", Fmf(no_start), StartFailure},
        // A width of 0 with cell data: nothing is copied (the copy would never
        // wrap and would run far past the grid).
        {"width 0", Fmf(Usable(200, 45), AsGrid, 0, 45), StartFailure},
        {"negative width", Fmf(Usable(200, 45), AsGrid, -5, 45), StartFailure},
        {"no goal", Fmf(no_goal), GoalFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStage(7, c.map);
        EXPECT_EXIT(LoadStage(7), ::testing::ExitedWithCode(255), c.message);
    }
    std::filesystem::remove(MapPath(30, "fmf"));
    EXPECT_EXIT(LoadStage(30), ::testing::ExitedWithCode(255), LoadFailure) << "missing map file";
    EXPECT_EXIT(LoadStage(31), ::testing::ExitedWithCode(255), LoadFailure) << "stage number out of range";
}

TEST_F(BuiltInStageDeathTest, StartIsJudgedBeforeGoal) {
    WriteStage(7, Fmf(Grid(20, 15)));
    EXPECT_EXIT(LoadStage(7), ::testing::ExitedWithCode(255), StartFailure);
}

TEST_F(BuiltInStageDeathTest, MoreThan256ObjectsIsRefused) {
    Grid g = Usable(40, 15);
    for (int k = 0; k < 257; ++k) g.Set(3 + k / 15, k % 15, 20); // 257 spikes
    WriteStage(8, Fmf(g));
    EXPECT_EXIT(LoadStage(8), ::testing::ExitedWithCode(255), LoadFailure);
    g.Set(3, 0, 0); // 256 are fine
    WriteStage(8, Fmf(g));
    LoadStage(8);
    EXPECT_EQ(TrapTable.count, 256);
}

TEST_F(BuiltInStage, StartPlacesGirlAndView) {
    struct Case {
        int columns, i, j;
        float x, y;
        int origin_x, origin_y;
    };
    const Case cases[] = {
        {60, 25, 20, 808.0f, 640.0f, -640, -480}, // the middle room
        {20, 0, 0, 8.0f, 0.0f, 0, 0},
        {60, 19, 14, 616.0f, 448.0f, 0, 0},       // last cell of the first room
        {60, 20, 15, 648.0f, 480.0f, -640, -480}, // first cell of the next room both ways
        {200, 199, 44, 6376.0f, 1408.0f, -5760, -960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start at " << c.i << "," << c.j);
        Grid g(c.columns, 45);
        g.Set(c.i, c.j, 1).Set(c.columns - 1 - (c.i == c.columns - 1), 0, 2);
        WriteStage(3, Fmf(g));
        LoadStage(3);
        EXPECT_EQ(Player.x, c.x);
        EXPECT_EQ(Player.y, c.y);
        EXPECT_EQ(StartPosition.x, c.x);
        EXPECT_EQ(StartPosition.y, c.y);
        EXPECT_EQ(ScreenOrigin.x, c.origin_x);
        EXPECT_EQ(ScreenOrigin.y, c.origin_y);
        EXPECT_EQ(MapColumns, c.columns);
        EXPECT_EQ(MapRows, 45);
    }
}

TEST_F(BuiltInStage, TwoStartsTakeTheFirstInColumnOrder) {
    // (5, 2) comes before (6, 0) and before (5, 9): column first, then row.
    Grid g = Grid(20, 15).Set(6, 0, 1).Set(5, 9, 1).Set(5, 2, 1).Set(10, 10, 2);
    WriteStage(4, Fmf(g));
    LoadStage(4);
    EXPECT_EQ(Player.x, 5 * 32 + 8.0f);
    EXPECT_EQ(Player.y, 2 * 32.0f);
}

TEST_F(BuiltInStage, WideMapIsCopiedColumnMajor) {
    Grid g = Usable(200, 45);
    g.Set(199, 44, 3).Set(150, 7, 188).Set(0, 44, 191);
    WriteStage(5, Fmf(g));
    LoadStage(5);
    EXPECT_EQ(StageMap[199 * 45 + 44], 3);
    EXPECT_EQ(StageMap[150 * 45 + 7], 188);
    EXPECT_EQ(StageMap[0 * 45 + 44], 191);
    EXPECT_EQ(StageMap[1 * 45 + 1], 1);
}

TEST_F(BuiltInStage, RetryRestoresDoorsKeysBalloonsAndBlocksOnly) {
    Grid g = Usable();
    g.Set(5, 10, 90)
        .Set(6, 10, 93)  // a door and its key
        .Set(7, 10, 4)   // a question block
        .Set(8, 10, 180) // a balloon block (its item goes to (8, 9))
        .Set(9, 10, 188) // a breakable block
        .Set(10, 10, 20)
        .Set(11, 5, 84); // a spike and a respawn marker
    WriteStage(6, Fmf(g));
    LoadStage(6);
    Player.x = 300.0f;
    Player.y = 200.0f;
    ScreenOrigin = {-640, 0};
    StartPosition = {1.0f, 2.0f};
    // Play opened the door, took the key, used the block, struck the balloon
    // block (releasing its item above it), broke the breakable block, and
    // released an item from a balloon block somewhere the file has nothing.
    auto cell = [](int i, int j) -> TileCode& { return StageMap[i * 45 + j]; };
    cell(5, 10) = 0;
    cell(6, 10) = 0;
    cell(7, 10) = 5;
    cell(8, 10) = 3;
    cell(8, 9) = 184;
    cell(9, 10) = 0;
    cell(12, 12) = 187;
    TrapTable.state[0] = TrapState::Flying;
    TrapTable.x[0] = 0.0f;

    DeathState = 2;
    LoadBuiltInStage();
    EXPECT_EQ(cell(5, 10), 90);
    EXPECT_EQ(cell(6, 10), 93);
    EXPECT_EQ(cell(7, 10), 5) << "a used question block stays used";
    EXPECT_EQ(cell(8, 10), 180);
    EXPECT_EQ(cell(8, 9), 0) << "the released item vanishes";
    EXPECT_EQ(cell(9, 10), 188);
    EXPECT_EQ(cell(12, 12), 0);
    // The retry moves neither the girl, nor the view, nor the start.
    EXPECT_EQ(Player.x, 300.0f);
    EXPECT_EQ(Player.y, 200.0f);
    EXPECT_EQ(ScreenOrigin.x, -640);
    EXPECT_EQ(StartPosition.x, 1.0f);
    // The objects start again at their cells.
    ASSERT_EQ(TrapTable.count, 1);
    EXPECT_EQ(TrapTable.state[0], TrapState::Armed);
    EXPECT_EQ(TrapTable.x[0], 320.0f);
}

TEST_F(BuiltInStage, SignTextsTable) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::u16string> fields; // the first fields; the rest must be empty
    };
    const std::u16string long_field(300, u'あ');
    const std::vector<Case> cases = {
        {"comma stays in its field, a space separates", Utf16(u"はい,いいえ それから"), {u"はい,いいえ", u"それから"}},
        {"no byte-order mark: read from the first byte", Utf16(u"AB CD", false), {u"AB", u"CD"}},
        {"runs of space, CR and LF are one separator; full-width spaces are text",
         Utf16(u"\r\n  一\u3000行目\r\n\r\n二 \n三"),
         {u"一\u3000行目", u"二", u"三"}},
        {"fields past 16 are ignored",
         Utf16(u"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"),
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"16"}},
        {"a field over 255 units is cut at 255, the next field follows",
         Utf16(long_field + u" 次"),
         {long_field.substr(0, 255), u"次"}},
        {"missing file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Texts of an earlier stage must not survive.
        for (auto& t : StageTexts) t[0] = u'x', t[1] = 0;
        WriteStage(9, Fmf(Usable()), c.file);
        LoadStage(9);
        const std::vector<std::u16string>& expected = c.fields;
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(Texts(n), n < static_cast<int>(expected.size()) ? expected[n] : u"") << "field " << n;
    }
}

// The map reader alone, from bytes: the game reads the three header fields and
// then the cells after the whole 20-byte header, so a file cut inside the
// format bytes is whole when it announces no cells. The stage tool and the
// game share this reader, so they agree on every file.
TEST(MapFileReader, FilesCutShortTable) {
    const std::string empty = Fmf(Grid(20, 15), 0);
    const std::string good = Fmf(Usable());
    struct Case {
        const char* what;
        std::string bytes;
        StageFault fault;
        size_t cells;
    };
    const Case cases[] = {
        {"three bytes", "FMF", StageFault::BadMagic, 0},
        {"fields cut at 15 bytes", empty.substr(0, 15), StageFault::Truncated, 0},
        {"fields whole, format bytes missing, no cells", empty.substr(0, 16), StageFault::None, 0},
        {"format bytes missing, cells announced", good.substr(0, 19), StageFault::Truncated, 0},
        {"header alone, cells announced", good.substr(0, 20), StageFault::Truncated, 0},
        {"one cell short", good.substr(0, good.size() - 1), StageFault::Truncated, 0},
        {"whole", good, StageFault::None, 300},
        {"bytes after the cells", good + "tail", StageFault::None, 300},
        {"data size -1", Fmf(Usable(), -1).substr(0, 16), StageFault::None, 0},
        {"data size 9001", Fmf(Usable(), 9001), StageFault::Oversized, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapFile map;
        EXPECT_EQ(ParseMapFile(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), map), c.fault);
        EXPECT_EQ(map.cells.size(), c.cells);
    }
}

TEST_F(BuiltInStageDeathTest, HeaderWithoutFormatBytesIsReadLikeAnyMapWithoutCells) {
    // Read, then refused for what its (empty) grid lacks, not for its length.
    WriteStage(7, Fmf(Grid(20, 15), 0).substr(0, 16));
    EXPECT_EXIT(LoadStage(7), ::testing::ExitedWithCode(255), StartFailure);
}

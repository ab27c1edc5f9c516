// The stage tool through its executable, and the game reading what it builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stage_fixtures.h"

using namespace stagetest;
namespace fs = std::filesystem;

namespace {

// Runs the stage tool as a separate process and judges it by its exit code, its output and the
// files it writes. Stage sources are built into maps or whole sets, dumped back to text and built
// again, so that a loss in either direction shows up as a byte difference. One test also hands a
// built set to the game and reads the resulting trace. Tests work in a TempDir of their own, and
// the helpers below generate a complete set folder for those that need one.
std::string Source(const std::string& name) { return e2e::SourceDir() + "/data/stages/" + name; }

// A 60x45 stage source: closed edges, start, goal, and the given extra lines.
std::string SetStageSource(bool door_and_key, const std::string& extra) {
    // A row is written between bars, two characters per cell, so each token below must be exactly
    // two characters wide or the columns after it would shift.
    std::string text;
    for (int j = 0; j < 45; ++j) {
        text += "|";
        for (int i = 0; i < 60; ++i) {
            const bool edge = i == 0 || i == 59 || j == 0 || j == 44;
            // The later ifs overwrite this default. All special cells lie in row 43, directly
            // above the closed bottom row 44.
            std::string cell = edge ? "##" : "..";
            if (i == 2 && j == 43) cell = "S ";
            if (i == 50 && j == 43) cell = "G ";
            if (door_and_key && i == 10 && j == 43) cell = "L1";
            if (door_and_key && i == 8 && j == 43) cell = "K1";
            if (i == 20 && j == 43) cell = "^3";
            if (i == 18 && j == 43) cell = "u3";
            text += cell;
        }
        text += "|\n";
    }
    // Sign lines go after the grid, one per line, each ending in a newline.
    return text + extra;
}

void WriteSetFolder(const std::string& folder) {
    fs::create_directories(folder);
    std::string difficulties = "# difficulties\n";
    for (int n = 1; n <= 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d.stage", n);
        // Only stage 1 has signs: a 32-character line in the first slot, and a full-width space in
        // the last slot, 4.4, which must survive as text.
        const std::string signs =
            n == 1
                ? "sign 1.1 あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ\nsign 4.4 最後\u3000の行\n"
                : "";
        e2e::WriteFile(folder + "/" + name, SetStageSource(n == 1, signs));
        // Gives difficulties 0 to 10 in turn: stage 10 gets 10, stage 11 gets 0 and stage 30 gets
        // 8.
        difficulties += std::string(name) + " " + std::to_string(n % 11) + "\n";
    }
    e2e::WriteFile(folder + "/difficulties.txt", difficulties);
}

} // namespace

TEST(StageTool, ShippedStagesRoundTripExactly) {
    e2e::TempDir dir;
    for (int n = 1; n <= 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d", n);
        SCOPED_TRACE(name);
        const std::string source = Source(std::string(name) + ".stage");
        const std::string fmf = dir.file(std::string(name) + ".fmf"), txt = dir.file(std::string(name) + ".txt");
        ASSERT_EQ(e2e::RunStageTool({"build-fmf", source, fmf, txt}).exit_code, 0);
        const auto dumped = e2e::RunStageTool({"dump", fmf});
        ASSERT_EQ(dumped.exit_code, 0) << dumped.err;
        // Without an output path the dump goes to standard output. The comparison is byte for
        // byte, so a shipped source must be written exactly as the dump would write it.
        EXPECT_EQ(dumped.out, e2e::ReadFile(source));
        // The map and the text file are those of the data build.
        const std::string built = e2e::GameBinDir() + "/Data/マップデータ/ステージ" + (name + 5) + ".fmf";
        // The name + 5 above skips the letters of "stage", leaving the two digits used in the
        // built map's name.
        EXPECT_EQ(e2e::ReadFile(fmf), e2e::ReadFile(built));
    }
}

// Every code of the tile catalogue written by its token reads back as itself,
// and the tool's dump of the map builds the same map again.
TEST(StageTool, EveryCodeRoundTripsThroughItsToken) {
    e2e::TempDir dir;
    Grid g(16, 16);
    std::string source;
    for (int j = 0; j < 16; ++j) {
        source += "|";
        for (int i = 0; i < 16; ++i) {
            // Sixteen rows of sixteen cells cover 0 to 255 once each, (15, 15) being 255. The
            // goal, code 2, is therefore present, without which build-fmf refuses a stage.
            const TileCode code = static_cast<TileCode>(16 * j + i);
            g.Set(i, j, code);
            source += TileInfo(code).token.view();
        }
        source += "|\n";
    }
    e2e::WriteFile(dir.file("all.stage"), source);
    auto run = e2e::RunStageTool({"build-fmf", dir.file("all.stage"), dir.file("all.fmf"), dir.file("all.txt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The expected map is made from the codes directly, so a token that reads back as a different
    // code is caught here.
    EXPECT_EQ(e2e::ReadFile(dir.file("all.fmf")), Fmf(g));
    const auto dumped = e2e::RunStageTool({"dump", dir.file("all.fmf")});
    ASSERT_EQ(dumped.exit_code, 0) << dumped.err;
    // The dump may lay out its text differently from the source above, so only the rebuilt map is
    // compared.
    e2e::WriteFile(dir.file("again.stage"), dumped.out);
    run = e2e::RunStageTool({"build-fmf", dir.file("again.stage"), dir.file("again.fmf"), dir.file("again.txt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(dir.file("again.fmf")), Fmf(g));
}

TEST(StageTool, BuiltFilesHaveTheGameLayout) {
    e2e::TempDir dir;
    e2e::WriteFile(
        dir.file("a.stage"),
        "# comment\n+--+\n|S G |\n|.. |\n|####|\n+--+\nlegend x 191\nsign 1.3 三行目\nsign 2.1 次\u3000の看板\n");
    // "|.. |" is one cell and a stray space: refused as a cut cell, so fix it first.
    auto run = e2e::RunStageTool({"build-fmf", dir.file("a.stage"), dir.file("a.fmf"), dir.file("a.txt")});
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.err.find("a.stage:4:"), std::string::npos) << run.err;
    // The legend makes x stand for code 191. It comes after the grid that already uses x, so the
    // order of the two must not matter.
    e2e::WriteFile(dir.file("a.stage"),
                   "+--+\n|S G |\n|x ..|\n|####|\nlegend x 191\nsign 1.3 三行目\nsign 2.1 次\u3000の看板\n");
    run = e2e::RunStageTool({"build-fmf", dir.file("a.stage"), dir.file("a.fmf"), dir.file("a.txt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Grid g(2, 3);
    // Cell (1, 1) is left at 0 because ".." is the empty cell; "##" is code 3.
    g.Set(0, 0, 1).Set(1, 0, 2).Set(0, 1, 191).Set(0, 2, 3).Set(1, 2, 3);
    std::string fmf = Fmf(g);
    EXPECT_EQ(e2e::ReadFile(dir.file("a.fmf")), fmf);
    // Empty lines before a used one are full-width spaces: a field cannot be empty.
    EXPECT_EQ(e2e::ReadFile(dir.file("a.txt")), Utf16(u"\u3000\r\n\u3000\r\n三行目\r\n\u3000\r\n次\u3000の看板\r\n"));
}

TEST(StageTool, RefusesAsciiSpacesAndOverlongSignsNamingTheLine) {
    e2e::TempDir dir;
    const struct {
        std::string sign;
        const char* says;
    } cases[] = {
        {"sign 1.2 two words", "ASCII space"},
        {"sign 1.2 " + std::string(256, 'a'), "256 UTF-16 units"},
        {"sign 5.1 x", "sign N.L"},
    };
    // The second case is one unit over the 255 that a field can hold, and the third names a fifth
    // sign where four exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        e2e::WriteFile(dir.file("b.stage"), "|S G |\n|####|\n\n" + c.sign + "\n");
        const auto run = e2e::RunStageTool({"build-fmf", dir.file("b.stage"), dir.file("b.fmf"), dir.file("b.txt")});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("b.stage:4:"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A refused source must leave no map behind, even though its grid is valid.
        EXPECT_FALSE(e2e::FileExists(dir.file("b.fmf")));
    }
}

TEST(StageTool, CheckNamesWhatIsWrong) {
    e2e::TempDir dir;
    e2e::WriteFile(dir.file("nogoal.stage"), "|S ..|\n|####|\n");
    e2e::WriteFile(dir.file("nostart.fmf"), Fmf(Grid(20, 15).Set(3, 3, 2)));
    // Code 189 is an object, which gives the "1 objects" in the verdict below.
    e2e::WriteFile(dir.file("good.fmf"), Fmf(Usable().Set(5, 5, 189)));
    e2e::WriteFile(dir.file("magic.fmf"), Fmf(Usable(), AsGrid, AsGrid, AsGrid, "FMG_"));
    SetFile set;
    // Cell counts stages from 0 while the tool reports them from 1, so removing this goal spoils
    // stage 13; stage 12 stays usable.
    set.Cell(12, 2, 1) = 0;
    e2e::WriteFile(dir.file("set.pnksd"), set.bytes);
    // All files go into one call: a bad one makes the exit code 1 but must not stop the others
    // from getting their verdicts.
    const auto run = e2e::RunStageTool({"check", dir.file("good.fmf"), dir.file("nogoal.stage"),
                                        dir.file("nostart.fmf"), dir.file("magic.fmf"), dir.file("set.pnksd")});
    EXPECT_EQ(run.exit_code, 1);
    // Returns the output line from the given start onwards, or an empty string when it is absent.
    // Searching an empty string finds nothing, so a missing verdict fails the check too.
    auto line_of = [&](const std::string& start) {
        const size_t at = run.out.find(start);
        return at == std::string::npos ? std::string() : run.out.substr(at, run.out.find('\n', at) - at);
    };
    EXPECT_NE(line_of(dir.file("good.fmf")).find(": ok (20x15, 1 objects)"), std::string::npos) << run.out;
    EXPECT_NE(line_of(dir.file("nogoal.stage")).find("no goal"), std::string::npos) << run.out;
    EXPECT_NE(line_of(dir.file("nostart.fmf")).find("no start"), std::string::npos) << run.out;
    EXPECT_NE(line_of(dir.file("magic.fmf")).find("wrong magic"), std::string::npos) << run.out;
    EXPECT_NE(line_of(dir.file("set.pnksd") + " stage 13").find("no goal"), std::string::npos) << run.out;
    EXPECT_NE(line_of(dir.file("set.pnksd") + " stage 12").find("ok"), std::string::npos) << run.out;

    const auto shipped = e2e::RunStageTool({"check", e2e::GameBinDir() + "/Data/マップデータ/ステージ01.fmf",
                                            e2e::GameBinDir() + "/Data/マップデータ/ステージ30.fmf"});
    EXPECT_EQ(shipped.exit_code, 0) << shipped.out;
}

TEST(StageTool, SetRoundTripAndPlay) {
    e2e::TempDir dir;
    WriteSetFolder(dir.file("src"));
    ASSERT_EQ(e2e::RunStageTool({"build-set", dir.file("src"), dir.file("one.pnksd")}).exit_code, 0);
    // The size is fixed by the format; the shortened copy at the end of this test depends on the
    // same number.
    EXPECT_EQ(e2e::ReadFile(dir.file("one.pnksd")).size(), 111848u);
    ASSERT_EQ(e2e::RunStageTool({"dump", dir.file("one.pnksd"), dir.file("d1")}).exit_code, 0);
    ASSERT_EQ(e2e::RunStageTool({"build-set", dir.file("d1"), dir.file("two.pnksd")}).exit_code, 0);
    ASSERT_EQ(e2e::RunStageTool({"dump", dir.file("two.pnksd"), dir.file("d2")}).exit_code, 0);
    // Building, dumping and building again must give the same bytes, so the dump has to keep
    // everything the set stores, difficulties and signs included.
    EXPECT_EQ(e2e::ReadFile(dir.file("one.pnksd")), e2e::ReadFile(dir.file("two.pnksd")));
    for (const char* name : {"stage01.stage", "stage30.stage", "difficulties.txt"})
        EXPECT_EQ(e2e::ReadFile(dir.file(std::string("d1/") + name)),
                  e2e::ReadFile(dir.file(std::string("d2/") + name)));
    const std::string dumped = e2e::ReadFile(dir.file("d1/stage01.stage"));
    EXPECT_NE(dumped.find("sign 1.1 あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ\n"),
              std::string::npos);
    EXPECT_NE(dumped.find("K1"), std::string::npos) << "the dump keeps the file's keys";

    // The game plays stage 1: the girl stands at the start, the spike is armed.
    e2e::GameDir game;
    // No input is given, so after 90 frames the girl should still be where the stage placed her.
    const auto run =
        e2e::RunGame({"--headless", "--no-draw", "--base-dir", game.path(), "--stage-set", dir.file("one.pnksd"),
                      "--custom-stage", "1", "--frames", "90", "--trace", game.file("trace.jsonl")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto trace = e2e::ReadTrace(game.file("trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    const e2e::Json& last = trace.back();
    EXPECT_EQ(last["custom"].i(), 1);
    // The start is cell (2, 43): x is 2 * 32 + 8 = 72 and y is 43 * 32 = 1376.
    EXPECT_EQ(last["player"]["x"].f(), 72.0f);
    EXPECT_EQ(last["player"]["y"].f(), 1376.0f);
    // A room is 15 rows or 480 pixels high. Row 43 is in the third room, so the view is shifted by
    // 2 * 480 = 960.
    EXPECT_EQ(last["origin"][1].i(), -960);
    ASSERT_EQ(last["traps"].items.size(), 1u);
    EXPECT_EQ(last["traps"][0]["kind"].i(), 15);

    // A set one byte short is refused.
    e2e::WriteFile(dir.file("short.pnksd"), e2e::ReadFile(dir.file("one.pnksd")).substr(0, 111847));
    const auto short_run = e2e::RunGame({"--headless", "--no-draw", "--base-dir", game.path(), "--stage-set",
                                         dir.file("short.pnksd"), "--custom-stage", "1", "--frames", "30"});
    // The game exits with -1, of which the system keeps the low eight bits: 255.
    EXPECT_EQ(short_run.exit_code, 255);
    EXPECT_NE(short_run.err.find("ステージの読み込みに失敗しました。"), std::string::npos) << short_run.err;
}

// Every kind of failure of the building commands ends with its own code.
TEST(StageTool, ExitCodeNamesTheKindOfFailure) {
    e2e::TempDir dir;
    e2e::WriteFile(dir.file("good.stage"), "|S G |\n|####|\n");
    // The second cell has only one character before the closing bar, so the row is malformed.
    e2e::WriteFile(dir.file("bad.stage"), "|S G|\n");
    e2e::WriteFile(dir.file("nogoal.stage"), "|S ..|\n|####|\n");
    e2e::WriteFile(dir.file("nostart.fmf"), Fmf(Grid(20, 15).Set(3, 3, 2)));
    WriteSetFolder(dir.file("set"));
    WriteSetFolder(dir.file("short"));
    // A set folder that lacks one stage counts as bad content, code 1, unlike a folder that does
    // not exist, code 3.
    fs::remove(dir.file("short/stage30.stage"));
    // An output path below a file cannot be written.
    const std::string blocked = dir.file("good.stage") + "/out";
    // The codes are 0 for success, 1 for bad content, 2 for wrong arguments, 3 for input that
    // cannot be read and 4 for output that cannot be written. A map without a start can still be
    // dumped; only check turns it down.
    const struct {
        std::vector<std::string> args;
        int exit_code;
    } cases[] = {
        {{"build-fmf", dir.file("good.stage"), dir.file("g.fmf"), dir.file("g.txt")}, 0},
        {{"build-fmf", dir.file("bad.stage"), dir.file("b.fmf"), dir.file("b.txt")}, 1},
        {{"build-fmf", dir.file("nogoal.stage"), dir.file("n.fmf"), dir.file("n.txt")}, 1},
        {{"build-set", dir.file("short"), dir.file("s.pnksd")}, 1},
        {{"dump", dir.file("nostart.fmf"), dir.file("nostart.stage")}, 0},
        {{"check", dir.file("nostart.fmf")}, 1},
        {{"build-fmf", dir.file("good.stage")}, 2},
        {{"unknown"}, 2},
        {{}, 2},
        {{"build-fmf", dir.file("missing.stage"), dir.file("m.fmf"), dir.file("m.txt")}, 3},
        {{"build-set", dir.file("missing"), dir.file("m.pnksd")}, 3},
        {{"dump", dir.file("missing.fmf")}, 3},
        {{"build-fmf", dir.file("good.stage"), blocked + ".fmf", blocked + ".txt"}, 4},
        {{"build-set", dir.file("set"), blocked + ".pnksd"}, 4},
        {{"dump", dir.file("nostart.fmf"), blocked + ".stage"}, 4},
    };
    for (const auto& c : cases) {
        // Joins the arguments so that a failure message shows which command was run.
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        const auto run = e2e::RunStageTool(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << line << "\n" << run.err;
        // The reason is printed: on standard error, or for check in its verdict line.
        if (c.exit_code != 0) {
            EXPECT_FALSE(run.err.empty() && run.out.empty()) << line;
        }
    }
}

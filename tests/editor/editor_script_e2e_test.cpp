// porunka-editor --headless --script through the real programs: files it saves
// match the stage tool's byte for byte, a stage it paints and proves is
// cleared by the game with the run it found, and scripts it cannot run are
// refused with their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

e2e::RunResult RunEditor(const std::string& script_text, const e2e::TempDir& dir, const std::string& target = "") {
    e2e::WriteFile(dir.file("script.txt"), script_text);
    std::vector<std::string> args = {"--headless", "--script", dir.file("script.txt")};
    if (!target.empty()) args.push_back(target);
    return e2e::Run(e2e::GameBinDir() + "/porunka-editor", args, 300);
}

// Files compared byte for byte, naming the first difference (not printing them).
testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                       << at;
}

std::string MapFolder() { return e2e::GameBinDir() + "/Data/マップデータ"; }

// A change and its reverse (the first room cut and pasted back): the document
// is the same, but as a changed one it goes through the writers.
const char* ChangeAndBack = "cut 0 0 19 14\npaste 0 0\n";

TEST(EditorScript, SavedFilesMatchTheStageToolByteForByte) {
    e2e::TempDir dir;
    const std::string sample_set = e2e::GameBinDir() + "/サンプルステージ.pnksd";
    const std::string map = MapFolder() + "/ステージ01.fmf", text = MapFolder() + "/ステージ01.txt";
    const std::string source = e2e::SourceDir() + "/data/stages/stage01.stage";
    ASSERT_EQ(e2e::RunStageTool({"dump", map, dir.file("dumped.stage")}).exit_code, 0);

    // The sample set, unchanged and through the writer (stage 3 changed and
    // changed back), is the set the stage tool built.
    auto run = RunEditor(std::string("open ") + sample_set + "\nsave " + dir.file("same.pnksd") + "\nstage 3\n" +
                             ChangeAndBack + "save " + dir.file("written.pnksd") + "\n",
                         dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string set_bytes = e2e::ReadFile(sample_set);
    EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file("same.pnksd")), set_bytes));
    EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file("written.pnksd")), set_bytes));

    // A built-in stage: as .fmf and .txt it is the stage tool's build, as a
    // source the stage tool's dump; and a source read back builds the same.
    run = RunEditor(std::string("open ") + map + "\n" + ChangeAndBack + "save " + dir.file("a.fmf") + "\nsave " +
                        dir.file("a.stage") + "\nopen " + source + "\n" + ChangeAndBack + "save " + dir.file("b.fmf") +
                        "\nsave " + dir.file("b.stage") + "\n",
                    dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file(std::string(name) + ".fmf")), e2e::ReadFile(map)));
        EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file(std::string(name) + ".txt")), e2e::ReadFile(text)));
        EXPECT_TRUE(
            SameBytes(e2e::ReadFile(dir.file(std::string(name) + ".stage")), e2e::ReadFile(dir.file("dumped.stage"))));
    }
}

TEST(EditorScript, AnUnchangedSetIsWrittenBackWithWhatLiesPastItsTexts) {
    e2e::TempDir dir;
    std::string bytes = e2e::ReadFile(e2e::GameBinDir() + "/サンプルステージ.pnksd");
    // A unit after the zero that ends a text: the game never reads it.
    const size_t at = 128 + 64 * 16 * 29 + 64 * 15 + 62;
    ASSERT_EQ(bytes.substr(at - 2, 4), std::string(4, '\0'));
    bytes[at] = 'x';
    e2e::WriteFile(dir.file("odd.pnksd"), bytes);
    const auto run = RunEditor("save " + dir.file("copy.pnksd") + "\nsave " + dir.file("same.pnksd") + "\n" +
                                   ChangeAndBack + "save\n",
                               dir, dir.file("odd.pnksd"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file("copy.pnksd")), bytes));
    EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file("odd.pnksd")), bytes)) << "TARGET is left alone";
    // The last save goes where the one before did, after a change: the set
    // as the game reads it.
    bytes[at] = 0;
    EXPECT_TRUE(SameBytes(e2e::ReadFile(dir.file("same.pnksd")), bytes));
}

// One room with a floor, walls, a start and a flag, and a pit of spikes.
const char* SmallStage = "fill 0 14 19 14 ##\n"
                         "fill 0 0 0 13 ##\n"
                         "fill 19 0 19 13 ##\n"
                         "fill 8 14 9 14 ^^\n"
                         "paint 2 13 S\n"
                         "paint 16 13 G\n";

TEST(EditorScript, APaintedStageIsProvedAndTheGameClearsItWithTheProof) {
    e2e::TempDir dir;
    const auto run = RunEditor(std::string("new-set\nstage 4\n") + SmallStage +
                                   "sign 1 1 はじめての　ステージ\n"
                                   "difficulty 2\n"
                                   "save " +
                                   dir.file("mine.pnksd") +
                                   "\n"
                                   "prove 30\n"
                                   "save-proof " +
                                   dir.file("proof.keys") +
                                   "\n"
                                   "testplay " +
                                   dir.file("proof.keys") + " 3000 cleared\n" + "stage 5\npaint 1 1 S\nstages\n",
                               dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 8), "cleared ") << run.out;
    EXPECT_NE(run.out.find("\n3 1 not-proved empty\n4 2 proved ok\n5 1 not-proved refused: no goal"), std::string::npos)
        << run.out;

    e2e::GameDir game;
    const auto played = e2e::RunGame({"--headless", "--no-draw", "--base-dir", game.path(), "--stage-set",
                                      dir.file("mine.pnksd"), "--custom-stage", "4", "--input", dir.file("proof.keys"),
                                      "--trace", game.file("trace.jsonl"), "--frames", "1200"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    bool cleared = false;
    for (const e2e::Json& frame : e2e::ReadTrace(game.file("trace.jsonl"))) {
        ASSERT_EQ(frame["death_state"].i(), 0) << "died at frame " << frame["frame"].i();
        if (frame["clear_state"].i() == 2) {
            cleared = true;
            break;
        }
    }
    EXPECT_TRUE(cleared);
}

TEST(EditorScript, TestPlayDiesWhereTheGirlDiesAndAClearFromTheStartProves) {
    e2e::TempDir dir;
    // Right from the start walks into the pit of spikes at columns 8 and 9;
    // from column 11 it reaches the flag.
    e2e::WriteFile(dir.file("right.keys"), "0 Right\n");
    const auto run = RunEditor(std::string(SmallStage) + "testplay " + dir.file("right.keys") + " 600 died\n" +
                                   "proved\n"
                                   "testplay-from 11 13 " +
                                   dir.file("right.keys") + " 600 cleared\n" +
                                   "proved\n"
                                   "testplay " +
                                   dir.file("right.keys") + " 10 running\n" +
                                   "fill 8 14 9 14 ##\n"
                                   "testplay " +
                                   dir.file("right.keys") + " 600 cleared\n" +
                                   "proved\n"
                                   "paint 5 5 ##\n"
                                   "proved\n"
                                   "undo\n"
                                   "proved\n",
                               dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines;
    for (size_t at = 0; at < run.out.size();) {
        const size_t end = run.out.find('\n', at);
        lines.push_back(run.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 9u) << run.out;
    EXPECT_EQ(lines[0].substr(0, 5), "died ");
    EXPECT_NE(lines[0].find(" 8 13"), std::string::npos) << "died on the spikes: " << lines[0];
    EXPECT_EQ(lines[1], "not-proved");
    EXPECT_EQ(lines[2].substr(0, 8), "cleared ");
    EXPECT_EQ(lines[3], "not-proved") << "a run from elsewhere proves nothing";
    EXPECT_EQ(lines[4], "running 10");
    EXPECT_EQ(lines[5].substr(0, 8), "cleared ");
    EXPECT_EQ(lines[6], "proved");
    EXPECT_EQ(lines[7], "not-proved");
    EXPECT_EQ(lines[8], "proved");
}

TEST(EditorScript, ChecksFailWithExitOneAndTheRestStillRuns) {
    e2e::TempDir dir;
    // The flag walled in: no run exists.
    const auto run = RunEditor(std::string(SmallStage) +
                                   "fill 15 11 17 11 ##\nfill 15 12 15 13 ##\nfill 17 12 17 13 ##\n"
                                   "prove 5\n"
                                   "expect-cell 2 13 1\n"
                                   "expect-cell 2 13 G\n"
                                   "save " +
                                   dir.file("walled.pnksd") + "\n",
                               dir);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.out.find("not-found"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("script.txt:10: check failed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("script.txt:12: check failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("script.txt:11:"), std::string::npos) << run.err;
    EXPECT_TRUE(e2e::FileExists(dir.file("walled.pnksd")));
}

TEST(EditorScript, ScriptsItCannotRunAreRefusedWithTheirLine) {
    struct Case {
        const char* script;
        const char* message; // on standard error after "script.txt:LINE: "
    };
    const std::vector<Case> cases = {
        {"# comment\n\nfrobnicate\n", ":3: unknown command 'frobnicate'"},
        {"paint 60 0 ##\n", ":1: cell (60, 0) is outside the stage"},
        {"paint 1 1 zz\n", ":1: 'zz' is neither a code"},
        {"paint 1 1\n", ":1: usage: paint COLUMN ROW CODE"},
        {"stage 31\n", ":1: the stage must be a whole number 1..30"},
        {"open /no/such/file.pnksd\n", ":1: /no/such/file.pnksd: no such file"},
        {"undo\n", ":1: nothing to undo"},
        {"difficulty 0\n", ":1: the difficulty must be a whole number 1..10"},
        {"resize 2 2\n", ":1: the stages of a set are always 3 x 3 rooms"},
        {"paint 2 13 S\nsave out.pnksd\n", ":2: out.pnksd: not saved: stage 1: no goal flag"},
        {"save out.fmf\n", ":1: out.fmf: a stage set is saved as a .pnksd file"},
        {"prove 5\n", ":1: the stage cannot be played: no start cell"},
        {"save-proof x.keys\n", ":1: no run to save"},
        {"testplay x.keys 0\n", ":1: the frames must be a whole number 1..10000000"},
        {"testplay-from 1 1 x.keys 10 won\n", ":1: the expected end is cleared, died or running"},
        {"testplay /no/such.keys 10\n", ":1: /no/such.keys"},
        {"\xEF\xBB\xBFpaint 2 13 S\nsave-proof x.keys\n", ":2: no run to save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        e2e::TempDir dir;
        const auto run = RunEditor(c.script, dir);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find(std::string("script.txt") + c.message), std::string::npos) << run.err;
    }
}

TEST(EditorScript, ForceSaveWritesWhatTheGameWouldRefuse) {
    e2e::TempDir dir;
    const auto run = RunEditor("paint 2 13 S\nforce-save " + dir.file("forced.pnksd") + "\n", dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(dir.file("forced.pnksd")).size(), 111848u);
}

} // namespace

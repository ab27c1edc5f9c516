// The shell seen from outside: exit codes, messages, save.dat, the trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e.h"

using e2e::GameDir;
using e2e::Json;
using e2e::ReadFile;
using e2e::ReadTrace;
using e2e::RunGame;
using e2e::WriteFile;

namespace {

const std::string SaveFailed = "セーブデータの読み書きに失敗しました。";

// Builds the 46 bytes of a fresh save: an 8-byte tag at 0, two version bytes at 8, 32 stage bytes
// at 10 and four option bytes at 42. Other tests patch or cut this string by those offsets, so a
// change of layout here must be carried into them.
std::string NewSaveBytes() {
    std::string b = "SAVEQRV0";
    b += '\x01';
    b += '\x01';
    std::string stages(32, '\0');
    stages[0] = 1;
    stages[30] = '\xFF';
    stages[31] = '\xFF';
    b += stages;
    // The explicit length 4 is needed because the third byte is zero; built from the bare literal,
    // the string would stop after two bytes.
    b += std::string("\x01\x01\x00\x01", 4);
    return b;
}

// Runs the game on the given folder with a frame limit, so that a run sitting on the title still
// ends. Options in extra follow the fixed ones.
e2e::RunResult RunHeadless(const GameDir& dir, std::vector<std::string> extra, int frames = 5) {
    std::vector<std::string> args = {"--headless", "--base-dir", dir.path(), "--frames", std::to_string(frames)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

} // namespace

// With no save.dat written beforehand, the game must create one equal to NewSaveBytes. Frames
// count from 0, so 200 of them end at 199, and the traced open values repeat the stage bytes of
// the save.
TEST(Start, CreatesSaveFileAndSitsOnTheTitle) {
    GameDir dir;
    const auto run = RunHeadless(dir, {"--trace", dir.file("t.jsonl")}, 200);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ReadFile(dir.file("save.dat")), NewSaveBytes());
    const auto trace = ReadTrace(dir.file("t.jsonl"));
    ASSERT_EQ(trace.size(), 200u);
    EXPECT_EQ(trace.front()["frame"].i(), 0);
    EXPECT_EQ(trace.back()["frame"].i(), 199);
    EXPECT_EQ(trace.back()["scene"].i(), 10);
    EXPECT_EQ(trace.back()["open"][0].i(), 1);
    EXPECT_EQ(trace.back()["open"][1].i(), 0);
    EXPECT_EQ(trace.back()["open"][30].i(), 255);
}

// Save files that the game must refuse, and ones it must read.
TEST(Start, SaveFileTable) {
    struct Case {
        const char* name;
        std::string bytes;
        bool refused;
    };
    // The version is stored low byte first: bytes 00 01 read as 0x0100 and 02 01 as 0x0102. Byte 9
    // is already 1 in a new save, so v102 changes byte 8 alone.
    std::string v100 = NewSaveBytes();
    v100[8] = 0;
    v100[9] = 1;
    std::string v102 = NewSaveBytes();
    v102[8] = 2;
    std::string wrong_tag = NewSaveBytes();
    wrong_tag[7] = '1';
    // The length cases sit on both sides of the 10-byte header: nine bytes are refused, ten are
    // read even though no stage or option bytes follow. The wrong magic and wrong tag cases keep
    // the rest of the save intact, so the changed letter alone causes the refusal.
    std::vector<Case> cases = {
        {"empty", "", true},
        {"nine bytes", NewSaveBytes().substr(0, 9), true},
        {"magic only", "SAVEQRV0", true},
        {"wrong magic", "SAVXQRV0" + NewSaveBytes().substr(8), true},
        {"wrong tag", wrong_tag, true},
        {"version 0x0102", v102, true},
        {"version 0x0100", v100, false},
        {"exactly the header", NewSaveBytes().substr(0, 10), false},
    };
    for (const Case& c : cases) {
        GameDir dir;
        WriteFile(dir.file("save.dat"), c.bytes);
        const auto run = RunHeadless(dir, {});
        if (c.refused) {
            EXPECT_EQ(run.exit_code, 255) << c.name;
            EXPECT_NE(run.err.find(SaveFailed), std::string::npos) << c.name << ": " << run.err;
        } else {
            EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
        }
        // Reading never rewrites the file.
        EXPECT_EQ(ReadFile(dir.file("save.dat")), c.bytes) << c.name;
    }
}

// A short file gives what it holds; the rest keeps the start-up defaults.
TEST(Start, ShortSaveFileKeepsDefaultsPastItsEnd) {
    GameDir dir;
    std::string bytes = NewSaveBytes().substr(0, 10) + std::string("\x01\x01\x01\x00\x01", 5);
    // Ten header bytes and five stage bytes, so the file ends after stage byte 4. The length 5
    // keeps the zero in the fourth place from ending the string.
    WriteFile(dir.file("save.dat"), bytes);
    const auto run = RunHeadless(dir, {"--trace", dir.file("t.jsonl")}, 1);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json last = ReadTrace(dir.file("t.jsonl")).back();
    // Bytes 0 to 4 come from the file; byte 1 is 1 here but 0 in a new save, which shows that the
    // file was read. From byte 5 on the new-save values stand, including 255 in the last two, and
    // so do all four options.
    const int expected_open[32] = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255};
    for (int k = 0; k < 32; ++k) EXPECT_EQ(last["open"][k].i(), expected_open[k]) << "byte " << k;
    const int expected_options[4] = {1, 1, 0, 1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(last["options"][k].i(), expected_options[k]) << "option " << k;
}

TEST(Start, OptionBytesAreTakenAsTheyStand) {
    GameDir dir;
    std::string bytes = NewSaveBytes();
    // Offset 42 is the first option byte (8 + 2 + 32) and 45 the last. The 2 must show up in the
    // trace as 2, not reduced to 1.
    bytes[42] = 2; // music: neither on nor off
    bytes[45] = 0;
    WriteFile(dir.file("save.dat"), bytes);
    const auto run = RunHeadless(dir, {"--trace", dir.file("t.jsonl")}, 1);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json last = ReadTrace(dir.file("t.jsonl")).back();
    EXPECT_EQ(last["options"][0].i(), 2);
    EXPECT_EQ(last["options"][3].i(), 0);
}

// Missing pictures and sounds stop the game with their message; pictures are
// checked first.
TEST(Loading, MissingFilesTable) {
    // The message field is a key, "texture" or "sound", that picks one of the two texts below. In
    // the last case both kinds are missing with the sound listed first, yet the texture message is
    // expected.
    struct Case {
        std::vector<std::string> remove;
        const char* message;
    };
    const std::string texture = "テクスチャの読み込みに失敗しました。";
    const std::string sound = "サウンドの読み込みに失敗しました。";
    std::vector<Case> cases = {
        {{"Data/テクスチャ/血.png"}, "texture"},
        {{"Data/効果音/風船入手.wav"}, "sound"},
        {{"Data/音楽/スタッフクレジット.mp3"}, "sound"},
        {{"Data/効果音/ジャンプ.mp3", "Data/テクスチャ/オールステージクリア.png"}, "texture"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps removals from adding up; a picture removed earlier
        // would otherwise hide the sound message of a later case.
        GameDir dir;
        for (const auto& f : c.remove) std::filesystem::remove(dir.file(f));
        const auto run = RunHeadless(dir, {});
        EXPECT_EQ(run.exit_code, 255) << c.remove[0];
        // Wrapping message in a std::string makes this a comparison of text; two plain char
        // pointers would be compared by address.
        const std::string& expected = std::string(c.message) == "texture" ? texture : sound;
        const std::string& other = std::string(c.message) == "texture" ? sound : texture;
        EXPECT_NE(run.err.find(expected), std::string::npos) << c.remove[0] << ": " << run.err;
        // The other message must be absent too, which shows that the game stopped at the first
        // kind of failure instead of reporting both.
        EXPECT_EQ(run.err.find(other), std::string::npos) << c.remove[0] << ": " << run.err;
    }
}

TEST(Pacing, MeasuredFrameRateAppearsAtTheSixtyFirstFrame) {
    GameDir dir;
    const auto run = RunHeadless(dir, {"--trace", dir.file("t.jsonl")}, 200);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto trace = ReadTrace(dir.file("t.jsonl"));
    ASSERT_EQ(trace.size(), 200u);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(trace[k]["fps"].num(), 0.0) << "frame " << k;
    // On the virtual clock every window of 60 frames lasts exactly 1000 ms.
    const float expected = 1000.0f / (1000.0f / 60.0f);
    // The comparison is exact, so the expected value is worked out through the same float
    // divisions rather than written as 60, which rounding could miss. Index 60 is the sixty-first
    // frame.
    for (int k = 60; k < 200; ++k) EXPECT_EQ(trace[k]["fps"].f(), expected) << "frame " << k;
}

TEST(CommandLine, BadOptionsAndScriptsTable) {
    e2e::TempDir dir;
    // Jump is not a key name, which makes the second line malformed. The other script has
    // well-formed lines, but its frame numbers go back from 10 to 5.
    WriteFile(dir.file("bad.keys"), "0 -\n10 Enter+Jump\n");
    WriteFile(dir.file("backwards.keys"), "10 Enter\n5 -\n");
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // Each expected text is a fragment that the error output must contain: the option at fault,
    // the script's file name or part of the message. "--frames" stands last on its command line
    // and so has no value, and "nothing" lacks the frame:path form.
    std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--input", dir.file("missing.keys")}, "missing.keys"},
        {{"--input", dir.file("bad.keys")}, "bad.keys"},
        {{"--input", dir.file("backwards.keys")}, "backwards.keys"},
        {{"--stage", "31"}, "--stage"},
        {{"--frames"}, "--frames"},
        {{"--screenshot", "nothing"}, "--screenshot"},
        {{"one.pnksd", "two.pnksd"}, "only one stage set"},
        {{"one.pnksd", "--stage", "3"}, "cannot be combined"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunGame(args, 30);
        EXPECT_NE(run.exit_code, 0) << c.args[0];
        // A result of -1 would pass the check for nonzero above, so it is ruled out separately:
        // the game has to end by itself with an error.
        EXPECT_NE(run.exit_code, -1) << c.args[0] << " crashed or hung";
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.args[0] << ": " << run.err;
    }
    // The malformed line is named.
    const auto run = RunGame({"--headless", "--input", dir.file("bad.keys")}, 30);
    EXPECT_NE(run.err.find("2"), std::string::npos) << run.err;
}

TEST(CommandLine, VersionPrintsTheVersion) {
    const auto run = RunGame({"--version"}, 30);
    EXPECT_EQ(run.exit_code, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // output begins with the text, leaving the rest of the version open.
    EXPECT_EQ(run.out.rfind("porunka 1.", 0), 0u) << run.out;
}

// A set named without an option, as a file manager runs the game: opened as the
// dialog would, its select screen from the first frame; a file that is not a
// readable set gets the game's own message.
TEST(CommandLine, NamedStageSetTable) {
    GameDir dir;
    WriteFile(dir.file("notes.pnksd"), "not a stage set at all");
    const std::string StageFailed = "ステージの読み込みに失敗しました。";
    struct Case {
        const char* name;
        std::string path;
        int exit_code;
        int last_scene; // -1: the game ends before a frame
        bool message;
    };
    // A missing file gives the message but leaves the game running on the title, scene 10. A file
    // that exists but cannot be read as a set ends it with 255 before a frame is traced.
    const Case cases[] = {
        {"the sample set", e2e::GameBinDir() + "/サンプルステージ.pnksd", 0, 50, false},
        {"a missing file", dir.file("missing.pnksd"), 0, 10, true},
        {"a file that is not a set", dir.file("notes.pnksd"), 255, -1, true},
    };
    for (const Case& c : cases) {
        const std::string trace = dir.file("t.jsonl");
        // The cases share one folder and one trace path. Without this removal, the last case,
        // which must leave no frames, would read the trace of the case before it.
        std::filesystem::remove(trace);
        const auto run = RunHeadless(dir, {c.path, "--trace", trace}, 20);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find(StageFailed) != std::string::npos, c.message) << c.name << ": " << run.err;
        const auto frames = ReadTrace(trace);
        if (c.last_scene < 0) {
            EXPECT_TRUE(frames.empty()) << c.name;
            // Without frames, front() and back() below would be undefined, so the case ends here.
            continue;
        }
        ASSERT_EQ(frames.size(), 20u) << c.name;
        // Checking both the first and the last frame shows that the scene is there from the start,
        // with no title before the select screen, and is still there at the end.
        EXPECT_EQ(frames.front()["scene"].i(), c.last_scene) << c.name;
        EXPECT_EQ(frames.back()["scene"].i(), c.last_scene) << c.name;
    }
}

// EXPECT does not stop the loop, so one run reports by name each option whose text is not found in
// the standard output.
TEST(CommandLine, HelpListsTheOptions) {
    const auto run = RunGame({"--help"}, 30);
    EXPECT_EQ(run.exit_code, 0);
    for (const char* option :
         {"--headless", "--no-draw", "--frames", "--input", "--record", "--trace", "--screenshot", "--base-dir",
          "--seed", "--stage", "--stage-set", "--custom-stage", "--windowed", "--fullscreen", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

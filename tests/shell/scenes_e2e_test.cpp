// Scenes, fades, key scripts and random numbers seen through the real game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/file_formats.h"
#include "support/e2e.h"
#include "support/stage_files.h"

using e2e::GameDir;
using e2e::Json;
using e2e::ReadTrace;
using e2e::RunGame;
using e2e::WriteFile;

namespace {

std::vector<std::string> Headless(const GameDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--base-dir", dir.path(), "--trace", dir.file("t.jsonl")};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The brightest channel value anywhere in a screenshot.
int BrightestChannel(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int brightest = 0;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            for (int c = 0; c < 3; ++c) brightest = std::max<int>(brightest, row[4 * x + c]);
    }
    SDL_FreeSurface(s);
    return brightest;
}

// A custom stage set whose stage 1 is one closed room with a start and a goal.
std::string SmallStageSet() {
    stagefile::StageSetBytes set;
    auto cell = [&](int column, int row, TileCode code) { set.Cell(0, column, row) = code; };
    for (int column = 0; column < 20; ++column) {
        cell(column, 0, Tile::Block);
        cell(column, 14, Tile::Block);
    }
    for (int row = 0; row < 15; ++row) {
        cell(0, row, Tile::Block);
        cell(19, row, Tile::Block);
    }
    cell(2, 13, Tile::Start);
    cell(17, 13, Tile::Goal);
    return set.bytes;
}

} // namespace

// A stage start: 52 frames of fade-out in scene 31, 52 of fade-in in scene
// 100, and the overlay goes from nearly clear to black and back.
TEST(Fades, StageStartFadesOutAndInFiftyTwoFramesEach) {
    GameDir dir;
    const auto run =
        RunGame(Headless(dir, {"--stage", "1", "--frames", "110", "--screenshot", "0:" + dir.file("f0.png"),
                               "--screenshot", "51:" + dir.file("f51.png"), "--screenshot", "52:" + dir.file("f52.png"),
                               "--screenshot", "103:" + dir.file("f103.png")}));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto trace = ReadTrace(dir.file("t.jsonl"));
    ASSERT_EQ(trace.size(), 110u);
    for (int k = 0; k < 110; ++k) {
        const int scene = k < 52 ? 31 : 100;
        const int fade = k < 104 ? 1 : 0;
        EXPECT_EQ(trace[k]["scene"].i(), scene) << "frame " << k;
        EXPECT_EQ(trace[k]["fade"].i(), fade) << "frame " << k;
    }
    EXPECT_GT(BrightestChannel(dir.file("f0.png")), 100);   // opacity 5
    EXPECT_EQ(BrightestChannel(dir.file("f51.png")), 0);    // opacity 255
    EXPECT_LE(BrightestChannel(dir.file("f52.png")), 6);    // opacity 250
    EXPECT_GT(BrightestChannel(dir.file("f103.png")), 100); // opacity 0
}

// Escape during a fade ends the program at once, with exit code 0.
TEST(Fades, EscapeDuringAFadeEndsTheProgram) {
    for (int escape_frame : {20, 60}) {
        GameDir dir;
        WriteFile(dir.file("k.keys"), "0 -\n" + std::to_string(escape_frame) + " Escape\n");
        const auto run = RunGame(Headless(dir, {"--stage", "1", "--frames", "200", "--input", dir.file("k.keys")}));
        EXPECT_EQ(run.exit_code, 0) << run.err;
        const auto trace = ReadTrace(dir.file("t.jsonl"));
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back()["frame"].i(), escape_frame);
        EXPECT_EQ(trace.back()["fade"].i(), 1);
    }
}

// Enter on the title serves the menu in the same pass of the main loop: the
// menu frame drawn right after it still sees the keys of the title frame, so a
// Down that lasts only that one frame is never seen.
TEST(Scenes, TitleEnterAndTheMenuShareOnePass) {
    struct Case {
        const char* script;
        int cursor;
    };
    const Case cases[] = {
        {"0 -\n10 Enter\n11 Down\n12 -\n", 0},
        {"0 -\n10 Enter\n12 Down\n13 -\n", 1},
    };
    for (const Case& c : cases) {
        GameDir dir;
        WriteFile(dir.file("k.keys"), c.script);
        const auto run = RunGame(Headless(dir, {"--frames", "20", "--input", dir.file("k.keys")}));
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const auto trace = ReadTrace(dir.file("t.jsonl"));
        EXPECT_EQ(trace[9]["scene"].i(), 10);
        EXPECT_EQ(trace[10]["scene"].i(), 20);
        EXPECT_EQ(trace.back()["menu_cursor"].i(), c.cursor) << c.script;
    }
}

// Keys recorded from a scripted run replay to exactly the same game.
TEST(KeyScripts, RecordedKeysReplayToTheSameTrace) {
    GameDir dir;
    WriteFile(dir.file("k.keys"), "0 -\n104 Right\n150 Right+Z\n160 Right\n230 Left+Z\n240 -\n300 Z\n301 -\n");
    const auto first =
        RunGame({"--headless", "--base-dir", dir.path(), "--stage", "1", "--frames", "400", "--input",
                 dir.file("k.keys"), "--record", dir.file("rec.keys"), "--trace", dir.file("a.jsonl"), "--seed", "3"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto second = RunGame({"--headless", "--base-dir", dir.path(), "--stage", "1", "--frames", "400", "--input",
                                 dir.file("rec.keys"), "--trace", dir.file("b.jsonl"), "--seed", "3"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const std::string a = e2e::ReadFile(dir.file("a.jsonl"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, e2e::ReadFile(dir.file("b.jsonl")));
    // She really moved.
    EXPECT_NE(ReadTrace(dir.file("a.jsonl")).back()["player"]["x"].num(),
              ReadTrace(dir.file("a.jsonl"))[104]["player"]["x"].num());
}

// The custom stage start draws its background at random: fixed by --seed,
// different from run to run without it.
TEST(Random, SeedFixesTheRandomNumbers) {
    GameDir dir;
    WriteFile(dir.file("set.pnksd"), SmallStageSet());
    auto background = [&](std::vector<std::string> seed) {
        std::vector<std::string> args = {
            "--headless",     "--no-draw", "--base-dir", dir.path(), "--stage-set", dir.file("set.pnksd"),
            "--custom-stage", "1",         "--frames",   "2",        "--trace",     dir.file("t.jsonl")};
        args.insert(args.end(), seed.begin(), seed.end());
        const auto run = RunGame(args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        const auto trace = ReadTrace(dir.file("t.jsonl"));
        return trace.empty() ? -1 : trace.back()["background"].i();
    };
    const int seeded = background({"--seed", "12345"});
    EXPECT_GE(seeded, 1);
    EXPECT_LE(seeded, 30);
    EXPECT_EQ(background({"--seed", "12345"}), seeded);
    std::vector<int> unseeded;
    for (int k = 0; k < 4; ++k) unseeded.push_back(background({}));
    bool differ = false;
    for (int b : unseeded) differ = differ || b != unseeded[0];
    EXPECT_TRUE(differ) << "four unseeded runs drew the same background " << unseeded[0];
}

// The stage solver through the real programs: stagetool solve finds a run for
// each small hand-made stage, and the game itself, started on its own with the
// written key script, clears the stage; the mechanic each stage is built
// around shows in the game's trace.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Runs stagetool and the game and judges them by exit code, printed text, files written and the
// game's frame-by-frame trace. For a hand-made stage, a table row names the stage, its trap count
// and a check. The parameterised test solves it, PlayBuiltIn replays the script in the game,
// ReadPlay reduces the trace to a verdict, and the row's check then reads the same trace. The
// other tests cover repeatability, the verify command, whole stage sets and refused input.
// Throughout, the tool's exit code is 0 for success, 1 for a stage not cleared and 2 for input it
// cannot use.
std::string StagePath(const std::string& name) { return e2e::SourceDir() + "/tests/solver/stages/" + name + ".stage"; }

// A figure printed by the tool, e.g. "cleared in (\d+) frames".
double Figure(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) {
        // The failure recorded here does not stop the caller, which goes on with -1. It is needed
        // because -1 would by itself satisfy an upper bound such as EXPECT_LT(..., 10.0).
        ADD_FAILURE() << "no '" << pattern << "' in:\n" << text;
        return -1;
    }
    // Group 1 holds the number, so each pattern needs a parenthesised part that std::stod can
    // read; it throws on text that does not start as a number.
    return std::stod(m[1].str());
}

// At most one of cleared and died is set, since ReadPlay stops at the first of the two events.
// clear_frame stays -1 unless the stage was cleared, while trace keeps all lines, also those after
// the event.
struct Play {
    bool cleared = false;
    bool died = false;
    int clear_frame = -1;
    std::vector<e2e::Json> trace;
};

Play ReadPlay(const std::string& trace_path) {
    Play play;
    play.trace = e2e::ReadTrace(trace_path);
    for (const e2e::Json& line : play.trace) {
        // Death is tested before the clear, so a line showing both counts as a death. Across lines
        // the earlier event wins: a clear at frame 300 followed by a death at 310 is still a
        // clear.
        if (line["death_state"].i() == 1) {
            play.died = true;
            break;
        }
        if (line["clear_state"].i() == 2) {
            play.cleared = true;
            play.clear_frame = line["frame"].i();
            break;
        }
    }
    return play;
}

// The game alone, with a stage source installed as built-in stage 7 (the
// solver installs it under another number), playing a key script.
Play PlayBuiltIn(const std::string& stage_source, const std::string& script) {
    e2e::GameDir dir;
    const std::string maps = dir.path() + "/Data/マップデータ/";
    const e2e::RunResult built =
        e2e::RunStageTool({"build-fmf", stage_source, maps + "ステージ07.fmf", maps + "ステージ07.txt"});
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void.
    // After a failed build the game is therefore still run.
    EXPECT_EQ(built.exit_code, 0) << built.err;
    const std::string trace = dir.file("trace.jsonl");
    const e2e::RunResult run = e2e::RunGame({"--headless", "--no-draw", "--base-dir", dir.path(), "--stage", "7",
                                             "--input", script, "--trace", trace, "--frames", "5000"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The trace lies inside dir, so it is read into memory here, before dir goes out of scope. If
    // it shows neither a death nor a clear, both flags stay false.
    return ReadPlay(trace);
}

// The result refers into `line`, which must outlive it. Callers first skip lines whose traps list
// is empty, so entry 0 exists when they ask for it.
const e2e::Json& Trap(const e2e::Json& line, size_t n) { return line["traps"][n]; }

// ---------------------------------------------------------------------------

struct SolvableStage {
    const char* name;
    // Compared for equality with the count the solver prints, so a run that sets off an extra trap
    // fails as well.
    int traps_set_off;
    // What the run must show in the game's trace to have met the stage's point.
    std::function<void(const std::vector<e2e::Json>&)> shows;
};

// Each row needs a source file of the same name in the stages folder. The checks scan the whole
// trace and mostly use flags that stay true once set, so one matching line is enough. An ASSERT
// inside a check leaves only that lambda.
const SolvableStage SolvableStages[] = {
    {"flat", 0,
     [](const std::vector<e2e::Json>& trace) {
         // The origin moves left as the view moves right, so -640 is the room one screen width,
         // 640 px, to the right of the first.
         bool next_room = false;
         for (const e2e::Json& t : trace) next_room = next_room || t["origin"][0].i() == -640;
         EXPECT_TRUE(next_room) << "the run never reached the second room";
     }},
    {"gap", 0,
     [](const std::vector<e2e::Json>& trace) {
         // y grows downwards, so y < 352 means higher than that line. Both x bounds and the height
         // must hold on the same trace line.
         bool over_the_pit_in_the_air = false;
         for (const e2e::Json& t : trace) {
             const float x = t["player"]["x"].f(), y = t["player"]["y"].f();
             over_the_pit_in_the_air = over_the_pit_in_the_air || (x > 288 && x < 336 && y < 352);
         }
         EXPECT_TRUE(over_the_pit_in_the_air);
     }},
    {"balloon", 0,
     [](const std::vector<e2e::Json>& trace) {
         bool carried = false;
         for (const e2e::Json& t : trace) carried = carried || t["player"]["mode"].i() == 1;
         EXPECT_TRUE(carried) << "the wall was crossed without the balloon";
     }},
    {"door", 0,
     [](const std::vector<e2e::Json>& trace) {
         // A key counts as used when a line without it follows a line with it: held values 0, 1,
         // 1, 0 set key_used on the fourth line, whereas 0, 0 never does.
         bool key_taken = false, key_used = false;
         for (const e2e::Json& t : trace) {
             const bool holds = t["player"]["keys"][0].i() == 1;
             key_used = key_used || (key_taken && !holds);
             key_taken = key_taken || holds;
         }
         EXPECT_TRUE(key_taken && key_used);
     }},
    {"bait", 1,
     [](const std::vector<e2e::Json>& trace) {
         bool stuck = false;
         for (const e2e::Json& t : trace) {
             if (t["traps"].items.empty()) continue;
             const e2e::Json& spike = Trap(t, 0);
             // Assigned afresh on each line, not accumulated, so the final check sees the state on
             // the last line that has traps. Until the spike reaches state 2 she must stay left of
             // it, and the first line that breaks this ends the check.
             stuck = spike["state"].i() == 2;
             if (!stuck) {
                 ASSERT_LT(t["player"]["x"].f(), spike["x"].f())
                     << "passed under the spike before it fell, frame " << t["frame"].i();
             }
         }
         EXPECT_TRUE(stuck) << "the spike never fell";
     }},
    // The harder patterns.
    {"balloon_climb", 0,
     [](const std::vector<e2e::Json>& trace) {
         bool carried = false, rooms[3] = {};
         for (const e2e::Json& t : trace) {
             carried = carried || t["player"]["mode"].i() == 1;
             // Origins 0, -480 and -960 give rooms 0, 1 and 2. Integer division cuts off the rest,
             // so -700 in the middle of a scroll gives 1. The range test below keeps other values
             // from indexing outside rooms.
             const int room = -t["origin"][1].i() / 480;
             if (room >= 0 && room < 3) rooms[room] = true;
         }
         EXPECT_TRUE(carried);
         EXPECT_TRUE(rooms[0] && rooms[1] && rooms[2]) << "the climb did not pass through all three rooms";
     }},
    {"hazard_wait", 0,
     [](const std::vector<e2e::Json>& trace) {
         // Short of the shaft (x 320) she stops or turns back while the hazard is low.
         bool held_back = false;
         for (const e2e::Json& t : trace) {
             if (t["traps"].items.empty()) continue;
             const float x = t["player"]["x"].f();
             // All of this must hold on one line: a stop while the hazard is high does not count.
             // mover_y also grows downwards, so a value above 320 is the low position.
             held_back =
                 held_back || (x > 200 && x < 304 && t["player"]["vx"].f() <= 0 && Trap(t, 0)["mover_y"].i() > 320);
         }
         EXPECT_TRUE(held_back) << "she never waited for the hazard";
     }},
    {"tall_slides", 0,
     [](const std::vector<e2e::Json>& trace) {
         // Up from the bottom room row to the top one and back down.
         int top_at = -1, back_at = -1;
         for (size_t k = 0; k < trace.size(); ++k) {
             const int room = -trace[k]["origin"][1].i() / 480;
             // The room number alone would be too early: with the origin at -479, 479 / 480 is
             // already 0 while the view still slides. Requiring scroll 0 waits until the top room
             // has settled.
             if (room == 0 && trace[k]["scroll"].i() == 0 && top_at < 0) top_at = static_cast<int>(k);
             // The climb starts in the bottom room, so room 2 counts only after the top has been
             // reached.
             if (room == 2 && top_at >= 0 && back_at < 0) back_at = static_cast<int>(k);
         }
         EXPECT_GE(top_at, 0) << "never in the top room";
         EXPECT_GT(back_at, top_at) << "never back in the bottom room";
     }},
    {"keys_order", 0,
     [](const std::vector<e2e::Json>& trace) {
         int first_held[3] = {-1, -1, -1};
         for (const e2e::Json& t : trace)
             for (int k = 0; k < 3; ++k)
                 if (first_held[k] < 0 && t["player"]["keys"][k].i() == 1) first_held[k] = t["frame"].i();
         // A key never held keeps -1, which also fails the strict comparisons below. Two keys
         // first held on the same frame fail too.
         EXPECT_GE(first_held[0], 0);
         EXPECT_GT(first_held[1], first_held[0]);
         EXPECT_GT(first_held[2], first_held[1]);
     }},
    {"ice_ditch", 0,
     [](const std::vector<e2e::Json>& trace) {
         bool on_ice = false, rested = false;
         for (const e2e::Json& t : trace) {
             const e2e::Json& p = t["player"];
             // Set before `rested` is worked out, so standing on the block counts only once she
             // has been on ice. Column 13 begins at 13 * 32 = 416; the x range 402 to 446 also
             // accepts her up to 14 px to its left.
             on_ice = on_ice || p["on_ice"].i() == 1;
             // Off the ice and standing on the last plain block (column 13) before the ditch.
             rested = rested || (on_ice && p["airborne"].i() == 0 && p["on_ice"].i() == 0 && p["x"].f() > 402 &&
                                 p["x"].f() < 446);
         }
         EXPECT_TRUE(on_ice);
         EXPECT_TRUE(rested) << "she never stood on the block before the ditch";
     }},
    {"break_stairs", 0,
     [](const std::vector<e2e::Json>& trace) {
         // Standing on each shelf in turn: rows 12, 10, 8 and 6.
         bool stood[4] = {};
         for (const e2e::Json& t : trace) {
             const float y = t["player"]["y"].f();
             // The four heights are 352, 288, 224 and 160. Row 12 has its top at 12 * 32 = 384 and
             // she stands 32 px above it, at 352. The exact comparison works because these whole
             // numbers have exact float values.
             for (int k = 0; k < 4; ++k)
                 stood[k] = stood[k] || (t["player"]["airborne"].i() == 0 && y == static_cast<float>(352 - 64 * k));
         }
         for (int k = 0; k < 4; ++k) EXPECT_TRUE(stood[k]) << "shelf " << k + 1;
     }},
    {"bouncer_corridor", 0,
     [](const std::vector<e2e::Json>& trace) {
         bool before = false, past = false;
         for (const e2e::Json& t : trace) {
             if (t["traps"].items.empty()) continue;
             const float x = t["player"]["x"].f(), bx = Trap(t, 0)["x"].f();
             EXPECT_EQ(Trap(t, 0)["state"].i(), 5);
             // The bouncer's x is read anew on each line, so the check follows it if it moves.
             // With bx at 300 she must first be seen left of 284 and on a later line right of 332;
             // merely being on the far side is not enough.
             before = before || x + 16 < bx;
             past = past || (before && x > bx + 32);
         }
         EXPECT_TRUE(past) << "she never got past the bouncer";
     }},
};

class SolvableStageTest : public ::testing::TestWithParam<SolvableStage> {};

TEST_P(SolvableStageTest, SolvedRunClearsTheStageInTheGame) {
    const SolvableStage& stage = GetParam();
    e2e::TempDir dir;
    const std::string script = dir.file("run.keys");
    const e2e::RunResult solved =
        e2e::RunStageTool({"solve", StagePath(stage.name), "--out", script, "--seconds", "10"});
    // Fatal, because without a solved run there is no script to play in the game.
    ASSERT_EQ(solved.exit_code, 0) << solved.out << solved.err;
    EXPECT_LT(Figure(solved.out, R"(frames simulated in ([0-9.]+) s)"), 10.0);
    // The count includes the first frame of play, which is trace frame 104. A run of 100 frames
    // must therefore clear at 104 + 100 - 1 = 203, as checked below.
    const int frames = static_cast<int>(Figure(solved.out, R"(cleared in (\d+) frames)"));
    EXPECT_EQ(Figure(solved.out, R"((\d+) traps set off)"), stage.traps_set_off);

    const Play play = PlayBuiltIn(StagePath(stage.name), script);
    // Also fatal, so that the stage's own check does not add misleading failures about a run that
    // never finished. The script is printed to let the run be replayed.
    ASSERT_TRUE(play.cleared) << "the game did not clear " << stage.name << " with\n" << e2e::ReadFile(script);
    EXPECT_FALSE(play.died);
    // Play begins at frame 104, after the fade-out and fade-in of the stage start.
    EXPECT_EQ(play.clear_frame, 104 + frames - 1);
    stage.shows(play.trace);
}

// The stage name becomes the last part of the test's name, so a single stage can be picked with a
// filter. gtest requires these names to be unique and made of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(HandMade, SolvableStageTest, ::testing::ValuesIn(SolvableStages),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Solver, StageWithoutAPathIsReportedWithinItsLimit) {
    e2e::TempDir dir;
    const std::string script = dir.file("run.keys");
    const auto began = std::chrono::steady_clock::now();
    const e2e::RunResult solved = e2e::RunStageTool({"solve", StagePath("walled"), "--out", script, "--seconds", "8"});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(solved.exit_code, 1) << solved.out << solved.err;
    // The time is measured around the whole program run, so 5 s are allowed on top of the 8 s
    // search limit for starting up and finishing.
    EXPECT_LT(took, 8.0 + 5.0);
    EXPECT_NE(solved.out.find("no run found"), std::string::npos) << solved.out;
    // How far it got: the closest approach stays outside the walls round the flag.
    EXPECT_GT(Figure(solved.out, R"(closest approach: ([0-9.]+) px)"), 32.0);
    EXPECT_GT(Figure(solved.out, R"((\d+) states explored)"), 0);
    // A failed search must leave no script behind, so the presence of the file can be taken as a
    // sign of a solution.
    EXPECT_FALSE(e2e::FileExists(script));
}

TEST(Solver, SolvingTwiceWritesTheSameScript) {
    e2e::TempDir dir;
    for (const char* name : {"balloon", "bait"}) {
        const std::string first = dir.file(std::string(name) + "1.keys"),
                          second = dir.file(std::string(name) + "2.keys");
        ASSERT_EQ(e2e::RunStageTool({"solve", StagePath(name), "--out", first}).exit_code, 0);
        ASSERT_EQ(e2e::RunStageTool({"solve", StagePath(name), "--out", second}).exit_code, 0);
        // Whole files can be compared, since both runs name the same target in the opening comment
        // line. Each comes from a separate run of the tool, so a search that depended on timing
        // would show up as a difference.
        EXPECT_EQ(e2e::ReadFile(first), e2e::ReadFile(second)) << name;
    }
}

TEST(Solver, MapFileIsSolvedLikeItsSource) {
    e2e::TempDir dir;
    const std::string map = dir.file("gap.fmf"), from_source = dir.file("source.keys"), from_map = dir.file("map.keys");
    ASSERT_EQ(e2e::RunStageTool({"build-fmf", StagePath("gap"), map, dir.file("gap.txt")}).exit_code, 0);
    ASSERT_EQ(e2e::RunStageTool({"solve", StagePath("gap"), "--out", from_source}).exit_code, 0);
    const e2e::RunResult solved = e2e::RunStageTool({"solve", map, "--out", from_map});
    ASSERT_EQ(solved.exit_code, 0) << solved.out << solved.err;
    // The scripts differ only in the target named in their first comment line.
    auto body = [](const std::string& script) { return script.substr(script.find('\n')); };
    // `body` keeps everything from the first line break on. A script without one would make find
    // return npos and substr throw.
    EXPECT_EQ(body(e2e::ReadFile(from_source)), body(e2e::ReadFile(from_map)));
    // The target of verify may be a built map as well as a stage source.
    EXPECT_EQ(e2e::RunStageTool({"verify", from_map, map}).exit_code, 0);
}

// ---------------------------------------------------------------------------

TEST(Verify, ClearsOnlyWithoutADeath) {
    e2e::TempDir dir;
    const std::string solved = dir.file("solved.keys");
    ASSERT_EQ(e2e::RunStageTool({"solve", StagePath("gap"), "--out", solved}).exit_code, 0);
    struct Case {
        const char* what;
        std::string script;
        std::string target;
        // 1 is a verdict, the script was played and did not clear the stage; 2 means that the
        // script or the stage could not be used at all.
        int exit_code;
    };
    // The solved script serves twice: it must pass on its own stage and fail on another. The pit
    // case holds Right from frame 103, just before play begins at 104.
    const Case cases[] = {
        {"the solved run", e2e::ReadFile(solved), StagePath("gap"), 0},
        {"straight into the spiked pit", "0 -\n103 Right\n", StagePath("gap"), 1},
        {"standing still", "0 -\n", StagePath("gap"), 1},
        // The run of one stage does not clear another.
        {"another stage's run", e2e::ReadFile(solved), StagePath("door"), 1},
        {"a malformed script", "0 Jump\n", StagePath("gap"), 2},
        {"a missing stage", "0 -\n", dir.file("none.stage"), 2},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same script file, so the cases must run one after another.
        const std::string script = dir.file("case.keys");
        e2e::WriteFile(script, c.script);
        const e2e::RunResult r = e2e::RunStageTool({"verify", script, c.target});
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << "\n" << r.out << r.err;
        if (c.exit_code == 2) {
            EXPECT_FALSE(r.err.empty()) << c.what << ": no reason given";
        }
    }
}

// ---------------------------------------------------------------------------

// A 60 x 45 set stage: the girl and the flag on the bottom floor; `walled`
// shuts the flag in.
std::string SetStage(bool walled) {
    // Each cell is two characters wide, which makes a row 120 characters between its bars.
    std::string text;
    for (int r = 0; r < 45; ++r) {
        std::string row;
        for (int c = 0; c < 60; ++c) {
            std::string cell = "..";
            if (r == 0 || r == 44 || c == 0 || c == 59) cell = "##";
            if (r == 43 && c == 3) cell = "S ";
            if (r == 43 && c == 12) cell = "G ";
            // This comes last because later tests override earlier ones. Columns 10 and 14 form
            // the sides on rows 41 to 43, and row 41 closes the top over columns 11 to 13. The
            // border row 44 is the floor, and the flag at column 12, row 43 stays inside.
            if (walled && ((r >= 41 && r <= 43 && (c == 10 || c == 14)) || (r == 41 && c > 10 && c < 14))) cell = "##";
            row += cell;
        }
        text += "|" + row + "|\n";
    }
    return text;
}

// Builds a set of 30 stages for each test. They are alike except for stage 7, whose flag is walled
// in, so tests have both solvable stages and one that cannot be cleared.
class StageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string difficulties;
        for (int k = 1; k <= 30; ++k) {
            char name[32];
            // The number is padded to two digits, so stage 3 becomes stage03.stage, and the same
            // name opens its line in difficulties.txt.
            std::snprintf(name, sizeof name, "stage%02d.stage", k);
            e2e::WriteFile(dir.file(name), SetStage(k == 7));
            difficulties += std::string(name) + " 1\n";
        }
        e2e::WriteFile(dir.file("difficulties.txt"), difficulties);
        const e2e::RunResult built = e2e::RunStageTool({"build-set", dir.path(), set});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a set that
        // was not built.
        ASSERT_EQ(built.exit_code, 0) << built.err;
    }
    e2e::TempDir dir;
    e2e::TempDir out;
    // Members are initialised in the order of their declaration, so `out` must stay above `set`.
    // The set file is kept apart from the folder that build-set reads.
    std::string set = out.file("test.pnksd");
};

TEST_F(StageSetTest, StageOfASetIsSolvedForTheCustomStageStart) {
    const std::string script = out.file("stage3.keys");
    const e2e::RunResult solved = e2e::RunStageTool({"solve", set + ":3", "--out", script, "--seconds", "10"});
    ASSERT_EQ(solved.exit_code, 0) << solved.out << solved.err;

    e2e::GameDir game;
    const std::string trace = game.file("trace.jsonl");
    const e2e::RunResult run =
        e2e::RunGame({"--headless", "--no-draw", "--base-dir", game.path(), "--stage-set", set, "--custom-stage", "3",
                      "--input", script, "--trace", trace, "--frames", "5000"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Play play = ReadPlay(trace);
    EXPECT_TRUE(play.cleared);
    EXPECT_FALSE(play.died);

    EXPECT_EQ(e2e::RunStageTool({"verify", script, set + ":3"}).exit_code, 0);
    // Stage 7 has the same start, floor and flag position as stage 3 and differs only by the
    // walls, so the same keys must fail there.
    EXPECT_EQ(e2e::RunStageTool({"verify", script, set + ":7"}).exit_code, 1);
}

TEST_F(StageSetTest, WholeSetCheckGivesOneLinePerStage) {
    const e2e::RunResult r = e2e::RunStageTool({"solve", set, "--all", "--seconds", "5"});
    // One uncleared stage is enough for exit code 1, although the other 29 are solved.
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    for (int k = 1; k <= 30; ++k) {
        char head[32];
        std::snprintf(head, sizeof head, "stage %02d: ", k);
        const size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << head << "\n" << r.out;
        // Cuts out this stage's line alone, so that "cleared in" on a neighbouring line cannot
        // decide the result.
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        if (k == 7)
            EXPECT_EQ(line.find("cleared"), std::string::npos) << line;
        else
            EXPECT_NE(line.find("cleared in"), std::string::npos) << line;
    }
    EXPECT_NE(r.out.find("29 of 30 stages cleared"), std::string::npos) << r.out;
}

TEST(Solver, UnusableInputIsRefusedWithItsReason) {
    e2e::TempDir dir;
    const std::string no_goal = dir.file("nogoal.stage");
    // A room of 3 x 3 cells with a start in the middle and no flag. The layout is otherwise well
    // formed, so the missing goal is what gets it refused.
    e2e::WriteFile(no_goal, "|######|\n|##S ##|\n|######|\n");
    const std::string not_a_stage = dir.file("text.stage");
    e2e::WriteFile(not_a_stage, "hello\n");
    const std::string out = dir.file("out.keys");
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    // The cases share one output path, and none may create it; a file written by one case would
    // also fail those after it.
    const Case cases[] = {
        {"no goal flag", {"solve", no_goal, "--out", out}},
        {"not a stage source", {"solve", not_a_stage, "--out", out}},
        {"a missing file", {"solve", dir.file("missing.fmf"), "--out", out}},
        {"no --out", {"solve", StagePath("flat")}},
        {"a bad time limit", {"solve", StagePath("flat"), "--out", out, "--seconds", "soon"}},
        {"--all for one stage", {"solve", StagePath("flat"), "--all"}},
    };
    for (const Case& c : cases) {
        const e2e::RunResult r = e2e::RunStageTool(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.what << "\n" << r.out << r.err;
        EXPECT_FALSE(r.err.empty()) << c.what;
        EXPECT_FALSE(e2e::FileExists(out)) << c.what;
    }
}

TEST_F(StageSetTest, SetStageNumberOutsideTheSetIsRefused) {
    // Stages are numbered 1 to 30, so 31 and 0 fall just outside at either end. The bare set path
    // names no stage and is refused too, since --all is not given.
    for (const std::string& target : {set + ":31", set + ":0", set}) {
        const e2e::RunResult r = e2e::RunStageTool({"solve", target, "--out", out.file("x.keys")});
        EXPECT_EQ(r.exit_code, 2) << target << "\n" << r.out << r.err;
        EXPECT_FALSE(r.err.empty());
    }
}

} // namespace

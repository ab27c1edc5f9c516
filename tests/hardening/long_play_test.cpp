// Long random play: every built-in stage and every stage of the sample set,
// played for thousands of frames with random held keys (fixed seeds), with
// deaths, retries, pauses and give-ups. The real game runs in a child process
// of this test; a hook after every presented frame checks that the stage state
// stays sound, and after every retry that the stage is back as its file has it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/game_state.h"
#include "media/media.h"
#include "shell/shell.h"
#include "stage/file_formats.h"
#include "support/e2e.h"

namespace {

// Frames each stage is played for; PORUNKA_LONG_PLAY_FRAMES overrides it.
int FramesPerStage() {
    // Text that is not a number makes atoi return 0, so the floor of 600 also covers a mistyped
    // value.
    if (const char* v = std::getenv("PORUNKA_LONG_PLAY_FRAMES")) return std::max(600, std::atoi(v));
    return 20000;
}

// One stage as its file has it: column-major, 45 rows a column.
struct StageFile {
    int number = 0; // 1..30
    int columns = 0, rows = 0;
    std::vector<uint8_t> grid;
};

// Builds a little-endian number: byte k is shifted up by 8 * k bits, so 2C 01 00 00 gives 300. The
// cast through uint8_t stops a byte of 0x80 or more from spreading its sign into the higher bits.
// The caller must make sure that four bytes exist at the offset.
int32_t Int32At(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + k])) << (8 * k);
    return static_cast<int32_t>(v);
}

// Turns the file's row-by-row cells into the column-major grid that CheckRestored compares with
// the live one. With 20 columns, cell n = 262 is column 2, row 13, and lands at 2 * 45 + 13 = 103.
StageFile ReadBuiltInFile(const std::string& base, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "/Data/マップデータ/ステージ%02d.fmf", number);
    const std::string bytes = e2e::ReadFile(base + name);
    StageFile f;
    f.number = number;
    // Without a whole 20-byte header the stage keeps 0 columns and an empty grid; CheckRestored
    // then has no cell to visit.
    if (bytes.size() < 20) return f;
    const int size = Int32At(bytes, 4);
    f.columns = Int32At(bytes, 8);
    f.rows = Int32At(bytes, 12);
    f.grid.assign(StageMapSize, 0);
    // Stops at the declared size or the end of the file, whichever comes first; cells not reached
    // stay 0. Rows past the column height are skipped, since their index would fall into the next
    // column.
    for (int n = 0; n < size && 20 + static_cast<size_t>(n) < bytes.size() && f.columns > 0; ++n) {
        const int i = n % f.columns, j = n / f.columns;
        if (j < StageMapRowsPerColumn) f.grid[i * StageMapRowsPerColumn + j] = static_cast<uint8_t>(bytes[20 + n]);
    }
    return f;
}

// The cells of a set stage are copied as one run, with no reordering. Nothing here checks the
// length of the bytes, so the caller has to do it first.
StageFile ReadSetStage(const std::string& bytes, int number) {
    StageFile f;
    f.number = number;
    f.columns = 60;
    f.rows = 45;
    const size_t at = StageSetCellAt(number - 1, 0, 0);
    f.grid.assign(bytes.begin() + at, bytes.begin() + at + SetMapCells);
    // A set's doors and keys are dropped when it is opened.
    for (uint8_t& v : f.grid)
        if (TileInfo(v).dropped_from_sets) v = Tile::Empty;
    return f;
}

// A random key script: walking, jumping, retrying, pausing and giving up.
std::string RandomKeys(uint32_t seed, long long frames) {
    // The raw generator output is reduced with % rather than through a standard distribution,
    // whose results differ between libraries; the same seed thus gives the same script with any of
    // them.
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::string script;
    for (long long frame = 0; frame < frames;) {
        std::string keys;
        auto add = [&](const char* k) { keys += keys.empty() ? k : std::string("+") + k; };
        int length = 1 + static_cast<int>(random() % 90);
        // From frame 100 with a draw of 10 this writes Tab at 100, release at 102, then D or Tab
        // at 114, and the next entry starts at 116. That entry is what ends the D or Tab, as no
        // release is written for it.
        if (chance(4)) {
            // Pause, then either give up or resume.
            script += std::to_string(frame) + " Tab\n" + std::to_string(frame + 2) + " -\n";
            frame += 4 + random() % 30;
            script += std::to_string(frame) + (chance(50) ? " D\n" : " Tab\n");
            frame += 2;
            continue;
        }
        // Of 100 draws 35 walk left, 45 walk right and 20 stand still. Jump and retry are drawn
        // separately, so a line can read "Right+Z+R".
        const int walk = static_cast<int>(random() % 100);
        if (walk < 35)
            add("Left");
        else if (walk < 80)
            add("Right");
        if (chance(40)) add("Z");
        // Both parts of the comma expression belong to the if: a held R is cut to 10 frames at
        // most, while other keys may last up to 90.
        if (chance(15)) add("R"), length = std::min(length, 10);
        script += std::to_string(frame) + " " + (keys.empty() ? "-" : keys) + "\n";
        frame += length;
    }
    return script;
}

// ---- the child: the game with a checking hook ----

struct LongPlayRecord {
    std::vector<StageFile> stages;
    bool custom = false;
    int frames_per_stage = 0;
    size_t slot = 0;
    // Counts from the start of the slot, fades and menus included, not just frames in play.
    long long frames_in_slot = 0;
    // The previous_ fields hold the game's state as the last hook call left it. AfterFrame
    // compares them with the current state to find the single frame in which something changed.
    int previous_scene = 0;
    int previous_death = 0;
    int previous_paused = 0;
    int previous_clear = 0;
    bool capture_pending = true;
    TrapTableRecord start_traps;
    // Points into stages, so that vector must not be altered once play has begun. Null until the
    // first capture.
    const StageFile* playing = nullptr;
    std::string summary_path;
    long long deaths = 0, retries = 0, pauses = 0, clears = 0, frames = 0;
};
// Global because the hook is given nothing but the frame number. It is filled in the child after
// the fork; the parent's copy stays at its defaults.
LongPlayRecord Long;

// Ends the child with code 3, which ExpectLongPlay reports along with this message. The flush
// comes first because _exit leaves stdio buffers unwritten.
[[noreturn]] void Fault(long long frame, const std::string& what) {
    std::fprintf(stderr, "long play fault at frame %lld (stage %d%s): %s\n", frame,
                 Long.playing ? Long.playing->number : 0, Long.custom ? " of the set" : "", what.c_str());
    std::fflush(stderr);
    _exit(3);
}

// StageCursor counts from 0 and CurrentStage from 1, hence the + 1 for a set. Null means that the
// game is in a stage outside the list, which CheckRestored treats as a fault.
const StageFile* StageInPlay() {
    const int number = Long.custom ? StageCursor + 1 : CurrentStage;
    for (const StageFile& f : Long.stages)
        if (f.number == number) return &f;
    return nullptr;
}

// The object count is checked first because it bounds the loop over the object arrays below. The
// finite test comes before the distance test because a NaN compares false with any limit and would
// pass it.
void CheckSound(long long frame) {
    auto finite = [](float v) { return std::isfinite(v); };
    if (TrapTable.count < 0 || TrapTable.count > TrapCapacity)
        Fault(frame, "object count " + std::to_string(TrapTable.count));
    if (!finite(Player.x) || !finite(Player.y) || !finite(Player.vx) || !finite(Player.vy))
        Fault(frame, "the girl's position or speed is not a number");
    if (std::fabs(Player.x) > 1e6f || std::fabs(Player.y) > 1e6f) Fault(frame, "the girl is far off the stage");
    for (int n = 0; n < TrapTable.count; ++n)
        if (!finite(TrapTable.x[n]) || !finite(TrapTable.y[n]) || !finite(TrapTable.step_x[n]) ||
            !finite(TrapTable.step_y[n]))
            Fault(frame, "object " + std::to_string(n) + " is not at a number");
    if (DeathState != 0 && DeathState != 1) Fault(frame, "death state " + std::to_string(DeathState));
    if (ClearState < 0 || ClearState > 2) Fault(frame, "clear state " + std::to_string(ClearState));
    if (Paused != 0 && Paused != 1) Fault(frame, "paused " + std::to_string(Paused));
}

// Positions and steps are compared exactly, without a tolerance: a retry has to bring back the
// same values, not close ones. Entries past count are ignored.
bool SameTraps(const TrapTableRecord& a, const TrapTableRecord& b) {
    if (a.count != b.count) return false;
    for (int n = 0; n < a.count; ++n)
        if (a.state[n] != b.state[n] || a.kind[n] != b.kind[n] || a.direction[n] != b.direction[n] ||
            a.x[n] != b.x[n] || a.y[n] != b.y[n] || a.step_x[n] != b.step_x[n] || a.step_y[n] != b.step_y[n] ||
            a.mover_x[n] != b.mover_x[n] || a.mover_y[n] != b.mover_y[n])
            return false;
    return true;
}

// Right after a retry: doors, keys, balloon blocks, balloon items and breakable
// blocks as the file has them, released balloon items gone, the objects as at
// the stage start.
void CheckRestored(long long frame) {
    const StageFile* f = Long.playing;
    const TileCode* live = PlayGrid();
    if (!f || !live) Fault(frame, "no stage in play after a retry");
    for (int i = 0; i < f->columns && i < StageMapMaxColumns; ++i) {
        for (int j = 0; j < f->rows && j < 45; ++j) {
            const int v = f->grid[i * 45 + j];
            const int cell = live[i * 45 + j];
            // Left out for a set, whose doors and keys ReadSetStage has already emptied.
            const bool door_or_key = !Long.custom && v >= 90 && v <= 95;
            const bool balloon_or_block = v >= 180 && v <= 188;
            // Looks at the live cell, not the file's, to catch items left where the file has
            // something else: live 185 over a file cell of 0 is a fault, live 185 over 185 is not.
            // A difference that meets none of the three conditions is passed over.
            const bool released_item = cell >= 184 && cell <= 187;
            if ((door_or_key || balloon_or_block || released_item) && cell != v)
                Fault(frame, "after a retry cell (" + std::to_string(i) + ", " + std::to_string(j) + ") holds " +
                                 std::to_string(cell) + ", its file " + std::to_string(v));
        }
    }
    if (!SameTraps(TrapTable, Long.start_traps)) Fault(frame, "after a retry the objects differ from the start");
}

// The order of the five numbers must match the fscanf in PlayStages. If the file can't be opened,
// the parent's frame count stays 0 and the test fails there.
void WriteSummary() {
    std::FILE* out = std::fopen(Long.summary_path.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "%lld %lld %lld %lld %lld\n", Long.frames, Long.deaths, Long.retries, Long.pauses, Long.clears);
    std::fclose(out);
}

// Moves the running game to the next stage by setting its scene and stage number directly. A slot
// may end while the game is paused, so the pause is cleared first.
void StartSlot() {
    const StageFile& f = Long.stages[Long.slot];
    Paused = 0;
    if (Long.custom) {
        CustomSetActive = 1;
        StageCursor = f.number - 1;
        SceneState = StartCustomStage;
    } else {
        CustomSetActive = 0;
        StageCursor = f.number - 1;
        CurrentStage = f.number;
        SceneState = StartStage;
    }
}

// The order matters: soundness first, then the capture of the start state, then the retry check
// that relies on it, then the previous_ values, and last the change of slot.
void AfterFrame(long long frame) {
    ++Long.frames;
    CheckSound(frame);
    const bool playing = SceneState == Playing;
    // Entering play from another scene under a fade calls for a new capture. A retry that stays in
    // the Playing scene doesn't, so it is still measured against the original start.
    if (playing && FadeActive == 1 && Long.previous_scene != Playing) Long.capture_pending = true;
    if (playing && Long.capture_pending && FadeActive == 1) {
        // The first frame of a stage: its objects as populated (a fade holds them still).
        Long.start_traps = TrapTable;
        Long.playing = StageInPlay();
        Long.capture_pending = false;
    }
    if (playing && Long.previous_scene == Playing) {
        if (Long.previous_death == 0 && DeathState == 1) ++Long.deaths;
        // Death going from 1 to 0 within play and without a fade counts as a retry. Under a fade
        // the change is neither counted nor checked.
        if (Long.previous_death == 1 && DeathState == 0 && FadeActive == 0) {
            ++Long.retries;
            CheckRestored(frame);
        }
    }
    if (playing && ClearState == 2 && Long.previous_clear != 2) ++Long.clears;
    Long.previous_clear = ClearState;
    if (Paused == 1 && Long.previous_paused == 0) ++Long.pauses;
    Long.previous_paused = Paused;
    Long.previous_scene = SceneState;
    Long.previous_death = DeathState;

    ++Long.frames_in_slot;
    // A slot is cut off just on a settled screen with no fade running, so it can last longer than
    // its quota.
    const bool screen =
        FadeActive == 0 && (SceneState == Playing || SceneState == Credits || SceneState == TitleScreen ||
                            SceneState == StageSelect || SceneState == CustomSelect || SceneState == MainMenu);
    if (Long.frames_in_slot >= Long.frames_per_stage && screen) {
        // The last slot ends the process from inside the hook, so in a good run RunGame doesn't
        // return. Stdio is flushed by hand because _exit skips it, along with the exit handlers
        // inherited from the test.
        if (++Long.slot >= Long.stages.size()) {
            WriteSummary();
            std::fflush(nullptr);
            _exit(0);
        }
        Long.frames_in_slot = 0;
        StartSlot();
    }
}

struct PlayResult {
    // Stays -1 when the child was ended by a signal, be it a crash or the timeout.
    int exit_code = -1;
    long long frames = 0, deaths = 0, retries = 0, pauses = 0, clears = 0;
    std::string err;
};

// Plays the given stages in one run of the game and reports what happened.
PlayResult PlayStages(const e2e::GameDir& dir, std::vector<StageFile> stages, bool custom, const std::string& set,
                      uint32_t seed) {
    const int per_stage = FramesPerStage();
    // The 400 spare frames a stage make room for slots that overrun. At 20000 frames, 30 stages
    // give 612000, and the game's own limit lies 1000 beyond that.
    const long long total = static_cast<long long>(per_stage + 400) * static_cast<long long>(stages.size());
    e2e::WriteFile(dir.file("keys.txt"), RandomKeys(seed, total + 1000));
    const std::string summary = dir.file("summary.txt");
    const std::string err_path = dir.file("stderr.txt");
    std::vector<std::string> args = {"porunka",
                                     "--headless",
                                     "--no-draw",
                                     "--base-dir",
                                     dir.path(),
                                     "--input",
                                     dir.file("keys.txt"),
                                     "--seed",
                                     std::to_string(seed),
                                     "--frames",
                                     std::to_string(total + 1000)};
    // The first stage is started by the command line; StartSlot takes over from the second. The
    // list must not be empty.
    if (custom)
        args.insert(args.end(), {"--stage-set", set, "--custom-stage", std::to_string(stages.front().number)});
    else
        args.insert(args.end(), {"--stage", std::to_string(stages.front().number)});

    // Output still buffered here would be copied into the child by fork and could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(err_path.c_str(), "w", stderr)) _exit(4);
        Long = LongPlayRecord{};
        Long.stages = std::move(stages);
        Long.custom = custom;
        Long.frames_per_stage = per_stage;
        Long.summary_path = summary;
        SetFramePresentedHook(AfterFrame);
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which must stay unchanged while the game
        // runs.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Returning at all is a failure, for instance when the frame limit came before the last
        // slot was done; code 5 sets it apart from a fault.
        const int code = RunGame(static_cast<int>(args.size()), argv.data());
        std::fprintf(stderr, "the game ended before the stages were played (exit %d)\n", code);
        _exit(5);
    }
    PlayResult result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(9);
    // With WNOHANG, waitpid gives 0 while the child still runs, so this polls every 50 ms until it
    // ends or the deadline passes. After the kill, a blocking wait collects the child.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.err = "timed out\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    result.err += e2e::ReadFile(err_path);
    if (std::FILE* in = std::fopen(summary.c_str(), "r")) {
        // A partly read line sets the frames to 0, so that the frame check fails instead of
        // passing on incomplete numbers.
        if (std::fscanf(in, "%lld %lld %lld %lld %lld", &result.frames, &result.deaths, &result.retries, &result.pauses,
                        &result.clears) != 5)
            result.frames = 0;
        std::fclose(in);
    }
    return result;
}

// The counts are totals over the run: 30 stages need at least 31 deaths, retries and pauses, but
// one stage may supply several of them.
void ExpectLongPlay(const PlayResult& r, size_t stage_count) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_GE(r.frames, static_cast<long long>(FramesPerStage()) * static_cast<long long>(stage_count)) << r.err;
    // The keys must really reach deaths and retries, or nothing was checked.
    EXPECT_GT(r.deaths, static_cast<long long>(stage_count)) << r.err;
    EXPECT_GT(r.retries, static_cast<long long>(stage_count)) << r.err;
    EXPECT_GT(r.pauses, static_cast<long long>(stage_count)) << r.err;
    std::printf("%zu stages, %lld frames: %lld deaths, %lld retries checked, %lld pauses, %lld clears\n", stage_count,
                r.frames, r.deaths, r.retries, r.pauses, r.clears);
}

TEST(LongPlay, EveryBuiltInStage) {
    e2e::GameDir dir;
    std::vector<StageFile> stages;
    // Read from the same folder that the game gets as its base directory, so both sides start from
    // the same files.
    for (int n = 1; n <= 30; ++n) stages.push_back(ReadBuiltInFile(dir.path(), n));
    ExpectLongPlay(PlayStages(dir, stages, false, "", 20261215), stages.size());
}

TEST(LongPlay, EverySampleSetStage) {
    const std::string set = e2e::GameBinDir() + "/サンプルステージ.pnksd";
    if (!e2e::FileExists(set)) GTEST_SKIP() << "no sample set was built";
    const std::string bytes = e2e::ReadFile(set);
    // Has to come before the loop, as ReadSetStage copies by offset without looking at the length.
    ASSERT_GE(bytes.size(), 111848u);
    e2e::GameDir dir;
    std::vector<StageFile> stages;
    for (int n = 1; n <= 30; ++n) stages.push_back(ReadSetStage(bytes, n));
    ExpectLongPlay(PlayStages(dir, stages, true, set, 4242), stages.size());
}

} // namespace

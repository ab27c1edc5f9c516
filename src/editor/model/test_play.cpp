// Test play and proofs on the game's play state.
#include "editor/model/test_play.h"

#include <algorithm>

#include "media/media.h"
#include "play/play.h"
#include "render/render.h"

namespace {

// Plays the document's current stage with the game's own play code, either frame by frame from
// given keys or under the solver, and records a proof when the goal is reached. StartTestPlay and
// RunProof both pass through ReadyStage, which overwrites the global stage and play records, so
// starting one destroys the other's state. A test play is started, stepped until it leaves
// Running, then finished; a proof is prepared, run and finished. Both carry the revision noted at
// their beginning through to RecordProof.
bool InSet(const EditorDocument& document) { return document.kind == DocumentKind::Set; }

// The grid as the game has it after reading the file: a set drops its keys and locks.
std::vector<TileCode> GridAsLoaded(const EditorStage& stage, bool in_set) {
    // Works on a copy, so that dropping the keys and locks here leaves them in the document's own
    // cells.
    std::vector<TileCode> grid = stage.cells;
    if (in_set)
        for (TileCode& v : grid)
            if (TileInfo(v).dropped_from_sets) v = Tile::Empty;
    return grid;
}

void InstallSignTexts(const EditorStage& stage, bool in_set, int set_stage) {
    for (int k = 0; k < StageTextCount; ++k) {
        const std::u16string& line = stage.sign_lines[k];
        // Set stages count from 1, so stage 1 has its texts at SetTexts[0]; set_stage picks
        // nothing here for a lone stage.
        char16_t* units = in_set ? SetTexts[set_stage - 1][k] : StageTexts[k];
        const int capacity = in_set ? StageSetTextUnits : StageTextUnits - 1;
        const int size = in_set ? SetTextUnits : StageTextUnits;
        // Zeroing the whole buffer first wipes the rest of a longer earlier text. A line over the
        // capacity is cut; for a lone stage the last unit stays zero.
        std::fill(units, units + size, char16_t{0});
        std::copy_n(line.begin(), std::min(static_cast<int>(line.size()), capacity), units);
    }
}

// Readies the stage in the play state as the game's stage start does.
StageFault ReadyStage(const EditorStage& stage, bool in_set, int set_stage) {
    // Only the stage and play records: the window's own state stays.
    Stage = StageData{};
    CustomSet = CustomStageSetData{};
    Play = PlayState{};
    PlayInput = PlayInputRecord{};
    PlayDrawing = PlayDrawingRecord{};
    // Must follow the reset of PlayInput, which replaces the whole record.
    PlayInput.driven = 1;
    const std::vector<TileCode> grid = GridAsLoaded(stage, in_set);
    InstallSignTexts(stage, in_set, set_stage);
    return ReadyStageForSolver(grid.data(), stage.columns, stage.rows, in_set, set_stage);
}

std::string Refusal(StageFault fault) {
    return std::string(StageFaultDescription(fault)) + " (the game says \"" + StageFaultMessage(fault) + "\")";
}

} // namespace

bool StartTestPlay(const EditorDocument& document, TestPlay& play, std::string& error, int column, int row) {
    const EditorStage& stage = EditedStage(document);
    play = TestPlay{};
    play.stage_index = document.current;
    play.revision = stage.revision;
    play.from_start = column < 0;
    // Checked before ReadyStage, so a cell outside the stage leaves the game's globals as they
    // were.
    if (!play.from_start && !stage.Holds(column, row)) {
        error = "cell (" + std::to_string(column) + ", " + std::to_string(row) + ") is outside the stage";
        return false;
    }
    const StageFault fault = ReadyStage(stage, InSet(document), document.current + 1);
    if (fault != StageFault::None) {
        error = Refusal(fault);
        return false;
    }
    // Placed after ReadyStage, whose resets would otherwise undo it. Cell (3, 5) puts her at x = 3
    // * 32 + 8 = 104, y = 5 * 32 = 160.
    if (!play.from_start) PlaceGirlForSolver(static_cast<float>(column * 32 + 8), static_cast<float>(row * 32));
    return true;
}

TestPlayStatus StepTestPlay(TestPlay& play, uint8_t keys, bool draw) {
    // Once the run has ended, further calls change nothing, so frames and keys stop at the
    // deciding frame.
    if (play.status != TestPlayStatus::Running) return play.status;
    PlayInput.driven = 1;
    PlayInput.left = (keys & SolveLeft) ? 1 : 0;
    PlayInput.right = (keys & SolveRight) ? 1 : 0;
    PlayInput.jump = (keys & SolveJump) ? 1 : 0;
    PlayDrawing.off = draw ? 0 : 1;
    // The play frame's steps (shell/play_frame.h) up to the death and the
    // clear, which end a test play here.
    if (draw) {
        DrawStageBackground();
        DrawTileMap();
    }
    StepPlayer();
    CollideTiles();
    UpdateTraps();
    MoveDebris();
    if (draw) DrawDebris();
    AgeDebris();
    if (draw) DrawSignBox();
    // Recorded before the end is tested, so the last frame's keys are included and keys.size()
    // equals frames.
    play.keys.push_back(keys);
    ++play.frames;
    // Death is tested first: a frame that sets both triggers counts as Died and proves nothing.
    if (DeathTrigger != 0) {
        play.status = TestPlayStatus::Died;
        // Reverses StartTestPlay's placing: x = 104 gives 112 / 32 = 3, y = 160 gives 176 / 32 =
        // 5.
        play.death_column = static_cast<int>(Player.x + 8) / 32;
        play.death_row = static_cast<int>(Player.y + 16) / 32;
    } else if (ClearState != 0) {
        play.status = TestPlayStatus::Cleared;
    }
    return play.status;
}

void FinishTestPlay(EditorDocument& document, const TestPlay& play) {
    if (play.from_start && play.status == TestPlayStatus::Cleared) RecordProof(document, play.revision);
}

bool ReadPlayKeys(const std::string& key_script_path, long long play_frames, std::vector<uint8_t>& keys,
                  std::string& error) {
    std::vector<KeyScriptLine> lines;
    if (!LoadKeyScriptFile(key_script_path, lines, error)) return false;
    int left = 0, right = 0, jump = 0;
    KeyNameToScanCode("Left", left);
    KeyNameToScanCode("Right", right);
    KeyNameToScanCode("Z", jump);
    keys.assign(static_cast<size_t>(std::max(play_frames, 0LL)), 0);
    size_t next = 0;
    uint8_t held = 0;
    for (long long k = 0; k < play_frames; ++k) {
        // Script frame FirstPlayFrame itself is skipped over: a line at that frame first acts in
        // play frame 1, which reads up to FirstPlayFrame + 1.
        const long long script_frame = k == 0 ? FirstPlayFrame - 1 : FirstPlayFrame + k;
        while (next < lines.size() && lines[next].frame <= script_frame) {
            // Each script line replaces all held keys; they then stay held until a later line
            // takes effect.
            held = 0;
            for (int code : lines[next].keys) {
                if (code == left) held |= SolveLeft;
                if (code == right) held |= SolveRight;
                if (code == jump) held |= SolveJump;
            }
            ++next;
        }
        keys[static_cast<size_t>(k)] = held;
    }
    return true;
}

void PrepareProof(const EditorDocument& document, ProofJob& job, double seconds) {
    job.stage = EditedStage(document);
    job.in_set = InSet(document);
    job.set_stage = document.current + 1;
    job.seconds = seconds;
    job.error.clear();
}

SolverStatus RunProof(ProofJob& job) {
    const StageFault fault = ReadyStage(job.stage, job.in_set, job.set_stage);
    if (fault != StageFault::None) {
        job.error = Refusal(fault);
        job.solver.status = SolverStatus::NoGoal;
        return job.solver.status;
    }
    // BeginSolver may settle the matter at once, and then there is nothing to search.
    if (BeginSolver(job.solver) != SolverStatus::Searching) return job.solver.status;
    // Slices of a quarter second, so that a cancel is seen soon.
    while (job.solver.status == SolverStatus::Searching) {
        const double left = job.seconds - ReadSolverProgress(job.solver).seconds;
        // Running out of time leaves the status at Searching, which FinishProof ignores. With 0.6
        // seconds the slices are about 0.25, 0.25 and 0.1.
        if (left <= 0) break;
        RunSolver(job.solver, std::min(left, 0.25));
    }
    return job.solver.status;
}

void FinishProof(EditorDocument& document, const ProofJob& job) {
    // Uses the revision of the copied stage, the one searched, not that of the document's stage
    // now.
    if (job.solver.status == SolverStatus::Found) RecordProof(document, job.stage.revision);
}

std::string ProofKeyScript(const std::vector<uint8_t>& keys, const std::string& comment) {
    return WriteSolveScript(keys, comment);
}

// Test play and proofs: the document's current stage loaded into the game's
// play state and played with the real play code, headless or drawn by the
// window; and the solver run on it.
//
// Both work on the game's globals: one at a time, and nothing else may touch
// play meanwhile. A proof may run on a worker thread: PrepareProof on the
// editor's thread copies what it needs, RunProof on the worker, FinishProof
// on the editor's thread again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/model/editor_document.h"
#include "solver/solver.h"

enum class TestPlayStatus { Running, Cleared, Died };

struct TestPlay {
    int stage_index = 0;
    long long revision = 0; // of the stage played
    bool from_start = true;
    TestPlayStatus status = TestPlayStatus::Running;
    long long frames = 0;                  // play frames run
    std::vector<uint8_t> keys;             // held in each frame (SolveKeyBit), to keep as a key script
    int death_column = -1, death_row = -1; // where she died
};

// Loads the current stage into the play state as the game's stage start does,
// the girl at its start, or standing in cell (column, row) when column >= 0.
// False with the game's reason when the stage cannot be played.
bool StartTestPlay(const EditorDocument& document, TestPlay& play, std::string& error, int column = -1, int row = -1);
// One play frame with these keys (SolveKeyBit). With `draw`, the stage and the
// play are drawn as the game draws them (the media layer must be started).
TestPlayStatus StepTestPlay(TestPlay& play, uint8_t keys, bool draw = false);
// A run from the start that reached the goal without a death proves the stage.
void FinishTestPlay(EditorDocument& document, const TestPlay& play);

// The keys of a key script's frames as a test play meets them: play frame k
// takes the keys held at script frame FirstPlayFrame - 1 for k = 0 and
// FirstPlayFrame + k after, as a run started with --custom-stage does.
bool ReadPlayKeys(const std::string& key_script_path, long long play_frames, std::vector<uint8_t>& keys,
                  std::string& error);

struct ProofJob {
    EditorStage stage; // a copy: the document may change while the search runs
    bool in_set = true;
    int set_stage = 1; // 1..30
    double seconds = 60;
    Solver solver;
    std::string error;
};

void PrepareProof(const EditorDocument& document, ProofJob& job, double seconds);
// Readies the stage and searches for at most job.seconds (CancelSolver stops it
// sooner). Returns the solver's last status.
SolverStatus RunProof(ProofJob& job);
// Marks the stage proved when the run was found for the stage as it is now.
void FinishProof(EditorDocument& document, const ProofJob& job);
// A found run or a test play as a key script for --stage-set FILE --custom-stage K --input.
std::string ProofKeyScript(const std::vector<uint8_t>& keys, const std::string& comment);

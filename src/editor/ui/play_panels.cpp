// Test play in the editor's window (F5) with the game's own play code and
// drawing, and the proof: the solver on a worker thread with its progress,
// the run it found played back as a ghost over the map, or the furthest
// point it reached.
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "core/game_state.h"
#include "editor/ui/editor_ui.h"
#include "media/editor/editor_window.h"
#include "media/media.h"

namespace {

constexpr int PlayFramesPerSecond = 60;

// Turns the held keys into the solver's bits, so a test play and a run found by the proof are
// recorded in the same form, and both can go through StepTestPlay and ProofKeyScript.
uint8_t HeldPlayKeys() {
    uint8_t keys = 0;
    for (int key : HeldGameKeys()) {
        if (key == KeyLeft) keys |= SolveLeft;
        if (key == KeyRight) keys |= SolveRight;
        if (key == KeyZ) keys |= SolveJump;
    }
    return keys;
}

// Counts from the start instead of adding up rounded frame lengths, so no error builds up: frames
// 1, 2 and 3 fall at 16, 33 and 50 ms.
int FrameTime(int started_ms, long long frame) { return started_ms + int(frame * 1000 / PlayFramesPerSecond); }

// The girl's place in every frame of a run, played again from the stage's start.
void TraceGhost(ProofView& proof, const EditorDocument& document) {
    // Plays on a copy holding the stage the proof was given, so the ghost fits the keys and the
    // user's document is left alone. The game's globals are still used, which is why PollProof
    // restores the editor's pictures afterwards.
    EditorDocument proved = document;
    proved.stages[size_t(proof.stage)] = proof.job->stage;
    proved.current = proof.stage;
    TestPlay play;
    std::string error;
    proof.ghost_x.clear();
    proof.ghost_y.clear();
    if (!StartTestPlay(proved, play, error)) return;
    for (uint8_t keys : proof.keys) {
        proof.ghost_x.push_back(Player.x);
        proof.ghost_y.push_back(Player.y);
        if (StepTestPlay(play, keys) != TestPlayStatus::Running) break;
    }
    // The loop records the place before each step, so the last one is added here: three keys give
    // four points.
    proof.ghost_x.push_back(Player.x);
    proof.ghost_y.push_back(Player.y);
}

const char* SolverStatusText(SolverStatus status) {
    switch (status) {
    case SolverStatus::Found:
        return "クリアできます";
    case SolverStatus::Exhausted:
        return "どう動いてもクリアできませんでした";
    case SolverStatus::MemoryFull:
        return "調べる場所が多すぎて、途中でやめました";
    case SolverStatus::Cancelled:
        return "やめました";
    case SolverStatus::NoGoal:
        return "ゴールの旗がありません";
    // A search that ends while still marked as searching is reported as out of time.
    case SolverStatus::Searching:
        return "時間内にクリアの方法は見つかりませんでした";
    }
    return "";
}

// Saves nothing itself: it keeps the script and sets up the path dialog with a suggested file
// name.
void AskForKeyScriptFile(EditorUi& ui, const std::string& script) {
    ui.keys_to_save = script;
    ui.dialog = PathDialog::SaveKeys;
    ui.dialog_opened = false;
    std::snprintf(ui.path, sizeof ui.path, "%s", "run.keys");
}

} // namespace

void StartTestPlayAt(EditorUi& ui, EditorDocument& document, int column, int row) {
    if (ui.proof.running) {
        ShowStatus(ui, "確認の最中はテストプレイできません");
        return;
    }
    std::string error;
    TestPlayView& test = ui.test;
    test.play = TestPlay{};
    const bool started = StartTestPlay(document, test.play, error, column, row);
    // Comes before the check because the pictures must be restored even when the test play could
    // not start.
    RestoreEditorPictures(ui);
    if (!started) {
        ShowStatus(ui, "テストプレイできません: " + error);
        return;
    }
    BackgroundNumber = BackgroundOfStage(document, document.current);
    test.running = true;
    test.finished = false;
    // Makes the first frame due at once.
    test.next_frame_ms = Milliseconds();
    ClearCanvas(test.canvas, 0xFF000000u);
}

void RunTestPlayFrame(EditorUi& ui, EditorDocument& document) {
    TestPlayView& test = ui.test;
    if (!test.running || test.finished) return;
    // Works back from when the next frame is due to when frame 0 was. The same sum is undone at
    // the end, so a delay that four frames cannot make up is carried over to the next call.
    const int started = test.next_frame_ms - int(test.play.frames * 1000 / PlayFramesPerSecond);
    // A slow frame is caught up a few frames at a time, never in one long burst.
    for (int k = 0; k < 4 && Milliseconds() >= FrameTime(started, test.play.frames); ++k) {
        // The step draws as it plays, so its output is sent to the canvas and switched back to the
        // window straight after, before the loop can be left.
        DrawIntoCanvas(test.canvas);
        const TestPlayStatus status = StepTestPlay(test.play, HeldPlayKeys(), true);
        DrawIntoWindow();
        if (status != TestPlayStatus::Running) {
            // Only finished is set; running stays true, so the last picture remains on screen
            // until EndTestPlay.
            test.finished = true;
            if (status == TestPlayStatus::Died)
                test.deaths.push_back(CellMark{document.current, test.play.death_column, test.play.death_row});
            break;
        }
    }
    test.next_frame_ms = FrameTime(started, test.play.frames);
}

void EndTestPlay(EditorUi& ui, EditorDocument& document) {
    TestPlayView& test = ui.test;
    if (!test.running) return;
    FinishTestPlay(document, test.play);
    test.running = false;
    // Kept after the play ends so that DrawProofPanel can offer to save them, as long as the same
    // stage is open.
    test.last_keys = test.play.keys;
    test.last_stage = document.current;
    const char* how = test.play.status == TestPlayStatus::Cleared ? "クリア"
                      : test.play.status == TestPlayStatus::Died  ? "ミス"
                                                                  : "中断";
    ShowStatus(ui, std::string("テストプレイ: ") + how + "（" + std::to_string(test.play.frames) + " フレーム）");
}

void DrawTestPlay(EditorUi& ui, EditorDocument& document) {
    (void)document;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("テストプレイ", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    const TestPlay& play = ui.test.play;
    const char* state = !ui.test.finished ? "プレイ中" : play.status == TestPlayStatus::Cleared ? "クリア！" : "ミス…";
    ImGui::Text("テストプレイ（%s）  ←→で歩く、Zでジャンプ、Escでエディタに戻る   %lld フレーム", state, play.frames);
    const ImVec2 room = ImGui::GetContentRegionAvail();
    float scale = std::min(room.x / 640.0f, room.y / 480.0f);
    // From full size up, only whole multiples are used, which keeps the pixels even: 1500 by 1000
    // allows 2.08 and gets 2. Smaller windows keep the fraction, so 480 by 360 gets 0.75.
    if (scale >= 1.0f) scale = float(int(scale));
    const ImVec2 size(640 * scale, 480 * scale);
    ImGui::SetCursorPosX((room.x - size.x) / 2 + ImGui::GetCursorPosX());
    ImGui::Image(CanvasTexture(ui.test.canvas), size);
    ImGui::End();
}

void StartProof(EditorUi& ui, EditorDocument& document) {
    ProofView& proof = ui.proof;
    if (proof.running || ui.test.running) return;
    proof.job = std::make_unique<ProofJob>();
    PrepareProof(document, *proof.job, proof.seconds);
    proof.stage = document.current;
    proof.keys.clear();
    proof.ghost_x.clear();
    proof.ghost_y.clear();
    proof.ghost_frame = -1;
    proof.has_furthest = false;
    proof.done = false;
    proof.running = true;
    proof.status = SolverStatus::Searching;
    // The worker holds plain pointers into the view, so the view must not move, nor the job be
    // replaced, until the thread is joined.
    ProofJob* job = proof.job.get();
    std::atomic<bool>* done = &proof.done;
    SolverStatus* status = &proof.status;
    // The status is written before the atomic flag is set, so whoever sees done as true also sees
    // the final status. Everything above must be reset before the thread starts, or it could
    // overwrite the worker's result.
    proof.worker = std::thread([job, done, status] {
        *status = RunProof(*job);
        *done = true;
    });
}

// Meant to be called every frame. It collects the finished worker on the window's thread, turns
// the result into a ghost or a furthest point, and then moves the ghost along.
void PollProof(EditorUi& ui, EditorDocument& document) {
    ProofView& proof = ui.proof;
    if (proof.running) ui.want_frames = true;
    if (proof.running && proof.done) {
        proof.worker.join();
        proof.running = false;
        FinishProof(document, *proof.job);
        RestoreEditorPictures(ui);
        if (proof.status == SolverStatus::Found) {
            proof.keys = proof.job->solver.frames;
            TraceGhost(proof, document);
            // TraceGhost has played on the game's globals again, so the pictures need restoring a
            // second time.
            RestoreEditorPictures(ui);
            proof.ghost_frame = 0;
            proof.ghost_started_ms = Milliseconds();
        } else {
            const SolverProgress progress = ReadSolverProgress(proof.job->solver);
            // With no state stored there is no furthest point to show.
            proof.has_furthest = progress.states_stored > 0;
            proof.furthest_x = progress.best_x;
            proof.furthest_y = progress.best_y;
        }
        ShowStatus(ui, SolverStatusText(proof.status));
    }
    if (proof.ghost_frame >= 0) {
        // The frame follows the clock, not the number of redraws: 500 ms after the start it is 30.
        // Past the end it becomes -1, which hides the figure but leaves the path.
        proof.ghost_frame = (Milliseconds() - proof.ghost_started_ms) * PlayFramesPerSecond / 1000;
        if (proof.ghost_frame >= int(proof.ghost_x.size())) proof.ghost_frame = -1;
        ui.want_frames = true;
    }
}

void StopProof(EditorUi& ui) {
    if (!ui.proof.running) return;
    CancelSolver(ui.proof.job->solver);
    // Waits until the solver has noticed the request, because the job must outlive the thread.
    // Unlike the panel's cancel button, which leaves the joining to PollProof, this shows no
    // result.
    ui.proof.worker.join();
    ui.proof.running = false;
    RestoreEditorPictures(ui);
}

void DrawProofPanel(EditorUi& ui, EditorDocument& document) {
    ProofView& proof = ui.proof;
    if (ImGui::Button("テストプレイ (F5)")) StartTestPlayAt(ui, document, -1, -1);
    ImGui::SameLine();
    ImGui::TextDisabled("Shift+F5: マウスのマスから");
    if (!ui.test.last_keys.empty() && ui.test.last_stage == document.current) {
        if (ImGui::Button("テストプレイの操作を保存"))
            AskForKeyScriptFile(ui, ProofKeyScript(ui.test.last_keys, "test play in the stage editor"));
    }
    ImGui::Separator();
    if (!proof.running) {
        ImGui::SetNextItemWidth(120);
        ImGui::InputDouble("制限時間（秒）", &proof.seconds, 10, 60, "%.0f");
        // Clamped on every frame, so a typed 0 becomes 1 and the progress share below never
        // divides by zero.
        proof.seconds = std::clamp(proof.seconds, 1.0, 3600.0);
        if (ImGui::Button("クリアできるか確認")) StartProof(ui, document);
    } else {
        const SolverProgress progress = ReadSolverProgress(proof.job->solver);
        const float share = float(std::min(1.0, progress.seconds / proof.seconds));
        char overlay[64];
        std::snprintf(overlay, sizeof overlay, "%.1f / %.0f 秒", progress.seconds, proof.seconds);
        ImGui::ProgressBar(share, ImVec2(-1, 0), overlay);
        ImGui::Text("調べた状態: %lld（出会った状態 %lld）", progress.states_explored, progress.states_stored);
        // Rooms are numbered from 0 in the solver and shown from 1.
        ImGui::Text("ゴールまで最短 %.0f ドット（部屋 %d, %d）", progress.best_distance, progress.best_room_x + 1,
                    progress.best_room_y + 1);
        if (ImGui::Button("やめる")) CancelSolver(proof.job->solver);
    }
    // Starting a proof above sets running at once, so the old result disappears in the same frame.
    // A result is shown only with the stage it belongs to.
    if (proof.running || proof.stage != document.current) return;
    if (proof.status == SolverStatus::Found) {
        ImGui::TextColored(ImVec4(0.4f, 1.0f, 0.5f, 1.0f), "クリアできます（%zu フレーム）", proof.keys.size());
        if (ImGui::Button("ゴーストを再生")) {
            proof.ghost_frame = 0;
            proof.ghost_started_ms = Milliseconds();
        }
        ImGui::SameLine();
        if (ImGui::Button("クリアの操作を保存"))
            AskForKeyScriptFile(ui, ProofKeyScript(proof.keys, "a run found by the stage editor"));
    } else if (proof.status != SolverStatus::Searching || proof.has_furthest) {
        ImGui::TextColored(ImVec4(1.0f, 0.5f, 0.4f, 1.0f), "%s", SolverStatusText(proof.status));
        if (proof.has_furthest) ImGui::TextDisabled("いちばん進んだ場所をマップに示しています");
    }
}

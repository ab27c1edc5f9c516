// The stage panel: a set's 30 stages with thumbnails, difficulty stars and
// proofs, their order and copies; the sign texts with their limits as the
// author types; a built-in stage's size in rooms. And the problems panel.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "core/utf16.h"
#include "editor/ui/editor_ui.h"
#include "media/editor/editor_window.h"

namespace {

// Draws two ImGui panels over the edited document and hands edits to the document's own functions,
// showing their error text as the status when they refuse. DrawStagePanel chooses its parts by
// document kind: a set gets the stage list and difficulty, another kind gets its size in rooms,
// and both get the sign texts. Thumbnails, sign buffers and the problem list live in EditorUi
// beside the stage revision they were made from, so they are rebuilt only when the document has
// moved on.
constexpr int ThumbnailWidth = 120, ThumbnailHeight = 90;
// With all 30 stages of a set stale, the pictures take 15 frames to catch up.
constexpr int ThumbnailsPerFrame = 2;

// Every level gets a star, filled up to and including the difficulty, so the row keeps one length
// whatever the value.
std::string Stars(int difficulty) {
    std::string stars;
    for (int k = LowestDifficulty; k <= HighestDifficulty; ++k) stars += k <= difficulty ? "★" : "☆";
    return stars;
}

// Thumbnails follow the stages' changes, a few a frame so the window stays quick.
void RefreshThumbnails(EditorUi& ui, const EditorDocument& document) {
    StageThumbnails& t = ui.thumbnails;
    // Both lists grow together and never shrink here. A drawn value of -1 marks a canvas with no
    // picture yet, which makes the loop below draw it.
    while (t.canvases.size() < document.stages.size()) {
        t.canvases.push_back(CreateCanvas(ThumbnailWidth, ThumbnailHeight));
        t.drawn.push_back(-1);
    }
    int budget = ThumbnailsPerFrame;
    for (size_t k = 0; k < document.stages.size(); ++k) {
        const EditorStage& stage = document.stages[k];
        if (t.drawn[k] == stage.revision) continue;
        // Only a stale stage reaches this test, so another frame is asked for only when work is
        // left. The budget goes 2, 1, 0: two stages are drawn and the third stale one ends the
        // pass.
        if (budget-- == 0) {
            ui.want_frames = true;
            return;
        }
        // The picture is drawn on the shared scratch canvas and then copied to the stage's own;
        // the revision is noted last, which marks the thumbnail as current.
        DrawStagePicture(stage, BackgroundOfStage(document, int(k)), t.scratch);
        CopyCanvas(t.scratch, t.canvases[k]);
        t.drawn[k] = stage.revision;
    }
}

void StageList(EditorUi& ui, EditorDocument& document) {
    if (!ui.proof.running) RefreshThumbnails(ui, document);
    std::string error;
    ImGui::BeginChild("stages", ImVec2(0, 260), true);
    for (int k = 0; k < int(document.stages.size()); ++k) {
        const EditorStage& stage = document.stages[size_t(k)];
        // The index as ID keeps one stage's widgets apart from the next one's.
        ImGui::PushID(k);
        // Read before the button is handled, so a stage clicked now gets its outline and label on
        // the next frame.
        const bool current = k == document.current;
        if (ImGui::ImageButton(CanvasTexture(ui.thumbnails.canvases[size_t(k)]),
                               ImVec2(ThumbnailWidth, ThumbnailHeight), ImVec2(0, 0), ImVec2(1, 1), 2,
                               ImVec4(0, 0, 0, 1), ImVec4(1, 1, 1, current ? 1.0f : 0.75f))) {
            if (!SelectStage(document, k, error)) ShowStatus(ui, error);
        }
        if (current)
            ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                                IM_COL32(80, 200, 255, 255), 0, 0, 3.0f);
        ImGui::SameLine();
        ImGui::BeginGroup();
        ImGui::Text("ステージ %d%s", k + 1, current ? "（編集中）" : "");
        ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.2f, 1.0f), "%s", Stars(stage.difficulty).c_str());
        if (IsProved(document, k)) {
            ImGui::TextColored(ImVec4(0.4f, 1.0f, 0.5f, 1.0f), "クリアできることを確認済み");
        } else {
            ImGui::TextDisabled("未確認");
        }
        ImGui::EndGroup();
        ImGui::PopID();
    }
    ImGui::EndChild();

    // One index serves the move and copy buttons for this frame, even if a move changes
    // document.current.
    const int current = document.current;
    // The ends of the list are not tested here: the first stage asks for index -1. MoveStage
    // decides, and its error text becomes the status.
    if (ImGui::Button("上へ") && !MoveStage(document, current, current - 1, error)) ShowStatus(ui, error);
    ImGui::SameLine();
    if (ImGui::Button("下へ") && !MoveStage(document, current, current + 1, error)) ShowStatus(ui, error);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    ImGui::InputInt("##copy", &ui.copy_to_stage);
    // The field counts stages from 1 and is clamped on every frame: 99 typed in a 30-stage set
    // becomes 30, which is passed to CopyStage as index 29.
    if (ui.copy_to_stage < 1) ui.copy_to_stage = 1;
    if (ui.copy_to_stage > int(document.stages.size())) ui.copy_to_stage = int(document.stages.size());
    ImGui::SameLine();
    if (ImGui::Button("番へコピー")) {
        if (CopyStage(document, current, ui.copy_to_stage - 1, error)) {
            ShowStatus(ui, "ステージ " + std::to_string(current + 1) + " をステージ " +
                               std::to_string(ui.copy_to_stage) + " にコピーしました");
        } else {
            ShowStatus(ui, error);
        }
    }
}

void Difficulty(EditorUi& ui, EditorDocument& document) {
    // The slider works on a local copy, so SetDifficulty is called only in frames where the value
    // really differs, not on every draw.
    int difficulty = EditedStage(document).difficulty;
    ImGui::SetNextItemWidth(160);
    ImGui::SliderInt("難しさ", &difficulty, LowestDifficulty, HighestDifficulty);
    if (difficulty != EditedStage(document).difficulty) {
        std::string error;
        if (!SetDifficulty(document, difficulty, error)) ShowStatus(ui, error);
    }
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.2f, 1.0f), "%s", Stars(difficulty).c_str());
}

// Counts in the unit of the sign limit, not in bytes: a kana is three UTF-8 bytes but one unit,
// and a character beyond U+FFFF is two. Text that cannot be converted is counted in bytes instead.
size_t Utf16Units(const char* text) {
    std::u16string units;
    return Utf8ToUtf16(text, units) ? units.size() : std::strlen(text);
}

void SignTexts(EditorUi& ui, EditorDocument& document) {
    const EditorStage& stage = EditedStage(document);
    // The buffers are refilled when another stage or revision is showing, but never while a widget
    // is active, since that would overwrite text being typed. The refill then waits for the first
    // idle frame.
    if ((ui.sign_stage != document.current || ui.sign_revision != stage.revision) && !ImGui::IsAnyItemActive()) {
        for (int k = 0; k < StageTextCount; ++k) {
            const std::string text = Utf16ToUtf8(stage.sign_lines[size_t(k)]);
            // A line longer than the buffer is cut and still terminated; the "%s" keeps a percent
            // sign in the text from being read as a format.
            std::snprintf(ui.sign_text[k], sizeof ui.sign_text[k], "%s", text.c_str());
        }
        ui.sign_stage = document.current;
        ui.sign_revision = stage.revision;
    }
    const size_t limit = size_t(SignTextLimit(document));
    for (int sign = 1; sign <= SignCount; ++sign) {
        ImGui::Text("看板%d", sign);
        for (int line = 1; line <= SignLineCount; ++line) {
            const int k = (sign - 1) * SignLineCount + (line - 1);
            ImGui::PushID(k);
            ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 80);
            ImGui::InputText("##line", ui.sign_text[k], sizeof ui.sign_text[k]);
            const bool editing = ImGui::IsItemActive();
            // The document is changed once, when the author leaves an edited field, so typing does
            // not make a new edit for each key.
            if (ImGui::IsItemDeactivatedAfterEdit()) {
                std::string error;
                if (!SetSignLine(document, sign, line, ui.sign_text[k], error)) ShowStatus(ui, error);
            }
            ImGui::SameLine();
            const size_t units = Utf16Units(ui.sign_text[k]);
            // Exactly at the limit is still grey; red starts one unit above it.
            const ImVec4 colour = units > limit ? ImVec4(1.0f, 0.3f, 0.3f, 1.0f) : ImVec4(0.7f, 0.7f, 0.7f, 1.0f);
            ImGui::TextColored(colour, "%zu/%zu", units, limit);
            // Text still in the input method is shown beside the field being edited; the count
            // above covers the buffer alone.
            if (editing && !EditorComposition().empty())
                ImGui::TextColored(ImVec4(0.5f, 0.8f, 1.0f, 1.0f), "変換中: %s", EditorComposition().c_str());
            ImGui::PopID();
        }
    }
}

void Rooms(EditorUi& ui, EditorDocument& document) {
    const EditorStage& stage = EditedStage(document);
    ImGui::Text("大きさ: 横 %d 部屋 × 縦 %d 部屋（%d × %d マス）", stage.columns / EditorRoomColumns,
                stage.rows / EditorRoomRows, stage.columns, stage.rows);
    ImGui::SetNextItemWidth(100);
    ImGui::InputInt("横", &ui.rooms_across);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100);
    ImGui::InputInt("縦", &ui.rooms_down);
    ImGui::SameLine();
    // The typed numbers touch the stage only on this press, and ResizeRooms judges them.
    if (ImGui::Button("大きさを変える")) {
        std::string error;
        if (!ResizeRooms(document, ui.rooms_across, ui.rooms_down, error)) ShowStatus(ui, error);
    }
}

} // namespace

void DrawStagePanel(EditorUi& ui, EditorDocument& document) {
    if (document.kind == DocumentKind::Set) {
        StageList(ui, document);
        Difficulty(ui, document);
    } else if (ImGui::IsWindowAppearing() || ui.rooms_across < 1) {
        ui.rooms_across = EditedStage(document).columns / EditorRoomColumns;
        ui.rooms_down = EditedStage(document).rows / EditorRoomRows;
    }
    if (document.kind != DocumentKind::Set) Rooms(ui, document);
    if (ImGui::CollapsingHeader("看板の文", ImGuiTreeNodeFlags_DefaultOpen)) SignTexts(ui, document);
}

void DrawProblemsPanel(EditorUi& ui, EditorDocument& document) {
    const EditorStage& stage = EditedStage(document);
    // The search runs again only for another stage or revision; other frames reuse the list.
    if (ui.problems_stage != document.current || ui.problems_revision != stage.revision) {
        ui.problems = FindStageProblems(document, document.current);
        ui.problems_stage = document.current;
        ui.problems_revision = stage.revision;
    }
    if (ui.problems.empty()) {
        ImGui::TextColored(ImVec4(0.4f, 1.0f, 0.5f, 1.0f), "問題は見つかりません");
        return;
    }
    for (size_t k = 0; k < ui.problems.size(); ++k) {
        const StageProblem& problem = ui.problems[k];
        const bool refused = problem.level == ProblemLevel::Refused;
        // Two problems may name the same cell and so have the same button label; the index keeps
        // their IDs apart.
        ImGui::PushID(int(k));
        ImGui::PushStyleColor(ImGuiCol_Text,
                              refused ? ImVec4(1.0f, 0.4f, 0.4f, 1.0f) : ImVec4(1.0f, 0.85f, 0.3f, 1.0f));
        ImGui::TextUnformatted(refused ? "×" : "△");
        ImGui::SameLine();
        // A negative column means the problem belongs to no single cell, so there is no button to
        // jump with.
        if (problem.column >= 0) {
            char cell[48];
            std::snprintf(cell, sizeof cell, "（%d, %d）", problem.column, problem.row);
            if (ImGui::SmallButton(cell)) {
                // The jump is left as a request in ui.map rather than done here. The selection
                // repeats the cell for both corners, which makes it one cell.
                ui.map.scroll_to_cell = true;
                ui.map.focus_column = problem.column;
                ui.map.focus_row = problem.row;
                ui.map.selection = CellRect{problem.column, problem.row, problem.column, problem.row};
                ui.map.has_selection = true;
            }
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("このマスを表示する");
            ImGui::SameLine();
        }
        ImGui::TextWrapped("%s", problem.message.c_str());
        ImGui::PopStyleColor();
        ImGui::PopID();
    }
}

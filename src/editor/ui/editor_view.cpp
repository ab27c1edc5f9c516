// The editor's window: its loop, which draws only when something happened,
// the layout of the panels, the menu bar, the shortcuts and the file dialogs;
// and the same window drawn offscreen for a screenshot.
#include "editor/ui/editor_view.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "editor/model/document_files.h"
#include "editor/ui/editor_ui.h"
#include "media/editor/editor_window.h"
#include "media/media.h"

namespace {

// The two side columns keep their widths and the map takes what is left: in a 1600 pixel window,
// 1600 - 372 - 440 = 788.
constexpr float PaletteWidth = 372;
constexpr float SideWidth = 440;
// After input ImGui needs a few frames to settle (a click's release, a menu opening).
constexpr int FramesAfterInput = 3;

// RunEditorWindow builds this again on each pass and compares it with the last one, so a new path
// or the first unsaved change reaches the title bar without anyone reporting it.
std::string WindowCaption(const EditorDocument& document) {
    std::string caption = "ポルンカ!! ステージエディタ - ";
    caption += document.path.empty() ? "新しいステージセット" : document.path;
    if (IsModified(document)) caption += " *";
    return caption;
}

// Has to follow each replacement of the document. Stage and revision numbers of the new document
// may equal those of the old one, so the caches are set to -1, which forces them to be made again.
// Zoom, tool and brush are kept.
void ForgetViewOfDocument(EditorUi& ui) {
    ui.map.has_selection = ui.map.dragging = ui.map.moving_selection = ui.map.painting = false;
    ui.map.drawn_revision = -1;
    ui.problems_stage = -1;
    ui.sign_stage = -1;
    ui.rooms_across = 0;
    ui.test.deaths.clear();
    ui.test.last_keys.clear();
    ui.proof.stage = -1;
    ui.proof.ghost_x.clear();
    ui.proof.ghost_y.clear();
    ui.proof.ghost_frame = -1;
    // The canvases themselves stay; just the revision each one shows is forgotten.
    std::fill(ui.thumbnails.drawn.begin(), ui.thumbnails.drawn.end(), -1);
}

// The stages' refused problems as the problems panel words them, then the model's own reason.
std::string RefusalInJapanese(const EditorDocument& document, const std::string& reason) {
    // The stage number is put in front when there is more than one stage. The model's reason
    // always comes last, so the result is never empty; DrawDialogs relies on that, as it takes a
    // non-empty refusal for a question still open.
    std::string text;
    for (int k = 0; k < int(document.stages.size()); ++k)
        for (const StageProblem& problem : FindStageProblems(document, k))
            if (problem.level == ProblemLevel::Refused) {
                if (document.stages.size() > 1) text += "ステージ " + std::to_string(k + 1) + ": ";
                text += problem.message + "\n";
            }
    return text + "（" + reason + "）";
}

// This just records the request: DrawDialogs opens the popup when it sees dialog_opened false. A
// path of more than 1023 bytes is cut to fit the field.
void OpenDialog(EditorUi& ui, PathDialog dialog, const std::string& path) {
    ui.dialog = dialog;
    ui.dialog_opened = false;
    std::snprintf(ui.path, sizeof ui.path, "%s", path.c_str());
}

// A document without a path has never been given a file, so it goes through the save dialog with a
// suggested name. Both ways end in SaveTo without force, so the refusal question still comes up.
void SaveOrAskForName(EditorUi& ui, EditorDocument& document) {
    if (document.path.empty()) {
        OpenDialog(ui, PathDialog::SaveAs, "stages.pnksd");
    } else {
        SaveTo(ui, document, document.path, false);
    }
}

// The menu greys the item out when there is nothing to undo, but the shortcut does not look, so
// the message is for Ctrl+Z.
void UndoOnce(EditorUi& ui, EditorDocument& document) {
    if (!Undo(document)) ShowStatus(ui, "元に戻せる操作はありません");
}

void RedoOnce(EditorUi& ui, EditorDocument& document) {
    if (!Redo(document)) ShowStatus(ui, "やり直せる操作はありません");
}

// A cut changes the document and a copy leaves it alone; both take the selected rectangle and put
// the model's error in the status bar when they fail.
void CopySelection(EditorUi& ui, EditorDocument& document, bool cut) {
    if (!ui.map.has_selection) {
        ShowStatus(ui, "範囲が選ばれていません（選択ツールでドラッグ）");
        return;
    }
    std::string error;
    const bool done = cut ? CutRect(document, ui.map.selection, error) : CopyRect(document, ui.map.selection, error);
    ShowStatus(ui, done ? (cut ? "切り取りました" : "コピーしました") : error);
}

void Paste(EditorUi& ui, EditorDocument& document) {
    // The target is the cell under the mouse, else the selection's top-left corner, else the
    // stage's first cell.
    int column = ui.map.hover_column, row = ui.map.hover_row;
    if (column < 0 || row < 0) {
        column = ui.map.has_selection ? ui.map.selection.Left() : 0;
        row = ui.map.has_selection ? ui.map.selection.Top() : 0;
    }
    std::string error;
    if (!PasteAt(document, column, row, error)) {
        ShowStatus(ui, error);
        return;
    }
    // The pasted block becomes the selection, ready to be moved or cleared. Both corners belong to
    // the rectangle, hence the - 1: a clip 3 columns wide pasted at column 5 selects columns 5 to
    // 7.
    const CellClipboard& clip = document.clipboard;
    ui.map.selection = CellRect{column, row, column + clip.columns - 1, row + clip.rows - 1};
    ui.map.has_selection = true;
}

// Clearing is a fill with the empty tile through the document model, and the selection stays as it
// was.
void ClearSelection(EditorUi& ui, EditorDocument& document) {
    if (!ui.map.has_selection) return;
    std::string error;
    if (!FillRect(document, ui.map.selection, Tile::Empty, error)) ShowStatus(ui, error);
}

// The menu's factors 1.25 and 0.8 are inverses, so one step in and one out returns to the same
// zoom unless a limit cut a step short.
void Zoom(EditorUi& ui, float factor) { ui.map.zoom = std::clamp(ui.map.zoom * factor, 0.25f, 4.0f); }

// The false turns off key repeat, so holding Ctrl+Z undoes one step, not a stream of them.
bool Pressed(EditorKey key) { return ImGui::IsKeyPressed(EditorKeyIndex(key), false); }

// Begins a window that the caller must close with ImGui::End. Place and size are set again each
// frame, so the panels follow the size of the editor's window.
void PanelWindow(const char* title, float x, float y, float w, float h) {
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin(title, nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
}

void StatusBar(const EditorUi& ui, const EditorDocument& document, float y, float width, float height) {
    ImGui::SetNextWindowPos(ImVec2(0, y));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::Begin("status", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    const EditorStage& stage = EditedStage(document);
    ImGui::Text("ステージ %d  %d × %d マス  拡大 %d%%  %s   %s", document.current + 1, stage.columns, stage.rows,
                int(ui.map.zoom * 100 + 0.5f), IsModified(document) ? "変更あり" : "保存済み", ui.status.c_str());
    ImGui::End();
}

} // namespace

void ShowStatus(EditorUi& ui, const std::string& text) { ui.status = text; }

// The checks run in order: no proof running, a known file ending, then the game's refusal. Force
// skips the last one alone, and is passed by the refusal dialog after the author agrees. Each way
// out leaves a status line, except the refusal, which raises a question.
void SaveTo(EditorUi& ui, EditorDocument& document, const std::string& path, bool force) {
    if (ui.proof.running) {
        ShowStatus(ui, "確認の最中は保存できません。終わるか、やめてから保存してください");
        return;
    }
    if (SaveFormatOfPath(path) == SaveFormat::Unknown) {
        ShowStatus(ui, "保存できる形式は .pnksd、.fmf、.stage です: " + path);
        return;
    }
    // A file the game would refuse is written only once the author has read why.
    const std::string refusal = force ? std::string() : SaveRefusal(document);
    // Nothing is written yet. The text and the path wait in ui until DrawDialogs has an answer,
    // because the path asked for may differ from the document's own.
    if (!refusal.empty()) {
        ui.refusal = RefusalInJapanese(document, refusal);
        ui.refused_path = path;
        return;
    }
    std::string error;
    if (SaveDocument(document, path, force, error)) {
        ShowStatus(ui, "保存しました: " + path);
    } else {
        ShowStatus(ui, "保存できませんでした: " + error);
    }
}

// The file and edit menus are disabled while a proof runs, since they could replace or change the
// stage being proved. The view and play menus stay open.
void DrawMenuBar(EditorUi& ui, EditorDocument& document) {
    if (!ImGui::BeginMainMenuBar()) return;
    if (ImGui::BeginMenu("ファイル", !ui.proof.running)) {
        if (ImGui::MenuItem("新規", "Ctrl+N")) {
            NewSet(document);
            ForgetViewOfDocument(ui);
        }
        if (ImGui::MenuItem("開く…", "Ctrl+O")) OpenDialog(ui, PathDialog::Open, document.path);
        if (ImGui::MenuItem("保存", "Ctrl+S")) SaveOrAskForName(ui, document);
        if (ImGui::MenuItem("名前を付けて保存…"))
            OpenDialog(ui, PathDialog::SaveAs, document.path.empty() ? "stages.pnksd" : document.path);
        ImGui::Separator();
        // Sets a flag and no more: DrawDialogs decides whether to ask, just as for Ctrl+Q and the
        // window's close button.
        if (ImGui::MenuItem("終了", "Ctrl+Q")) ui.confirm_quit = true;
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("編集", !ui.proof.running)) {
        if (ImGui::MenuItem("元に戻す", "Ctrl+Z", false, !document.undo_steps.empty())) UndoOnce(ui, document);
        if (ImGui::MenuItem("やり直し", "Ctrl+Y", false, !document.redo_steps.empty())) RedoOnce(ui, document);
        ImGui::Separator();
        if (ImGui::MenuItem("切り取り", "Ctrl+X")) CopySelection(ui, document, true);
        if (ImGui::MenuItem("コピー", "Ctrl+C")) CopySelection(ui, document, false);
        if (ImGui::MenuItem("貼り付け", "Ctrl+V")) Paste(ui, document);
        if (ImGui::MenuItem("選んだ範囲を消す", "Delete")) ClearSelection(ui, document);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("表示")) {
        if (ImGui::MenuItem("拡大", "Ctrl+ホイール")) Zoom(ui, 1.25f);
        if (ImGui::MenuItem("縮小")) Zoom(ui, 0.8f);
        if (ImGui::MenuItem("等倍")) ui.map.zoom = 1.0f;
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("プレイ")) {
        // A column and row of -1 mean that no cell was chosen.
        if (ImGui::MenuItem("テストプレイ", "F5")) StartTestPlayAt(ui, document, -1, -1);
        if (ImGui::MenuItem("選んだマスからテストプレイ", "Shift+F5", false, ui.map.has_selection))
            StartTestPlayAt(ui, document, ui.map.selection.Left(), ui.map.selection.Top());
        if (ImGui::MenuItem("クリアできるか確認", nullptr, false, !ui.proof.running)) StartProof(ui, document);
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

// While a text field has the keyboard, keys such as Ctrl+V and Delete belong to the text, not to
// the map. During a proof all shortcuts rest, to match the disabled menus.
void RunShortcuts(EditorUi& ui, EditorDocument& document) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || ui.proof.running) return;
    if (io.KeyCtrl) {
        if (Pressed(EditorKey::Z)) (io.KeyShift ? RedoOnce : UndoOnce)(ui, document);
        if (Pressed(EditorKey::Y)) RedoOnce(ui, document);
        if (Pressed(EditorKey::S)) SaveOrAskForName(ui, document);
        if (Pressed(EditorKey::O)) OpenDialog(ui, PathDialog::Open, document.path);
        if (Pressed(EditorKey::C)) CopySelection(ui, document, false);
        if (Pressed(EditorKey::X)) CopySelection(ui, document, true);
        if (Pressed(EditorKey::V)) Paste(ui, document);
        if (Pressed(EditorKey::Q)) ui.confirm_quit = true;
        // Leaving here keeps Ctrl+Delete and Ctrl+F5 from acting as the plain keys below.
        return;
    }
    if (Pressed(EditorKey::Delete)) ClearSelection(ui, document);
    if (Pressed(EditorKey::F5)) {
        // Shift+F5 starts from the cell under the mouse (or the selection's corner).
        int column = -1, row = -1;
        if (io.KeyShift) {
            column = ui.map.hover_column >= 0 ? ui.map.hover_column : ui.map.selection.Left();
            row = ui.map.hover_row >= 0 ? ui.map.hover_row : ui.map.selection.Top();
        }
        StartTestPlayAt(ui, document, column, row);
    }
}

// Indexed by PathDialog, so the order must follow that enum. The title is also the popup's
// identifier, and OpenPopup and BeginPopupModal must be given the same one.
void DrawDialogs(EditorUi& ui, EditorDocument& document) {
    const char* titles[] = {"", "開く", "名前を付けて保存", "操作をキースクリプトで保存"};
    if (ui.dialog != PathDialog::None) {
        const char* title = titles[int(ui.dialog)];
        // Opened once for each request; OpenDialog resets the flag so that the next request opens
        // again.
        if (!ui.dialog_opened) {
            ImGui::OpenPopup(title);
            ui.dialog_opened = true;
        }
        if (ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::Text(ui.dialog == PathDialog::Open ? "開くファイル（.pnksd、.fmf、.stage）" : "保存するファイル");
            if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
            ImGui::SetNextItemWidth(560);
            // Enter in the field counts as a press of OK.
            const bool entered =
                ImGui::InputText("##path", ui.path, sizeof ui.path, ImGuiInputTextFlags_EnterReturnsTrue);
            const bool ok = ImGui::Button("OK") || entered;
            ImGui::SameLine();
            const bool cancel = ImGui::Button("キャンセル");
            if (ok) {
                std::string error;
                if (ui.dialog == PathDialog::Open) {
                    // The view is forgotten after a successful open alone; on failure the message
                    // appears and the view's state is kept.
                    if (OpenDocument(document, ui.path, error)) {
                        ForgetViewOfDocument(ui);
                        ShowStatus(ui, std::string("開きました: ") + ui.path);
                    } else {
                        ShowStatus(ui, "開けませんでした: " + error);
                    }
                } else if (ui.dialog == PathDialog::SaveAs) {
                    // Without force, so a refusal set here is picked up by the block further down.
                    SaveTo(ui, document, ui.path, false);
                } else {
                    const std::string& keys = ui.keys_to_save;
                    const bool saved =
                        ReplaceOutsideFile(ui.path, reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
                    ShowStatus(ui, (saved ? "キースクリプトを保存しました: " : "保存できませんでした: ") +
                                       std::string(ui.path));
                }
            }
            // The dialog closes after OK even when the action failed; the reason is then in the
            // status bar.
            if (ok || cancel) {
                ui.dialog = PathDialog::None;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }
    // A non-empty refusal keeps this question up, whichever command asked for the save.
    if (!ui.refusal.empty()) {
        ImGui::OpenPopup("ゲームで遊べないファイル");
        if (ImGui::BeginPopupModal("ゲームで遊べないファイル", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "このままではゲームがこのファイルを読み込みません:");
            ImGui::TextWrapped("%s", ui.refusal.c_str());
            ImGui::Text("それでも保存しますか？");
            const bool force = ImGui::Button("それでも保存");
            ImGui::SameLine();
            const bool cancel = ImGui::Button("保存しない");
            if (force || cancel) {
                const std::string path = ui.refused_path;
                // Cleared before the popup closes, or the next frame would open it again.
                ui.refusal.clear();
                ImGui::CloseCurrentPopup();
                if (force) SaveTo(ui, document, path, true);
            }
            ImGui::EndPopup();
        }
    }
    if (ui.confirm_quit) {
        // With nothing unsaved there is nothing to ask, and the loop ends after this frame.
        if (!IsModified(document)) {
            ui.quit = true;
            return;
        }
        ImGui::OpenPopup("終了");
        if (ImGui::BeginPopupModal("終了", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::Text("保存していない変更があります。保存せずに終了しますか？");
            if (ImGui::Button("終了する")) ui.quit = true;
            ImGui::SameLine();
            if (ImGui::Button("戻る")) {
                // Without this reset the popup would come back on the next frame.
                ui.confirm_quit = false;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }
}

// A running test play takes the whole window, so menus and shortcuts are not reached. Escape ends
// it, and the same call goes on to draw the normal editor, so no blank frame appears between them.
void DrawEditorFrame(EditorUi& ui, EditorDocument& document) {
    if (ui.test.running) {
        if (Pressed(EditorKey::Escape)) {
            EndTestPlay(ui, document);
        } else {
            DrawTestPlay(ui, document);
            return;
        }
    }
    DrawMenuBar(ui, document);
    RunShortcuts(ui, document);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float top = ImGui::GetFrameHeight();
    const float status_height = ImGui::GetFrameHeightWithSpacing() + 8;
    // The lower limits keep the sizes positive in a very small window; the panels then reach past
    // its edge instead.
    const float height = std::max(100.0f, display.y - top - status_height);
    const float map_width = std::max(200.0f, display.x - PaletteWidth - SideWidth);

    // While a proof runs the stage stays as it is being proved.
    const bool frozen = ui.proof.running;
    PanelWindow("パレット", 0, top, PaletteWidth, height);
    // The disabled pair is called whether or not a proof runs, because ImGui needs each
    // BeginDisabled matched by an EndDisabled.
    ImGui::BeginDisabled(frozen);
    DrawPalette(ui);
    ImGui::EndDisabled();
    ImGui::End();

    PanelWindow("マップ", PaletteWidth, top, map_width, height);
    DrawMapView(ui, document);
    ImGui::End();

    const float side_x = PaletteWidth + map_width;
    // The third panel takes the remainder, about 26%, so the three heights add up to the full
    // height.
    const float stage_height = height * 0.56f, problems_height = height * 0.18f;
    PanelWindow(document.kind == DocumentKind::Set ? "ステージセット" : "ステージ", side_x, top, SideWidth,
                stage_height);
    ImGui::BeginDisabled(frozen);
    DrawStagePanel(ui, document);
    ImGui::EndDisabled();
    ImGui::End();
    PanelWindow("問題", side_x, top + stage_height, SideWidth, problems_height);
    if (ui.proof.running) {
        ImGui::TextDisabled("確認の最中は更新しません");
    } else {
        DrawProblemsPanel(ui, document);
    }
    ImGui::End();
    PanelWindow("テストプレイとクリアの確認", side_x, top + stage_height + problems_height, SideWidth,
                height - stage_height - problems_height);
    DrawProofPanel(ui, document);
    ImGui::End();

    StatusBar(ui, document, top + height, display.x, status_height);
    // Last, so a document opened from the dialog does not change under panels still to be drawn in
    // this frame.
    DrawDialogs(ui, document);
}

// Returns 1 when the window or the pictures cannot be had, 0 after a normal quit. The pictures
// need the open window, so they are loaded after it and released before it closes.
int RunEditorWindow(EditorDocument& document) {
    EditorWindowConfig config;
    config.width = 1600;
    config.height = 960;
    config.caption = WindowCaption(document);
    std::string error;
    if (!OpenEditorWindow(config, error)) {
        std::fprintf(stderr, "porunka-editor: %s\n", error.c_str());
        return 1;
    }
    EditorUi ui;
    if (!LoadEditorPictures(ui)) {
        std::fprintf(stderr, "porunka-editor: the game's pictures could not be loaded\n");
        // A failed load can leave some canvases behind, so they are released here too.
        ReleaseEditorPictures(ui);
        CloseEditorWindow();
        return 1;
    }
    std::string caption = config.caption;
    // Starts above zero so that the window is drawn before the first wait for an event.
    int frames_to_draw = FramesAfterInput;
    while (!ui.quit) {
        // Nothing moves: sleep until the next event, so an idle editor costs nothing.
        int timeout = -1;
        // Later lines override earlier ones. Movement asks for a frame about every 16 ms; a
        // running proof needs no more than a look every 100 ms.
        if (ui.want_frames) timeout = ui.proof.running ? 100 : 16;
        // A test play waits until its next frame is due: due at 1000 ms and now 990 gives 10,
        // while a late frame gives 0. The max matters because a negative timeout stands for an
        // endless wait.
        if (ui.test.running && !ui.test.finished) timeout = std::max(0, ui.test.next_frame_ms - Milliseconds());
        if (frames_to_draw > 0 || EditorEventsWaiting()) timeout = 0;
        // Each event starts the count again, so the settling frames are counted from the last
        // input.
        if (WaitForEditorEvents(timeout)) frames_to_draw = FramesAfterInput;
        if (EditorWindowCloseRequested()) {
            // The request is cleared once it has been passed on, or choosing to go back would
            // bring the question up again on the next pass.
            ClearEditorCloseRequest();
            ui.confirm_quit = true;
        }
        // Lowered before the work of this pass, so whatever still moves has to raise it again; a
        // flag left standing would keep the loop from sleeping.
        ui.want_frames = false;
        // Test play and proof advance before the frame begins, so this frame shows their newest
        // state.
        RunTestPlayFrame(ui, document);
        PollProof(ui, document);
        BeginEditorFrame();
        DrawEditorFrame(ui, document);
        EndEditorFrame();
        if (frames_to_draw > 0) --frames_to_draw;
        // The system's title is set on a change alone, not for each frame.
        if (WindowCaption(document) != caption) {
            caption = WindowCaption(document);
            SetWindowCaption(caption.c_str());
        }
    }
    // A quit can come while a proof runs. Its thread has to be finished before ui goes away,
    // because destroying a std::thread that is still joinable ends the program.
    StopProof(ui);
    ReleaseEditorPictures(ui);
    CloseEditorWindow();
    return 0;
}

// Draws through the same DrawEditorFrame as the live window, and refuses to run beside one. On
// false, error holds the reason.
bool SaveEditorScreenshot(const EditorDocument& document, const std::string& png_path, std::string& error) {
    if (EditorWindowOpen()) {
        error = "the editor's window is open";
        return false;
    }
    EditorWindowConfig config;
    config.headless = true;
    config.width = 1600;
    config.height = 900;
    config.caption = WindowCaption(document);
    if (!OpenEditorWindow(config, error)) return false;
    // Drawing takes a document it may change, so it works on a copy and the caller's stays as it
    // was.
    EditorDocument shown = document;
    EditorUi ui;
    ui.headless = true;
    bool saved = LoadEditorPictures(ui);
    if (!saved) error = "the game's pictures could not be loaded";
    // The first frames lay the windows out and fill the thumbnails.
    for (int frame = 0; saved && frame < 20; ++frame) {
        BeginEditorFrame();
        DrawEditorFrame(ui, shown);
        // Frames 0 to 18 end normally; frame 19 is handed to SaveEditorFrame in place of
        // EndEditorFrame, and its result becomes the function's. If the pictures failed to load,
        // the loop does not run at all.
        if (frame < 19) {
            EndEditorFrame();
        } else {
            saved = SaveEditorFrame(png_path, error);
        }
    }
    // Reached after success and failure alike, so a failed load or save still gives up the
    // canvases and the window.
    ReleaseEditorPictures(ui);
    CloseEditorWindow();
    return saved;
}

// The editor window's own state and the panels that draw it. One EditorUi
// lives for as long as the window; every panel is a function of it and the
// document, and edits go through the document model's commands only.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/model/editor_document.h"
#include "editor/model/stage_problems.h"
#include "editor/model/test_play.h"

#include "core/game_state.h"

struct ImDrawList;

enum class EditorTool { Paint, Fill, Eyedropper, Select };

struct CellMark {
    int stage = -1;
    int column = -1, row = -1;
};

struct MapView {
    int canvas = 0; // the current stage drawn as in play, one pixel a pixel
    int canvas_columns = 0, canvas_rows = 0;
    int drawn_stage = -1;
    long long drawn_revision = -1;
    float zoom = 1.0f;
    int hover_column = -1, hover_row = -1;
    // A drag of the fill or select tool, or of a selection being moved.
    bool dragging = false;
    bool drag_erases = false;
    bool moving_selection = false;
    int drag_column = 0, drag_row = 0;
    bool painting = false; // a stroke is open
    bool has_selection = false;
    CellRect selection;
    bool scroll_to_cell = false; // a jump from the problems panel
    int focus_column = 0, focus_row = 0;
};

struct StageThumbnails {
    int scratch = 0;              // a whole set stage, to be shrunk
    std::vector<int> canvases;    // one per stage
    std::vector<long long> drawn; // the revision each shows
};

struct TestPlayView {
    bool running = false;
    bool finished = false; // cleared or died: the last frame stays until Escape
    TestPlay play;
    int canvas = 0; // the game's 640 x 480 screen
    int next_frame_ms = 0;
    std::vector<CellMark> deaths; // where she died, marked on the map
    std::vector<uint8_t> last_keys;
    int last_stage = -1;
};

struct ProofView {
    double seconds = 60;
    std::unique_ptr<ProofJob> job;
    std::thread worker;
    std::atomic<bool> done{false};
    bool running = false;
    SolverStatus status = SolverStatus::NoGoal;
    int stage = -1;
    // A found run, played back over the map as a ghost.
    std::vector<uint8_t> keys;
    std::vector<float> ghost_x, ghost_y; // the girl's place in each frame
    int ghost_frame = -1;                // -1: not playing
    int ghost_started_ms = 0;
    // A failed search: the furthest point reached.
    bool has_furthest = false;
    float furthest_x = 0, furthest_y = 0;
};

enum class PathDialog { None, Open, SaveAs, SaveKeys };

struct EditorUi {
    EditorTool tool = EditorTool::Paint;
    TileCode brush = Tile::Block;
    MapView map;
    int palette = 0; // every code's picture, 16 x 16 cells of 32 x 48
    StageThumbnails thumbnails;
    TestPlayView test;
    ProofView proof;
    std::vector<StageProblem> problems;
    int problems_stage = -1;
    long long problems_revision = -1;

    std::string status; // the status bar's line
    PathDialog dialog = PathDialog::None;
    bool dialog_opened = false;
    char path[1024] = {};
    std::string keys_to_save; // a key script waiting for its file name
    std::string refusal;      // why the file would be refused, waiting for the author's word
    std::string refused_path;
    bool confirm_quit = false;
    bool quit = false;
    bool want_frames = false; // something moves: draw again soon
    bool headless = false;
    // The game's pictures and fonts: a stage readied for play or a proof starts
    // the game's globals afresh, and these are put back afterwards.
    AssetCatalogueRecord assets;
    FontSetRecord fonts;
    int copy_to_stage = 1;
    // The sign lines as the author types them, read again from the document after each change.
    char sign_text[StageTextCount][1024] = {};
    int sign_stage = -1;
    long long sign_revision = -1;
    int rooms_across = 1, rooms_down = 1;
};

// ---- Parts of the window ----
bool LoadEditorPictures(EditorUi& ui);
void RestoreEditorPictures(const EditorUi& ui);
void ReleaseEditorPictures(EditorUi& ui);
void DrawEditorFrame(EditorUi& ui, EditorDocument& document);

void DrawMenuBar(EditorUi& ui, EditorDocument& document);
void DrawDialogs(EditorUi& ui, EditorDocument& document);
void RunShortcuts(EditorUi& ui, EditorDocument& document);
void DrawPalette(EditorUi& ui);
void DrawMapView(EditorUi& ui, EditorDocument& document);
void DrawStagePanel(EditorUi& ui, EditorDocument& document);
void DrawProblemsPanel(EditorUi& ui, EditorDocument& document);
void DrawProofPanel(EditorUi& ui, EditorDocument& document);

// ---- Pictures ----
// The background number a stage of the document is shown with.
int BackgroundOfStage(const EditorDocument& document, int stage_index);
// A stage as play shows it at its start: backgrounds, tiles and the traps at their cells.
void DrawStagePicture(const EditorStage& stage, int background_number, int canvas);
// The marks of what play never shows (triggers, respawn markers, direction
// cells, the bouncer wall, the start) and the direction of hazards and spikes,
// for the cell whose top-left corner is at (x, y) on the screen.
void DrawCellMark(ImDrawList* list, TileCode code, float x, float y, float cell);
// The palette's picture of a code: its top-left and bottom-right in the palette canvas.
void PaletteUv(TileCode code, float uv[4]);

// ---- Actions shared by the menu, the shortcuts and the panels ----
void ShowStatus(EditorUi& ui, const std::string& text);
void SaveTo(EditorUi& ui, EditorDocument& document, const std::string& path, bool force);
void StartTestPlayAt(EditorUi& ui, EditorDocument& document, int column, int row);
void RunTestPlayFrame(EditorUi& ui, EditorDocument& document);
void DrawTestPlay(EditorUi& ui, EditorDocument& document);
void EndTestPlay(EditorUi& ui, EditorDocument& document);
void StartProof(EditorUi& ui, EditorDocument& document);
void PollProof(EditorUi& ui, EditorDocument& document);
void StopProof(EditorUi& ui);

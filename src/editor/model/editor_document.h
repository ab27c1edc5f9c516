// The stage editor's document: a stage set, a built-in stage or a stage
// source being edited, with its undo history. Every action of the editor is a
// plain function on the document; the window and the script runner both call
// them. Nothing here knows of a window, a mouse or a renderer.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/tile_catalogue.h"

enum class DocumentKind {
    Set,          // a .pnksd: 30 stages of 60 x 45 cells
    BuiltInStage, // a .fmf with its .txt: one stage of up to 200 x 45 cells
    StageSource,  // a .stage text: one stage, the built-in limits
};

// A room is one screen of the stage: stages grow and shrink a room at a time.
constexpr int EditorRoomColumns = 20;
constexpr int EditorRoomRows = 15;
constexpr int SignCount = 4;
constexpr int SignLineCount = 4;
constexpr int LowestDifficulty = 1;
constexpr int HighestDifficulty = 10;

struct EditorStage {
    int columns = SetMapColumns;
    int rows = SetMapRows;
    std::vector<TileCode> cells = std::vector<TileCode>(SetMapCells, Tile::Empty); // row by row
    // Sign n (1..4) line l (1..4) at (n - 1) * 4 + (l - 1), as the game's UTF-16 units.
    std::array<std::u16string, StageTextCount> sign_lines;
    int difficulty = LowestDifficulty;
    // Unique in the document to this content of the stage: every change gives
    // the stage a new one, an undo gives back the old one.
    long long revision = 0;

    bool Holds(int column, int row) const { return column >= 0 && row >= 0 && column < columns && row < rows; }
    TileCode At(int column, int row) const { return cells[static_cast<size_t>(row) * columns + column]; }
};

// A rectangle of cells: the corners in any order, both included.
struct CellRect {
    int column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    int Left() const { return column1 < column2 ? column1 : column2; }
    int Right() const { return column1 < column2 ? column2 : column1; }
    int Top() const { return row1 < row2 ? row1 : row2; }
    int Bottom() const { return row1 < row2 ? row2 : row1; }
};

struct CellClipboard {
    int columns = 0, rows = 0;
    std::vector<TileCode> cells; // row by row
};

// One undo step: stages [first, first + before.size()) as they were and became.
struct UndoStep {
    int first = 0;
    std::vector<EditorStage> before, after;
    int current_before = 0, current_after = 0;
};

struct EditorDocument {
    DocumentKind kind = DocumentKind::Set;
    std::string path; // where it was opened from or last saved to; empty for a new document
    std::vector<EditorStage> stages;
    int current = 0; // the stage being edited (0..29 in a set)
    CellClipboard clipboard;

    std::vector<UndoStep> undo_steps, redo_steps;
    bool stroke_open = false;
    UndoStep stroke; // the paint stroke in progress

    long long last_revision = 0;
    std::set<long long> proved_revisions; // stage contents a run has cleared
    std::vector<long long> saved_revisions;
    // The file as opened, written back as it was while nothing has changed
    // (a set keeps whatever lies after the end of its texts).
    std::vector<uint8_t> opened_bytes, opened_text_bytes;
    std::vector<long long> opened_revisions;
};

// ---- Documents ----
void NewSet(EditorDocument& document);
// Reads a .pnksd, a .fmf (with the .txt beside it) or a .stage with the game's
// own readers. False with the reason; the document is then unchanged.
bool OpenDocument(EditorDocument& document, const std::string& path, std::string& error);
bool IsModified(const EditorDocument& document);
EditorStage& EditedStage(EditorDocument& document);
const EditorStage& EditedStage(const EditorDocument& document);
int SignTextLimit(const EditorDocument& document); // in UTF-16 units
bool SelectStage(EditorDocument& document, int stage_index, std::string& error);

// ---- Edits: each is one undo step (none when nothing changes); false with the reason ----
bool PaintCell(EditorDocument& document, int column, int row, TileCode code, std::string& error);
// A stroke gathers the paints between its begin and end into one undo step.
void BeginStroke(EditorDocument& document);
void EndStroke(EditorDocument& document);
bool FillRect(EditorDocument& document, const CellRect& rect, TileCode code, std::string& error);
bool CopyRect(EditorDocument& document, const CellRect& rect, std::string& error); // no undo step
bool CutRect(EditorDocument& document, const CellRect& rect, std::string& error);
bool PasteAt(EditorDocument& document, int column, int row, std::string& error); // clipped to the map
bool MoveRect(EditorDocument& document, const CellRect& rect, int column, int row, std::string& error);
bool SetSignLine(EditorDocument& document, int sign, int line, const std::string& text_utf8, std::string& error);
bool SetDifficulty(EditorDocument& document, int difficulty, std::string& error);
bool MoveStage(EditorDocument& document, int from, int to, std::string& error); // the others shift
bool CopyStage(EditorDocument& document, int from, int to, std::string& error); // `to` is replaced
// A built-in stage's size in rooms (1..10 across, 1..3 down): cells beyond are
// dropped, new cells are empty.
bool ResizeRooms(EditorDocument& document, int rooms_across, int rooms_down, std::string& error);

// The eyedropper.
bool ReadCell(const EditorDocument& document, int column, int row, TileCode& code);

bool Undo(EditorDocument& document);
bool Redo(EditorDocument& document);

// ---- Proofs ----
bool IsProved(const EditorDocument& document, int stage_index);
// Records that the stage content of this revision was cleared.
void RecordProof(EditorDocument& document, long long revision);

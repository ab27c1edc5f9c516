// The editor's document: its commands and their undo history.
#include "editor/model/editor_document.h"

#include <algorithm>

#include "core/utf16.h"
#include "stage/file_formats.h"

namespace {

// Cells are shown counted from 0, unlike stages, which messages count from 1.
std::string Cell(int column, int row) { return "(" + std::to_string(column) + ", " + std::to_string(row) + ")"; }

// The counter only rises. An undo puts an old number back on a stage but does not turn the counter
// back, so a later edit cannot get a number that already stands for other content.
long long NextRevision(EditorDocument& document) { return ++document.last_revision; }

// An edit of stages [first, last]: the steps before and after are kept for undo.
struct Edit {
    EditorDocument& document;
    UndoStep step;
    Edit(EditorDocument& d, int first, int last) : document(d) {
        step.first = first;
        // Both ends are included, hence the + 1: first 2 and last 5 copy four stages.
        step.before.assign(d.stages.begin() + first, d.stages.begin() + last + 1);
        step.current_before = d.current;
    }
    // Gives every changed stage a new revision and records the step; false
    // (and no step) when nothing changed.
    bool Commit() {
        bool changed = false;
        for (size_t k = 0; k < step.before.size(); ++k) {
            EditorStage& stage = document.stages[step.first + k];
            const EditorStage& old = step.before[k];
            // The revision is compared as well as the content, as a moved or copied stage arrives
            // with a revision of its own.
            if (stage.revision != old.revision || stage.cells != old.cells || stage.columns != old.columns ||
                stage.rows != old.rows || stage.sign_lines != old.sign_lines || stage.difficulty != old.difficulty) {
                changed = true;
                // A new number is given only where the old one still stands. A stroke has already
                // renumbered its stage, and a moved or copied stage must keep the number it
                // brought, or its proof would be lost.
                if (stage.revision == old.revision) stage.revision = NextRevision(document);
            }
        }
        if (!changed) return false;
        step.current_after = document.current;
        // Copied after the renumbering, so that a redo brings back the new revisions along with
        // the content.
        step.after.assign(document.stages.begin() + step.first,
                          document.stages.begin() + step.first + static_cast<long>(step.before.size()));
        document.undo_steps.push_back(std::move(step));
        // The undone steps start from a state that this edit has just left behind; redoing one
        // would overwrite the edit.
        document.redo_steps.clear();
        return true;
    }
};

bool CheckCell(const EditorStage& stage, int column, int row, std::string& error) {
    if (stage.Holds(column, row)) return true;
    error = "cell " + Cell(column, row) + " is outside the stage (" + std::to_string(stage.columns) + " x " +
            std::to_string(stage.rows) + " cells)";
    return false;
}

bool CheckRect(const EditorStage& stage, const CellRect& rect, std::string& error) {
    // Two opposite corners are enough: with both inside the stage, every cell between them is
    // inside too.
    return CheckCell(stage, rect.Left(), rect.Top(), error) && CheckCell(stage, rect.Right(), rect.Bottom(), error);
}

void Put(EditorStage& stage, int column, int row, TileCode code) {
    // Cells lie row by row: column 5 of row 2 in a stage 60 wide is at 2 * 60 + 5 = 125. The
    // callers have checked that the cell is in the stage.
    stage.cells[static_cast<size_t>(row) * stage.columns + column] = code;
}

void FillCells(EditorStage& stage, const CellRect& rect, TileCode code) {
    for (int row = rect.Top(); row <= rect.Bottom(); ++row)
        for (int column = rect.Left(); column <= rect.Right(); ++column) Put(stage, column, row, code);
}

CellClipboard CopyCells(const EditorStage& stage, const CellRect& rect) {
    CellClipboard clip;
    // Both edges belong to the rectangle, so columns 3 to 5 make 5 - 3 + 1 = 3.
    clip.columns = rect.Right() - rect.Left() + 1;
    clip.rows = rect.Bottom() - rect.Top() + 1;
    for (int row = rect.Top(); row <= rect.Bottom(); ++row)
        for (int column = rect.Left(); column <= rect.Right(); ++column) clip.cells.push_back(stage.At(column, row));
    return clip;
}

// The clip's top left cell lands on (column, row). What falls outside is skipped: a clip 4 wide
// pasted at column 58 of 60 writes its first two columns only. Empty cells are pasted like any
// other and erase what they cover.
void PasteCells(EditorStage& stage, const CellClipboard& clip, int column, int row) {
    for (int r = 0; r < clip.rows; ++r)
        for (int c = 0; c < clip.columns; ++c)
            if (stage.Holds(column + c, row + r))
                Put(stage, column + c, row + r, clip.cells[static_cast<size_t>(r) * clip.columns + c]);
}

// Indexes count from 0 but the message counts from 1: index 30 of a set gives "stage 31 is not in
// the document (1..30)".
bool CheckStageIndex(const EditorDocument& document, int index, std::string& error) {
    if (index >= 0 && index < static_cast<int>(document.stages.size())) return true;
    error = "stage " + std::to_string(index + 1) + " is not in the document (1.." +
            std::to_string(document.stages.size()) + ")";
    return false;
}

// Overwrites in place, which works because the edits never change how many stages there are. The
// revisions come back with the stages, so IsModified and IsProved answer as they did for that
// state.
void ApplyStages(EditorDocument& document, int first, const std::vector<EditorStage>& stages, int current) {
    std::copy(stages.begin(), stages.end(), document.stages.begin() + first);
    document.current = current;
}

} // namespace

void NewSet(EditorDocument& document) {
    // Revisions go on counting, so that a proof of the document before is never taken for one of this.
    const long long last_revision = document.last_revision;
    // Clears everything at once, the history, clipboard, proofs, path and opened bytes included.
    document = EditorDocument{};
    document.last_revision = last_revision;
    document.kind = DocumentKind::Set;
    document.stages.assign(SetStageCount, EditorStage{});
    for (EditorStage& stage : document.stages) stage.revision = NextRevision(document);
    // The fresh revisions are noted as saved, so a new set does not count as modified.
    for (const EditorStage& stage : document.stages) document.saved_revisions.push_back(stage.revision);
}

// Compares place by place: reordering stages modifies the document, and undoing back to the saved
// state makes it unmodified again. Selecting another stage does not count.
bool IsModified(const EditorDocument& document) {
    if (document.saved_revisions.size() != document.stages.size()) return true;
    for (size_t k = 0; k < document.stages.size(); ++k)
        if (document.stages[k].revision != document.saved_revisions[k]) return true;
    return false;
}

// current must be a valid index; SelectStage checks it before setting it. The reference does not
// outlive a NewSet or OpenDocument, which replace the stages.
EditorStage& EditedStage(EditorDocument& document) { return document.stages[document.current]; }
const EditorStage& EditedStage(const EditorDocument& document) { return document.stages[document.current]; }

// SetSignLine refuses longer texts by this limit, and the problems list reports them by the same
// one.
int SignTextLimit(const EditorDocument& document) {
    return document.kind == DocumentKind::Set ? StageSetTextUnits : StageTextUnits - 1;
}

// The open stroke is ended even if the index is then refused. The choice of stage is no undo step
// of its own, but each step remembers which stage was current.
bool SelectStage(EditorDocument& document, int stage_index, std::string& error) {
    EndStroke(document);
    if (!CheckStageIndex(document, stage_index, error)) return false;
    document.current = stage_index;
    return true;
}

// Outside a stroke each changed cell is an undo step. Within one, the cell is changed directly and
// the recording is left to EndStroke.
bool PaintCell(EditorDocument& document, int column, int row, TileCode code, std::string& error) {
    EditorStage& stage = EditedStage(document);
    if (!CheckCell(stage, column, row, error)) return false;
    if (document.stroke_open) {
        // The stroke's step records the stage once, when it ends.
        if (stage.At(column, row) == code) return true;
        Put(stage, column, row, code);
        // The whole stroke takes one new revision, at its first real change. If the stage began at
        // 7 and the counter stands at 9, the first changed cell makes it 10 and the following ones
        // leave it at 10.
        if (stage.revision == document.stroke.before[0].revision) stage.revision = NextRevision(document);
        return true;
    }
    Edit edit(document, document.current, document.current);
    Put(stage, column, row, code);
    edit.Commit();
    return true;
}

// A stroke still open is ended first and keeps its own undo step. The stage is copied before any
// paint, as EndStroke needs it in its old state.
void BeginStroke(EditorDocument& document) {
    EndStroke(document);
    document.stroke = UndoStep{};
    document.stroke.first = document.current;
    document.stroke.before = {EditedStage(document)};
    document.stroke.current_before = document.current;
    document.stroke_open = true;
}

// Does nothing without an open stroke, so commands can call it freely. Those that edit do so
// before their own Edit, which keeps the undo steps in the order the changes were made.
void EndStroke(EditorDocument& document) {
    if (!document.stroke_open) return;
    document.stroke_open = false;
    Edit edit(document, document.stroke.first, document.stroke.first);
    // The Edit was made after the painting and has copied the painted stage. The stage kept by
    // BeginStroke takes its place; otherwise Commit would find no difference.
    edit.step.before = document.stroke.before;
    edit.step.current_before = document.stroke.current_before;
    edit.Commit();
}

bool FillRect(EditorDocument& document, const CellRect& rect, TileCode code, std::string& error) {
    EndStroke(document);
    EditorStage& stage = EditedStage(document);
    if (!CheckRect(stage, rect, error)) return false;
    Edit edit(document, document.current, document.current);
    FillCells(stage, rect, code);
    edit.Commit();
    return true;
}

// The clipboard belongs to the document and not to a stage, so cells copied here can be pasted
// after selecting another stage.
bool CopyRect(EditorDocument& document, const CellRect& rect, std::string& error) {
    const EditorStage& stage = EditedStage(document);
    if (!CheckRect(stage, rect, error)) return false;
    document.clipboard = CopyCells(stage, rect);
    return true;
}

// Undoing a cut gives the cells back but leaves them in the clipboard too, as undo steps hold only
// stages and the current index.
bool CutRect(EditorDocument& document, const CellRect& rect, std::string& error) {
    if (!CopyRect(document, rect, error)) return false;
    return FillRect(document, rect, Tile::Empty, error);
}

bool PasteAt(EditorDocument& document, int column, int row, std::string& error) {
    EndStroke(document);
    EditorStage& stage = EditedStage(document);
    if (document.clipboard.cells.empty()) {
        error = "nothing has been copied";
        return false;
    }
    // Only the corner where the paste begins has to be inside the stage; PasteCells drops the rest
    // that is not.
    if (!CheckCell(stage, column, row, error)) return false;
    Edit edit(document, document.current, document.current);
    PasteCells(stage, document.clipboard, column, row);
    edit.Commit();
    return true;
}

bool MoveRect(EditorDocument& document, const CellRect& rect, int column, int row, std::string& error) {
    EndStroke(document);
    EditorStage& stage = EditedStage(document);
    if (!CheckRect(stage, rect, error) || !CheckCell(stage, column, row, error)) return false;
    Edit edit(document, document.current, document.current);
    // The order matters when source and target overlap. Moving columns 2 to 4 one to the right, a
    // clear after the paste would wipe the new columns 3 and 4. The copy is local, so the user's
    // clipboard is untouched.
    const CellClipboard moved = CopyCells(stage, rect);
    FillCells(stage, rect, Tile::Empty);
    PasteCells(stage, moved, column, row);
    edit.Commit();
    return true;
}

bool SetSignLine(EditorDocument& document, int sign, int line, const std::string& text_utf8, std::string& error) {
    EndStroke(document);
    if (sign < 1 || sign > SignCount || line < 1 || line > SignLineCount) {
        error = "a sign is 1..4 and its line 1..4";
        return false;
    }
    std::u16string units;
    if (!Utf8ToUtf16(text_utf8, units)) {
        error = "the text is not valid UTF-8";
        return false;
    }
    // Counted after the conversion, since the limit is in UTF-16 units and not in bytes: a
    // character outside the basic plane counts as two.
    if (static_cast<int>(units.size()) > SignTextLimit(document)) {
        error = "the text is " + std::to_string(units.size()) + " UTF-16 units long, at most " +
                std::to_string(SignTextLimit(document)) + " here";
        return false;
    }
    Edit edit(document, document.current, document.current);
    EditedStage(document).sign_lines[static_cast<size_t>((sign - 1) * SignLineCount + (line - 1))] = units;
    edit.Commit();
    return true;
}

bool SetDifficulty(EditorDocument& document, int difficulty, std::string& error) {
    EndStroke(document);
    if (document.kind != DocumentKind::Set) {
        error = "only the stages of a set have a difficulty";
        return false;
    }
    if (difficulty < LowestDifficulty || difficulty > HighestDifficulty) {
        error = "a difficulty is 1..10 stars";
        return false;
    }
    Edit edit(document, document.current, document.current);
    EditedStage(document).difficulty = difficulty;
    edit.Commit();
    return true;
}

// Stages carry their revisions along, so a proof follows its stage to the new place.
bool MoveStage(EditorDocument& document, int from, int to, std::string& error) {
    EndStroke(document);
    if (!CheckStageIndex(document, from, error) || !CheckStageIndex(document, to, error)) return false;
    if (from == to) return true;
    const int first = std::min(from, to), last = std::max(from, to);
    Edit edit(document, first, last);
    auto begin = document.stages.begin();
    // Only the stages between the two places shift, by one. For A B C D, moving 1 to 3 gives A C D
    // B, and moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
    // The moved stage stays the one being edited.
    document.current = to;
    edit.Commit();
    return true;
}

bool CopyStage(EditorDocument& document, int from, int to, std::string& error) {
    EndStroke(document);
    if (!CheckStageIndex(document, from, error) || !CheckStageIndex(document, to, error)) return false;
    if (from == to) return true;
    // Only the target is recorded, as the source does not change. Its signs and difficulty are
    // replaced together with its cells.
    Edit edit(document, to, to);
    // The copy keeps the original's revision: a proof of the original holds for it.
    document.stages[to] = document.stages[from];
    edit.Commit();
    return true;
}

bool ResizeRooms(EditorDocument& document, int rooms_across, int rooms_down, std::string& error) {
    EndStroke(document);
    if (document.kind == DocumentKind::Set) {
        error = "the stages of a set are always 3 x 3 rooms";
        return false;
    }
    const int columns = rooms_across * EditorRoomColumns, rows = rooms_down * EditorRoomRows;
    // Less than one room is refused, so the sizes used below are above zero.
    if (rooms_across < 1 || rooms_down < 1 || columns > StageMapMaxColumns || rows > StageMapRowsPerColumn) {
        error = "a built-in stage is 1..10 rooms across and 1..3 rooms down";
        return false;
    }
    EditorStage& stage = EditedStage(document);
    Edit edit(document, document.current, document.current);
    // A new grid is needed because the width decides where a cell lies: column 5 of row 2 is at 45
    // in a stage 20 wide and at 85 in one 40 wide. The top left corner stays in place.
    std::vector<TileCode> cells(static_cast<size_t>(columns) * rows, Tile::Empty);
    for (int row = 0; row < std::min(rows, stage.rows); ++row)
        for (int column = 0; column < std::min(columns, stage.columns); ++column)
            cells[static_cast<size_t>(row) * columns + column] = stage.At(column, row);
    // Set only after the copying, as At() finds the old cells by the old width.
    stage.columns = columns;
    stage.rows = rows;
    stage.cells = std::move(cells);
    edit.Commit();
    return true;
}

// Outside the stage, code is left as it was.
bool ReadCell(const EditorDocument& document, int column, int row, TileCode& code) {
    const EditorStage& stage = EditedStage(document);
    if (!stage.Holds(column, row)) return false;
    code = stage.At(column, row);
    return true;
}

// A stroke in progress is ended first and so is itself the step undone. The step holds both states
// and moves whole to the other list, ready for Redo.
bool Undo(EditorDocument& document) {
    EndStroke(document);
    if (document.undo_steps.empty()) return false;
    UndoStep step = std::move(document.undo_steps.back());
    document.undo_steps.pop_back();
    ApplyStages(document, step.first, step.before, step.current_before);
    document.redo_steps.push_back(std::move(step));
    return true;
}

// An open stroke that changed something empties the redo list when it ends, and there is then
// nothing to redo.
bool Redo(EditorDocument& document) {
    EndStroke(document);
    if (document.redo_steps.empty()) return false;
    UndoStep step = std::move(document.redo_steps.back());
    document.redo_steps.pop_back();
    ApplyStages(document, step.first, step.after, step.current_after);
    document.undo_steps.push_back(std::move(step));
    return true;
}

// Looked up by revision, not by place: the proof ends with an edit, returns when that edit is
// undone, and holds for a copy of the stage.
bool IsProved(const EditorDocument& document, int stage_index) {
    if (stage_index < 0 || stage_index >= static_cast<int>(document.stages.size())) return false;
    return document.proved_revisions.count(document.stages[stage_index].revision) != 0;
}

// Takes the revision that was played and not a stage index, so a proof cannot land on content
// edited in the meantime.
void RecordProof(EditorDocument& document, long long revision) { document.proved_revisions.insert(revision); }

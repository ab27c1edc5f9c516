// The editor's document model: every edit undoes and redoes exactly, a paint
// stroke is one step, proofs and the modified flag follow the history, and the
// problems list and the save check agree with the game's own loaders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/model/document_files.h"
#include "editor/model/editor_document.h"
#include "editor/model/stage_problems.h"
#include "solver/solver.h"

namespace {

// What an undo must give back: everything the author sees of the document.
struct Picture {
    // Holds copies, not references, so later edits to the document cannot alter a picture already
    // taken.
    std::vector<EditorStage> stages;
    int current;
    bool operator==(const Picture& other) const {
        if (current != other.current || stages.size() != other.stages.size()) return false;
        for (size_t k = 0; k < stages.size(); ++k) {
            const EditorStage &a = stages[k], &b = other.stages[k];
            // Revisions are left out on purpose: they identify a state for proofs and the modified
            // flag, which the tests check separately through IsProved and IsModified.
            if (a.columns != b.columns || a.rows != b.rows || a.cells != b.cells || a.sign_lines != b.sign_lines ||
                a.difficulty != b.difficulty)
                return false;
        }
        return true;
    }
};
Picture Take(const EditorDocument& d) { return {d.stages, d.current}; }

// As if just saved: the history starts here.
EditorDocument AsSaved(EditorDocument d) {
    // Works on its own copy of the document. With no undo steps left, a test can expect exactly
    // one step after one edit.
    d.undo_steps.clear();
    d.saved_revisions.clear();
    // One revision per stage, in stage order, so that IsModified finds nothing changed until the
    // next edit.
    for (const EditorStage& stage : d.stages) d.saved_revisions.push_back(stage.revision);
    return d;
}

// A set whose first two stages hold something, so that reorders show.
EditorDocument SmallSet() {
    // Stage index 0 gets a start and a goal but no floor; index 1 gets a floor and no start, which
    // the save refusal test relies on. PaintCell and FillRect work on the selected stage, so index
    // 0 is selected again at the end for the tests to edit.
    EditorDocument d;
    NewSet(d);
    std::string error;
    PaintCell(d, 2, 43, Tile::Start, error);
    PaintCell(d, 50, 43, Tile::Goal, error);
    SelectStage(d, 1, error);
    FillRect(d, {0, 44, 59, 44}, Tile::Block, error);
    SelectStage(d, 0, error);
    return AsSaved(d);
}

// Two rooms of 20 x 15 side by side. The cells are written directly, without the edit functions,
// and are stored row by row: column 2 of row 13 is 13 * 40 + 2 = 522.
EditorDocument SmallBuiltInStage() {
    EditorDocument d;
    NewSet(d);
    d.kind = DocumentKind::BuiltInStage;
    d.stages.resize(1);
    EditorStage& s = d.stages[0];
    s.columns = 40;
    s.rows = 15;
    s.cells.assign(40 * 15, Tile::Empty);
    s.cells[13 * 40 + 2] = Tile::Start;
    s.cells[13 * 40 + 35] = Tile::Goal;
    return AsSaved(d);
}

// built_in chooses the document the edit starts from; edit returns false and fills the error text
// when it is refused.
struct EditCase {
    const char* name;
    bool built_in;
    std::function<bool(EditorDocument&, std::string&)> edit;
};

// Each edit must visibly change a fresh document and add exactly one undo step. Those for sets
// must also succeed one after another in this order, since a later test chains them. Shrinking to
// 1 x 1 rooms leaves 20 columns and so cuts off the goal in column 35, which the undo has to bring
// back.
const std::vector<EditCase> Edits = {
    {"paint", false, [](EditorDocument& d, std::string& e) { return PaintCell(d, 5, 5, Tile::Block, e); }},
    {"fill", false,
     [](EditorDocument& d, std::string& e) {
         // The corners are given the wrong way round, right before left and bottom before top; the
         // fill must still cover columns 3 to 10 and rows 30 to 40.
         return FillRect(d, {10, 40, 3, 30}, Tile::Ice, e);
     }},
    {"cut", false,
     [](EditorDocument& d, std::string& e) {
         return CutRect(d, {0, 40, 59, 44}, e);
     }},
    {"copy and paste", false,
     [](EditorDocument& d, std::string& e) {
         // The block is four columns wide, so pasted at column 57 it would reach column 60, one
         // past the edge. The paste must still succeed, with the start from column 2 falling on
         // column 59. Copying alone may add no undo step, as the whole case is allowed one.
         return CopyRect(d, {0, 43, 3, 43}, e) && PasteAt(d, 57, 10, e);
     }},
    {"move", false,
     [](EditorDocument& d, std::string& e) {
         // The start at (2, 43) lies one cell in from the block's corner (1, 42), so it moves to
         // (31, 21).
         return MoveRect(d, {1, 42, 3, 44}, 30, 20, e);
     }},
    {"sign", false, [](EditorDocument& d, std::string& e) { return SetSignLine(d, 2, 3, "ひだりへ　すすめ", e); }},
    {"difficulty", false, [](EditorDocument& d, std::string& e) { return SetDifficulty(d, 7, e); }},
    {"move stage", false, [](EditorDocument& d, std::string& e) { return MoveStage(d, 0, 4, e); }},
    {"copy stage", false, [](EditorDocument& d, std::string& e) { return CopyStage(d, 1, 0, e); }},
    {"grow", true, [](EditorDocument& d, std::string& e) { return ResizeRooms(d, 3, 2, e); }},
    {"shrink", true, [](EditorDocument& d, std::string& e) { return ResizeRooms(d, 1, 1, e); }},
};

TEST(EditorDocument, EveryEditIsOneStepThatUndoesAndRedoesExactly) {
    for (const EditCase& c : Edits) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps the step count and the modified flag free of
        // earlier edits.
        EditorDocument d = c.built_in ? SmallBuiltInStage() : SmallSet();
        const Picture before = Take(d);
        std::string error;
        ASSERT_TRUE(c.edit(d, error)) << error;
        const Picture after = Take(d);
        EXPECT_FALSE(after == before) << "the edit changed nothing";
        EXPECT_EQ(d.undo_steps.size(), 1u);
        EXPECT_TRUE(IsModified(d));
        ASSERT_TRUE(Undo(d));
        EXPECT_TRUE(Take(d) == before);
        EXPECT_FALSE(IsModified(d)) << "undone to the saved state";
        ASSERT_TRUE(Redo(d));
        EXPECT_TRUE(Take(d) == after);
        EXPECT_FALSE(Redo(d));
    }
}

TEST(EditorDocument, AllEditsInARowUndoToTheStartAndRedoToTheEnd) {
    EditorDocument d = SmallSet();
    const Picture start = Take(d);
    std::string error;
    // The built-in cases are resizes, which a set refuses, so they are passed over.
    for (const EditCase& c : Edits)
        if (!c.built_in) {
            ASSERT_TRUE(c.edit(d, error)) << c.name << ": " << error;
        }
    const Picture end = Take(d);
    // Undo returns false once no step is left, which ends the loop; Redo does the same below.
    while (Undo(d)) {}
    EXPECT_TRUE(Take(d) == start);
    while (Redo(d)) {}
    EXPECT_TRUE(Take(d) == end);
    // A new edit after an undo drops what could be redone.
    Undo(d);
    // The undo just before leaves one step to redo, so the failing Redo shows that this paint
    // dropped it.
    PaintCell(d, 1, 1, Tile::Block, error);
    EXPECT_FALSE(Redo(d));
}

TEST(EditorDocument, AStrokeIsOneStepAndRefusedEditsLeaveNoStep) {
    EditorDocument d = SmallSet();
    const Picture before = Take(d);
    BeginStroke(d);
    std::string error;
    // Ten cells, columns 5 to 14, are painted between BeginStroke and EndStroke and must come back
    // with a single Undo.
    for (int column = 5; column < 15; ++column) ASSERT_TRUE(PaintCell(d, column, 30, Tile::Block, error));
    EndStroke(d);
    EXPECT_EQ(d.undo_steps.size(), 1u);
    Undo(d);
    EXPECT_TRUE(Take(d) == before);

    // The undo above emptied undo_steps, so any step left behind by one of these refused edits
    // would show in the check at the end. Columns run from 0 to 59, which makes 60 the first one
    // outside.
    EXPECT_FALSE(PaintCell(d, 60, 0, Tile::Block, error)) << "outside a 60 x 45 stage";
    EXPECT_FALSE(SetDifficulty(d, 11, error));
    EXPECT_FALSE(SetSignLine(d, 1, 1, std::string(33, 'a'), error)) << "a set's lines hold 32 units";
    EXPECT_FALSE(ResizeRooms(d, 2, 2, error)) << "set stages keep their size";
    EXPECT_FALSE(PasteAt(d, 0, 0, error)) << "nothing copied yet";
    EXPECT_TRUE(d.undo_steps.empty());
    EXPECT_TRUE(Take(d) == before);
}

TEST(EditorDocument, AProofHoldsUntilTheStageChangesAndReturnsWithAnUndo) {
    EditorDocument d = SmallSet();
    // A proof is recorded against a revision, not a stage number. That is why it can follow a
    // stage that is moved and come back when an undo restores the earlier revision.
    RecordProof(d, d.stages[0].revision);
    EXPECT_TRUE(IsProved(d, 0));
    EXPECT_FALSE(IsProved(d, 1));
    std::string error;
    MoveStage(d, 0, 3, error);
    EXPECT_TRUE(IsProved(d, 3)) << "the proof moves with its stage";
    // PaintCell edits the selected stage, so this also needs the selection to have followed the
    // stage from index 0 to 3.
    PaintCell(d, 20, 20, Tile::Block, error);
    EXPECT_FALSE(IsProved(d, 3));
    Undo(d);
    EXPECT_TRUE(IsProved(d, 3));
    // A proof that ends after a new document was started proves nothing in it.
    const long long old_revision = d.stages[10].revision; // an untouched stage
    // The new set's stages must not reuse revisions of the old document, or the late proof would
    // match one of them.
    NewSet(d);
    RecordProof(d, old_revision);
    for (int s = 0; s < SetStageCount; ++s) EXPECT_FALSE(IsProved(d, s));
}

// The save check gives the game's verdict: compared with the solver's stage
// start, which runs the game's loaders.
TEST(EditorDocument, SaveCheckAgreesWithTheGamesLoader) {
    struct Case {
        const char* name;
        std::function<void(EditorStage&)> change;
    };
    // Writes straight into the cells, bypassing the edit functions and their checks, so that a
    // case can build a stage the game refuses.
    auto put = [](EditorStage& s, int column, int row, TileCode code) { s.cells[row * s.columns + column] = code; };
    const std::vector<Case> cases = {
        {"usable", [](EditorStage&) {}},
        {"no start", [&](EditorStage& s) { put(s, 2, 43, Tile::Empty); }},
        {"no goal", [&](EditorStage& s) { put(s, 50, 43, Tile::Empty); }},
        {"257 objects",
         [&](EditorStage& s) {
             // Fills row by row from the top: object 256, the last, lands in column 16 of row 4 (4
             // * 60 + 16), far from the start and goal in row 43. The next case leaves out just
             // that one, so the pair differs by a single object.
             for (int k = 0; k < 257; ++k) put(s, k % 60, k / 60, Tile::Bouncer);
         }},
        {"256 objects",
         [&](EditorStage& s) {
             for (int k = 0; k < 256; ++k) put(s, k % 60, k / 60, Tile::Bouncer);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument d = SmallSet();
        c.change(d.stages[0]);
        // The loaders work on global state, so whatever the previous case loaded is cleared first.
        ResetAllGlobals();
        const StageFault fault = ReadyStageForSolver(d.stages[0].cells.data(), 60, 45, true, 1);
        const std::string refusal = RefusalOfStage(d, 0);
        // The loader's answer is the expected value, so the refusal must match its description
        // word for word, and be empty when there is no fault.
        EXPECT_EQ(refusal, fault == StageFault::None ? "" : StageFaultDescription(fault));
    }
}

TEST(EditorDocument, SaveRefusalSkipsEmptySetStagesAndNamesWhatTextFilesCannotHold) {
    EditorDocument set = SmallSet();
    // Messages count stages from 1, so the stage at index 1 is reported as stage 2.
    EXPECT_NE(SaveRefusal(set).find("stage 2: no start"), std::string::npos) << "a floor and no start";
    std::string error;
    SelectStage(set, 1, error);
    FillRect(set, {0, 44, 59, 44}, Tile::Empty, error);
    EXPECT_EQ(SaveRefusal(set), "") << "stage 2 is empty now, stages 3 to 30 always were";

    EditorDocument stage = SmallBuiltInStage();
    EXPECT_EQ(SaveRefusal(stage), "");
    // The edit itself accepts the ASCII space; only the save check objects to it.
    ASSERT_TRUE(SetSignLine(stage, 1, 2, "two words", error));
    EXPECT_NE(SaveRefusal(stage).find("ASCII space"), std::string::npos);
    ASSERT_TRUE(SetSignLine(set, 1, 2, "two words", error)) << "a set holds its texts in fields of their own";
}

TEST(EditorDocument, ProblemsNameTheirCells) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, TileCode>> cells; // column on row 10, code
        bool in_set;
        // -2 means that no problem is expected.
        int column;          // of the expected problem
        const char* message; // a piece of it
    };
    // Codes are numbered from 0 but the messages from 1: Keys.At(1) is reported as door 2 and
    // Signs.At(3) as sign 4. Trigger kinds start one higher than the spike index, so kind 5 is
    // paired with TrapSpikes.At(4).
    const std::vector<Case> cases = {
        {"trigger without spikes", {{7, Tile::TriggerOfKind(5)}}, false, 7, "飛ぶトゲがありません"},
        {"trigger with its spike", {{7, Tile::TriggerOfKind(5)}, {9, Tile::TrapSpikes.At(4)}}, false, -2, ""},
        {"question block without marker", {{4, Tile::QuestionBlock(2)}}, false, 4, "中間地点3がありません"},
        {"key without lock", {{6, Tile::Keys.At(1)}}, false, 6, "カギ扉2がありません"},
        {"key with lock", {{6, Tile::Keys.At(1)}, {8, Tile::Locks.At(1)}}, false, -2, ""},
        {"lock in a set", {{8, Tile::Locks.At(0)}}, true, 8, "ステージセットでは消えます"},
        {"sign without text", {{11, Tile::Signs.At(3)}}, false, 11, "看板4の文がありません"},
        {"second start", {{12, Tile::Start}}, false, 12, "スタートが2つ以上"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument d = SmallBuiltInStage();
        if (c.in_set) d = SmallSet();
        EditorStage& s = d.stages[0];
        // Walls all round, so that only the cells under test make problems.
        for (int column = 0; column < s.columns; ++column) s.cells[(s.rows - 1) * s.columns + column] = Tile::Block;
        // The side walls overwrite neither the start nor the goal, which stand in inner columns in
        // both kinds of document.
        for (int row = 0; row < s.rows; ++row) {
            s.cells[row * s.columns] = Tile::Block;
            s.cells[row * s.columns + s.columns - 1] = Tile::Block;
        }
        for (const auto& [column, code] : c.cells) s.cells[10 * s.columns + column] = code;
        const std::vector<StageProblem> problems = FindStageProblems(d, 0);
        if (c.column == -2) {
            // The message is evaluated only when the check fails, and then the list has a first
            // entry.
            EXPECT_TRUE(problems.empty()) << problems[0].message;
            continue;
        }
        // Exactly one problem: the cell under test must not set off a second one, nor the rest of
        // the stage add its own.
        ASSERT_EQ(problems.size(), 1u) << problems[0].message;
        EXPECT_EQ(problems[0].column, c.column);
        EXPECT_EQ(problems[0].row, 10);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
    // The open bottom edge of a stage with no walls is found; open edges she
    // cannot get to (a set stage walled in its first room) are not.
    const EditorDocument open = SmallBuiltInStage();
    bool bottom = false;
    // Looks only for the problem at the bottom left cell, row 14 being the last of 15; other
    // problems found in this open stage do not matter here.
    for (const StageProblem& p : FindStageProblems(open, 0)) bottom |= p.row == 14 && p.column == 0;
    EXPECT_TRUE(bottom);
    EditorDocument walled = SmallSet();
    std::string error;
    FillRect(walled, {0, 14, 19, 14}, Tile::Block, error);
    FillRect(walled, {0, 0, 0, 13}, Tile::Block, error);
    FillRect(walled, {19, 0, 19, 13}, Tile::Block, error);
    // Clears the start and goal that SmallSet put in row 43 before new ones are painted in the
    // walled room. With the old start left in place, the stage would have two and report a
    // problem.
    FillRect(walled, {0, 40, 59, 44}, Tile::Empty, error);
    PaintCell(walled, 2, 13, Tile::Start, error);
    PaintCell(walled, 16, 13, Tile::Goal, error);
    EXPECT_TRUE(FindStageProblems(walled, 0).empty()) << FindStageProblems(walled, 0)[0].message;
}

} // namespace

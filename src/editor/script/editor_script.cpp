// The editor's headless script: each line one command of the document model.
#include "editor/script/editor_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "editor/model/document_files.h"
#include "editor/model/editor_document.h"
#include "editor/model/stage_problems.h"
#include "editor/model/test_play.h"
#include "editor/ui/editor_view.h"
#include "media/media.h"

namespace {

// Runs a text script against one editor document, a command a line, and turns the outcome into an
// exit code. RunEditorScript reads the file, splits each line into a Line and hands it to RunLine,
// which parses the words and calls the document model or a helper. ScriptRun carries what outlives
// a line: the document, the last clearing run and whether a check has failed. There are two kinds
// of failure: a line that cannot run stops the script at once, while a failed check is reported
// and the script goes on.
struct ScriptRun {
    std::string script_path;
    int line_number = 0;
    // Opened at the start unless it is missing, and the last choice of path for save; empty when
    // none was given.
    std::string target;
    EditorDocument document;
    std::vector<uint8_t> last_run; // the keys of the last run found or cleared
    bool check_failed = false;
};

// One line of the script: its words, and the first reason it cannot run.
struct Line {
    std::vector<std::string> words;
    std::string text;
    std::string error;

    // Returns false so that a caller can fail and return in one statement. Only the first reason
    // is kept: in "paint x y 5" both coordinates are bad, and the message names x.
    bool Fail(const std::string& reason) {
        if (error.empty()) error = reason;
        return false;
    }
    bool Ok() const { return error.empty(); }
    // The command's result: false with its reason.
    bool Done(bool done, const std::string& reason) { return done || Fail(reason); }

    bool Needs(size_t at_least, size_t at_most, const char* usage) {
        // Excludes the command word. The line must have at least one word, or this unsigned
        // subtraction would wrap; RunEditorScript skips blank lines before they get here.
        const size_t n = words.size() - 1;
        return (n >= at_least && n <= at_most) || Fail(std::string("usage: ") + usage);
    }

    // Everything after the first `n` words, spaces included.
    std::string RestAfter(size_t n) const {
        // Each turn skips blanks and then one word. For "sign 2 1  hello  there" with n = 3, `at`
        // ends just after the "1", and the last skip lands on "hello", so the result is "hello
        // there" with its inner spaces kept. Paths with spaces work the same way.
        size_t at = 0;
        for (size_t k = 0; k < n; ++k) {
            at = text.find_first_not_of(" \t", at);
            at = text.find_first_of(" \t", at);
            if (at == std::string::npos) return "";
        }
        at = text.find_first_not_of(" \t", at);
        return at == std::string::npos ? "" : text.substr(at);
    }

    // Word `at` as a whole number low..high (low, and the reason, when it is not).
    int Number(size_t at, int low, int high, const char* what) {
        const std::string& word = words[at];
        char* end = nullptr;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        // The whole word must be used up, so "12x" is refused. A number too large for long long is
        // clamped by strtoll and then fails the range test.
        if (word.empty() || *end != '\0' || value < low || value > high) {
            Fail(std::string(what) + " must be a whole number " + std::to_string(low) + ".." + std::to_string(high) +
                 ", not '" + word + "'");
            // A placeholder that lets the caller go on parsing its other words; it must test Ok
            // before using any of them.
            return low;
        }
        return static_cast<int>(value);
    }
    // One limit serves columns and rows alike, so a number accepted here may still lie outside the
    // stage. StartTestPlay and ReadCell test the cell against the stage itself.
    int Cell(size_t at) { return Number(at, 0, StageMapMaxColumns, "a cell"); }
    // Braces evaluate their items from left to right, so the words are read in order and the error
    // kept is the leftmost one.
    CellRect Rect(size_t at) { return CellRect{Cell(at), Cell(at + 1), Cell(at + 2), Cell(at + 3)}; }
    // Scripts count stages from 1 and the document from 0: "1" gives 0. A bad word also gives 0,
    // with the error set.
    int StageNumber(size_t at) { return Number(at, 1, SetStageCount, "the stage") - 1; }

    // A tile code as a number 0..255 or as its token in the stage tool's text
    // form ("##", "S", "G").
    TileCode Code(size_t at) {
        const std::string& word = words[at];
        // The first character decides: a word that begins with a digit is read as a number and
        // never looked up as a token.
        if (!word.empty() && word[0] >= '0' && word[0] <= '9')
            return static_cast<TileCode>(Number(at, 0, 255, "a code"));
        for (int v = 0; v < 256; ++v) {
            // Words never contain spaces, so a token's trailing padding is cut before comparing:
            // "S " matches "S". A token of spaces alone becomes empty and matches no word. If two
            // codes shared a token, the lower would win.
            std::string_view token = TileInfo(static_cast<TileCode>(v)).token.view();
            while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
            if (token == word) return static_cast<TileCode>(v);
        }
        Fail("'" + word + "' is neither a code 0..255 nor a tile token");
        return Tile::Empty;
    }
};

// Keeps the raw text beside the words, because RestAfter needs the original spacing.
Line SplitLine(const std::string& text) {
    Line line;
    line.text = text;
    std::istringstream words(text);
    std::string word;
    while (words >> word) line.words.push_back(word);
    return line;
}

void Check(ScriptRun& run, bool passed, const std::string& failure) {
    if (passed) return;
    // Stays set for the rest of the script; later passing checks do not clear it, and
    // RunEditorScript turns it into the exit code at the end.
    run.check_failed = true;
    std::fprintf(stderr, "%s:%d: check failed: %s\n", run.script_path.c_str(), run.line_number, failure.c_str());
}

const char* StatusWord(TestPlayStatus status) {
    switch (status) {
    case TestPlayStatus::Cleared:
        return "cleared";
    case TestPlayStatus::Died:
        return "died";
    case TestPlayStatus::Running:
        return "running";
    }
    return "running";
}

bool Save(ScriptRun& run, Line& line, bool force) {
    std::string path = line.RestAfter(1);
    // The path is the one on the line, else the document's own, else the target. The rest of the
    // line is taken whole, so a path may contain spaces.
    if (path.empty()) path = run.document.path.empty() ? run.target : run.document.path;
    if (path.empty()) return line.Fail("no path to save to (give one, or a TARGET)");
    std::string error;
    return line.Done(SaveDocument(run.document, path, force, error), error);
}

bool Prove(ScriptRun& run, Line& line) {
    if (!line.Needs(1, 1, "prove SECONDS")) return false;
    char* end = nullptr;
    const double seconds = std::strtod(line.words[1].c_str(), &end);
    // Written as !(seconds > 0) so that "nan", which strtod accepts, is refused too; "inf" falls
    // to the upper limit. A word that is no number leaves `end` at its start, where the character
    // is not zero.
    if (*end != '\0' || !(seconds > 0) || seconds > 1e6) return line.Fail("prove needs a positive number of seconds");
    ProofJob job;
    PrepareProof(run.document, job, seconds);
    // Runs on the calling thread, so the script waits here until the search ends or its time is
    // up.
    RunProof(job);
    // The error is set only when the game refuses the stage, and that stops the script. A search
    // that finds nothing is a failed check below, and the script continues.
    if (!job.error.empty()) return line.Fail("the stage cannot be played: " + job.error);
    FinishProof(run.document, job);
    if (job.solver.status == SolverStatus::Found) {
        // Replaced only on success, so a failed search leaves an earlier run available to
        // save-proof.
        run.last_run = job.solver.frames;
        std::printf("cleared %zu\n", job.solver.frames.size());
    } else {
        std::printf("not-found\n");
        Check(run, false, "no run found that clears the stage");
    }
    return true;
}

bool SaveProof(ScriptRun& run, Line& line) {
    const std::string path = line.RestAfter(1);
    if (path.empty()) return line.Fail("usage: save-proof PATH");
    if (run.last_run.empty()) return line.Fail("no run to save: prove or testplay to the goal first");
    const std::string comment = "porunka-editor: a run that clears stage " + std::to_string(run.document.current + 1) +
                                " in " + std::to_string(run.last_run.size()) + " frames of play";
    const std::string text = ProofKeyScript(run.last_run, comment);
    return line.Done(ReplaceOutsideFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                     path + ": cannot be written");
}

// testplay KEYSCRIPT FRAMES [END], or testplay-from COLUMN ROW KEYSCRIPT FRAMES [END].
bool TestPlayCommand(ScriptRun& run, Line& line, bool from_cell) {
    // Index of the KEYSCRIPT word. In "testplay-from 4 5 keys.txt 600 died" it is 3, so the frames
    // are word 4 and the expected end is word 5.
    const size_t first = from_cell ? 3 : 1;
    if (!line.Needs(first + 1, first + 2,
                    from_cell ? "testplay-from COLUMN ROW KEYSCRIPT FRAMES [cleared|died|running]"
                              : "testplay KEYSCRIPT FRAMES [cleared|died|running]"))
        return false;
    // A column of -1 tells StartTestPlay to begin at the stage's own start.
    const int column = from_cell ? line.Cell(1) : -1;
    const int row = from_cell ? line.Cell(2) : -1;
    const int frames = line.Number(first + 1, 1, 10000000, "the frames");
    const std::string expected = line.words.size() > first + 2 ? line.words[first + 2] : "";
    if (!expected.empty() && expected != "cleared" && expected != "died" && expected != "running")
        line.Fail("the expected end is cleared, died or running");
    std::vector<uint8_t> keys;
    std::string error;
    // The key script is read only when every word has parsed, so `frames` is never a placeholder
    // here.
    if (!line.Ok() || !line.Done(ReadPlayKeys(line.words[first], frames, keys, error), error)) return false;
    TestPlay play;
    if (!StartTestPlay(run.document, play, error, column, row))
        return line.Fail("the stage cannot be played: " + error);
    // One entry for each frame asked for. With 600 frames and a death in frame 120 the loop stops
    // there and play.frames is 120; if the keys run out first, the status is still Running and the
    // word is "running".
    for (uint8_t held : keys)
        if (StepTestPlay(play, held) != TestPlayStatus::Running) break;
    FinishTestPlay(run.document, play);
    const std::string word = StatusWord(play.status);
    if (play.status == TestPlayStatus::Died)
        std::printf("died %lld %d %d\n", play.frames, play.death_column, play.death_row);
    else
        std::printf("%s %lld\n", word.c_str(), play.frames);
    // Only a run from the start plays the same in the game.
    if (play.status == TestPlayStatus::Cleared && play.from_start) run.last_run = play.keys;
    // Without an expected end any outcome passes, death included.
    if (!expected.empty()) Check(run, expected == word, "the test play ended " + word + ", not " + expected);
    return true;
}

bool ExpectCell(ScriptRun& run, Line& line) {
    if (!line.Needs(3, 3, "expect-cell COLUMN ROW CODE")) return false;
    const int column = line.Cell(1), row = line.Cell(2);
    const TileCode expected = line.Code(3);
    TileCode code = 0;
    // A cell outside the stage means the line cannot run and stops the script; a wrong code in a
    // real cell is only a failed check.
    if (!line.Ok() || !line.Done(ReadCell(run.document, column, row, code), "the cell is outside the stage"))
        return false;
    Check(run, code == expected, "the cell holds " + std::to_string(code) + ", not " + std::to_string(expected));
    return true;
}

void ListProblems(ScriptRun& run, bool as_check) {
    int refused = 0;
    for (const StageProblem& problem : FindStageProblems(run.document, run.document.current)) {
        if (problem.level == ProblemLevel::Refused) ++refused;
        // Cells are printed as the problem holds them, so one without a cell shows -1 -1.
        std::printf("%s %d %d %s\n", problem.level == ProblemLevel::Refused ? "refused" : "warning", problem.column,
                    problem.row, problem.message.c_str());
    }
    // Warnings are listed but do not fail the check: two warnings and no refusal pass.
    if (as_check) Check(run, refused == 0, "the game would refuse the stage");
}

// One line a stage: its number, difficulty, whether it is proved, and
// whether the game takes it.
void ListStages(const ScriptRun& run) {
    const EditorDocument& document = run.document;
    for (int s = 0; s < static_cast<int>(document.stages.size()); ++s) {
        const EditorStage& stage = document.stages[static_cast<size_t>(s)];
        const bool empty =
            std::all_of(stage.cells.begin(), stage.cells.end(), [](TileCode v) { return v == Tile::Empty; });
        const std::string refusal = RefusalOfStage(document, s);
        // "empty" takes precedence over any refusal. The temporary string built for a refusal
        // lives until the end of this statement, so its c_str() stays valid while printf reads it.
        std::printf("%d %d %s %s\n", s + 1, stage.difficulty, IsProved(document, s) ? "proved" : "not-proved",
                    empty             ? "empty"
                    : refusal.empty() ? "ok"
                                      : ("refused: " + refusal).c_str());
    }
}

// Runs one line; false (with line.error) when it cannot be run.
bool RunLine(ScriptRun& run, Line& line) {
    EditorDocument& document = run.document;
    const std::string& command = line.words[0];
    std::string error;
    if (command == "new-set") {
        if (!line.Needs(0, 0, "new-set")) return false;
        NewSet(document);
        return true;
    }
    if (command == "open") {
        const std::string path = line.RestAfter(1);
        if (path.empty()) return line.Fail("usage: open PATH");
        // Done takes its reason by reference, so it sees the text OpenDocument writes into
        // `error`, whichever argument is evaluated first. The commands below rely on the same
        // thing.
        return line.Done(OpenDocument(document, path, error), error);
    }
    if (command == "stage") {
        if (!line.Needs(1, 1, "stage K")) return false;
        const int stage = line.StageNumber(1);
        return line.Ok() && line.Done(SelectStage(document, stage, error), error);
    }
    if (command == "paint") {
        if (!line.Needs(3, 3, "paint COLUMN ROW CODE")) return false;
        const int column = line.Cell(1), row = line.Cell(2);
        const TileCode code = line.Code(3);
        // Every word is parsed before Ok is tested, and only then is the model called, so a
        // placeholder from a bad word never reaches the document. Other editing commands keep this
        // order.
        return line.Ok() && line.Done(PaintCell(document, column, row, code, error), error);
    }
    if (command == "fill") {
        if (!line.Needs(5, 5, "fill C1 R1 C2 R2 CODE")) return false;
        const CellRect rect = line.Rect(1);
        const TileCode code = line.Code(5);
        return line.Ok() && line.Done(FillRect(document, rect, code, error), error);
    }
    if (command == "copy" || command == "cut") {
        if (!line.Needs(4, 4, "copy|cut C1 R1 C2 R2")) return false;
        const CellRect rect = line.Rect(1);
        return line.Ok() &&
               line.Done(command == "copy" ? CopyRect(document, rect, error) : CutRect(document, rect, error), error);
    }
    if (command == "paste") {
        if (!line.Needs(2, 2, "paste COLUMN ROW")) return false;
        const int column = line.Cell(1), row = line.Cell(2);
        return line.Ok() && line.Done(PasteAt(document, column, row, error), error);
    }
    if (command == "move") {
        if (!line.Needs(6, 6, "move C1 R1 C2 R2 COLUMN ROW")) return false;
        const CellRect rect = line.Rect(1);
        const int column = line.Cell(5), row = line.Cell(6);
        return line.Ok() && line.Done(MoveRect(document, rect, column, row, error), error);
    }
    if (command == "sign") {
        // Counts the command word, so "sign 2 1" is enough: RestAfter(3) is then empty, and the
        // line is set to empty text. Sign and line numbers are passed on counting from 1, unlike
        // stages.
        if (line.words.size() < 3) return line.Fail("usage: sign N LINE TEXT");
        const int sign = line.Number(1, 1, SignCount, "the sign");
        const int sign_line = line.Number(2, 1, SignLineCount, "the line");
        return line.Ok() && line.Done(SetSignLine(document, sign, sign_line, line.RestAfter(3), error), error);
    }
    if (command == "difficulty") {
        if (!line.Needs(1, 1, "difficulty D")) return false;
        const int difficulty = line.Number(1, LowestDifficulty, HighestDifficulty, "the difficulty");
        return line.Ok() && line.Done(SetDifficulty(document, difficulty, error), error);
    }
    if (command == "move-stage" || command == "copy-stage") {
        if (!line.Needs(2, 2, "move-stage|copy-stage FROM TO")) return false;
        const int from = line.StageNumber(1), to = line.StageNumber(2);
        return line.Ok() && line.Done(command == "move-stage" ? MoveStage(document, from, to, error)
                                                              : CopyStage(document, from, to, error),
                                      error);
    }
    if (command == "resize") {
        if (!line.Needs(2, 2, "resize ROOMS_ACROSS ROOMS_DOWN")) return false;
        const int across = line.Number(1, 1, 10, "the rooms across"), down = line.Number(2, 1, 3, "the rooms down");
        return line.Ok() && line.Done(ResizeRooms(document, across, down, error), error);
    }
    if (command == "undo" || command == "redo") {
        if (!line.Needs(0, 0, "undo | redo")) return false;
        // Having nothing to undo or redo counts as a line that cannot run, so it stops the script.
        return line.Done(command == "undo" ? Undo(document) : Redo(document), "nothing to " + command);
    }
    if (command == "save" || command == "force-save") return Save(run, line, command == "force-save");
    if (command == "prove") return Prove(run, line);
    if (command == "save-proof") return SaveProof(run, line);
    if (command == "testplay" || command == "testplay-from")
        return TestPlayCommand(run, line, command == "testplay-from");
    if (command == "screenshot") {
        const std::string path = line.RestAfter(1);
        if (path.empty()) return line.Fail("usage: screenshot PATH");
        return line.Done(SaveEditorScreenshot(document, path, error), error);
    }
    if (command == "expect-cell") return ExpectCell(run, line);
    if (command == "proved") {
        if (!line.Needs(0, 0, "proved")) return false;
        // Only prints the answer; "not-proved" does not fail the script.
        std::printf("%s\n", IsProved(document, document.current) ? "proved" : "not-proved");
        return true;
    }
    if (command == "stages") {
        if (!line.Needs(0, 0, "stages")) return false;
        ListStages(run);
        return true;
    }
    if (command == "problems" || command == "check") {
        if (!line.Needs(0, 0, "problems | check")) return false;
        ListProblems(run, command == "check");
        return true;
    }
    return line.Fail("unknown command '" + command + "'");
}

} // namespace

int RunEditorScript(const std::string& script_path, const std::string& target) {
    std::vector<uint8_t> bytes;
    if (ReadOutsideFile(script_path, size_t{16} << 20, false, bytes) != FileReadStatus::Read) {
        std::fprintf(stderr, "porunka-editor: %s: cannot be read\n", script_path.c_str());
        return ScriptCannotRun;
    }
    ScriptRun run;
    run.script_path = script_path;
    run.target = target;
    // Gives the script a set to work on when there is no target or the target does not exist yet.
    NewSet(run.document);
    std::string error;
    std::vector<uint8_t> probe;
    // Only a missing target is passed over, so that save can create it. Any other status goes on
    // to OpenDocument, whose failure ends the run before a command is carried out.
    if (!target.empty() && ReadOutsideFile(target, 0, false, probe) != FileReadStatus::Missing &&
        !OpenDocument(run.document, target, error)) {
        std::fprintf(stderr, "porunka-editor: %s\n", error.c_str());
        return ScriptCannotRun;
    }
    std::string text_of_script(bytes.begin(), bytes.end());
    // Left in place, the three bytes would stick to the first word and make its command unknown,
    // or hide a leading '#'.
    if (text_of_script.rfind("\xEF\xBB\xBF", 0) == 0) text_of_script.erase(0, 3); // a byte-order mark
    std::istringstream lines(text_of_script);
    std::string text;
    while (std::getline(lines, text)) {
        // Counts blank and comment lines too, so that reported numbers match the script file.
        ++run.line_number;
        // getline leaves the carriage return of a CRLF ending, and RestAfter would carry it into
        // paths and sign texts.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Line line = SplitLine(text);
        // Only a '#' opening the first word makes a comment, so "paint 1 2 ##" still runs.
        if (line.words.empty() || line.words[0][0] == '#') continue;
        const bool ran = RunLine(run, line);
        // Sends out each command's results before the next one, which may be a long search, and
        // before the reason printed below.
        std::fflush(stdout);
        if (!ran) {
            std::fprintf(stderr, "%s:%d: %s\n", script_path.c_str(), run.line_number, line.error.c_str());
            // Ends the script at the first line that cannot run; this code is returned even if a
            // check failed earlier.
            return ScriptCannotRun;
        }
    }
    return run.check_failed ? ScriptCheckFailed : ScriptDone;
}

// The editor's headless script: each line one command of the document model.
#include "editor/script/editor_script.h"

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

struct ScriptRun {
    std::string script_path;
    int line_number = 0;
    std::string target;
    EditorDocument document;
    std::vector<uint8_t> last_run; // the keys of the last run found or cleared
    bool check_failed = false;
};

// A line the editor cannot run.
struct ScriptError {
    std::string message;
};

// The words of a line; the last word may be "the rest of the line".
struct Line {
    std::vector<std::string> words;
    std::string text;

    // Everything after the first `n` words, spaces included.
    std::string RestAfter(size_t n) const {
        size_t at = 0;
        for (size_t k = 0; k < n; ++k) {
            at = text.find_first_not_of(" \t", at);
            at = text.find_first_of(" \t", at);
            if (at == std::string::npos) return "";
        }
        at = text.find_first_not_of(" \t", at);
        return at == std::string::npos ? "" : text.substr(at);
    }
};

Line SplitLine(const std::string& text) {
    Line line;
    line.text = text;
    std::istringstream words(text);
    std::string word;
    while (words >> word) line.words.push_back(word);
    return line;
}

void Need(const Line& line, size_t at_least, size_t at_most, const char* usage) {
    const size_t n = line.words.size() - 1;
    if (n < at_least || n > at_most) throw ScriptError{std::string("usage: ") + usage};
}

long long Number(const std::string& word, long long low, long long high, const char* what) {
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || value < low || value > high)
        throw ScriptError{std::string(what) + " must be a whole number " + std::to_string(low) + ".." +
                          std::to_string(high) + ", not '" + word + "'"};
    return value;
}

int Coordinate(const std::string& word) { return static_cast<int>(Number(word, 0, StageMapMaxColumns, "a cell")); }

// A tile code as a number 0..255 or as its token in the stage tool's text form ("##", "S", "G").
TileCode Code(const std::string& word) {
    if (!word.empty() && word[0] >= '0' && word[0] <= '9') return static_cast<TileCode>(Number(word, 0, 255, "a code"));
    for (int v = 0; v < 256; ++v) {
        std::string_view token = TileInfo(static_cast<TileCode>(v)).token.view();
        while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
        if (token == word) return static_cast<TileCode>(v);
    }
    throw ScriptError{"'" + word + "' is neither a code 0..255 nor a tile token"};
}

void Must(bool done, const std::string& error) {
    if (!done) throw ScriptError{error};
}

void Check(ScriptRun& run, bool passed, const std::string& failure) {
    if (passed) return;
    run.check_failed = true;
    std::fprintf(stderr, "%s:%d: check failed: %s\n", run.script_path.c_str(), run.line_number, failure.c_str());
}

std::string SavePath(const ScriptRun& run, const Line& line) {
    std::string path = line.RestAfter(1);
    if (path.empty()) path = run.document.path.empty() ? run.target : run.document.path;
    if (path.empty()) throw ScriptError{"no path to save to (give one, or a TARGET)"};
    return path;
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

void Prove(ScriptRun& run, const Line& line) {
    Need(line, 1, 1, "prove SECONDS");
    char* end = nullptr;
    const double seconds = std::strtod(line.words[1].c_str(), &end);
    if (*end != '\0' || !(seconds > 0) || seconds > 1e6) throw ScriptError{"prove needs a positive number of seconds"};
    ProofJob job;
    PrepareProof(run.document, job, seconds);
    RunProof(job);
    if (!job.error.empty()) throw ScriptError{"the stage cannot be played: " + job.error};
    FinishProof(run.document, job);
    if (job.solver.status == SolverStatus::Found) {
        run.last_run = job.solver.frames;
        std::printf("cleared %zu\n", job.solver.frames.size());
    } else {
        std::printf("not-found\n");
        Check(run, false, "no run found that clears the stage");
    }
}

// testplay KEYSCRIPT FRAMES [EXPECT], or testplay-from COLUMN ROW KEYSCRIPT FRAMES [EXPECT].
void TestPlayCommand(ScriptRun& run, const Line& line, bool from_cell) {
    const size_t first = from_cell ? 3 : 1;
    Need(line, first + 1, first + 2,
         from_cell ? "testplay-from COLUMN ROW KEYSCRIPT FRAMES [cleared|died|running]"
                   : "testplay KEYSCRIPT FRAMES [cleared|died|running]");
    const long long frames = Number(line.words[first + 1], 1, 10000000, "the frames");
    std::vector<uint8_t> keys;
    std::string error;
    Must(ReadPlayKeys(line.words[first], frames, keys, error), error);
    TestPlay play;
    const int column = from_cell ? Coordinate(line.words[1]) : -1;
    const int row = from_cell ? Coordinate(line.words[2]) : -1;
    if (!StartTestPlay(run.document, play, error, column, row))
        throw ScriptError{"the stage cannot be played: " + error};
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
    if (line.words.size() > first + 3) {
        const std::string& expected = line.words[first + 3];
        if (expected != "cleared" && expected != "died" && expected != "running")
            throw ScriptError{"the expected end is cleared, died or running"};
        Check(run, expected == word, "the test play ended " + word + ", not " + expected);
    }
}

void ListProblems(ScriptRun& run, bool as_check) {
    int refused = 0;
    for (const StageProblem& problem : FindStageProblems(run.document, run.document.current)) {
        if (problem.level == ProblemLevel::Refused) ++refused;
        std::printf("%s %d %d %s\n", problem.level == ProblemLevel::Refused ? "refused" : "warning", problem.column,
                    problem.row, problem.message.c_str());
    }
    if (as_check) Check(run, refused == 0, "the game would refuse the stage");
}

void RunLine(ScriptRun& run, const Line& line) {
    EditorDocument& document = run.document;
    const std::string& command = line.words[0];
    std::string error;
    auto rect = [&](size_t at) {
        return CellRect{Coordinate(line.words[at]), Coordinate(line.words[at + 1]), Coordinate(line.words[at + 2]),
                        Coordinate(line.words[at + 3])};
    };
    if (command == "new-set") {
        Need(line, 0, 0, "new-set");
        NewSet(document);
    } else if (command == "open") {
        const std::string path = line.RestAfter(1);
        if (path.empty()) throw ScriptError{"usage: open PATH"};
        Must(OpenDocument(document, path, error), error);
    } else if (command == "stage") {
        Need(line, 1, 1, "stage K");
        Must(SelectStage(document, static_cast<int>(Number(line.words[1], 1, SetStageCount, "the stage")) - 1, error),
             error);
    } else if (command == "paint") {
        Need(line, 3, 3, "paint COLUMN ROW CODE");
        Must(PaintCell(document, Coordinate(line.words[1]), Coordinate(line.words[2]), Code(line.words[3]), error),
             error);
    } else if (command == "fill") {
        Need(line, 5, 5, "fill C1 R1 C2 R2 CODE");
        Must(FillRect(document, rect(1), Code(line.words[5]), error), error);
    } else if (command == "copy" || command == "cut") {
        Need(line, 4, 4, "copy|cut C1 R1 C2 R2");
        Must(command == "copy" ? CopyRect(document, rect(1), error) : CutRect(document, rect(1), error), error);
    } else if (command == "paste") {
        Need(line, 2, 2, "paste COLUMN ROW");
        Must(PasteAt(document, Coordinate(line.words[1]), Coordinate(line.words[2]), error), error);
    } else if (command == "move") {
        Need(line, 6, 6, "move C1 R1 C2 R2 COLUMN ROW");
        Must(MoveRect(document, rect(1), Coordinate(line.words[5]), Coordinate(line.words[6]), error), error);
    } else if (command == "sign") {
        if (line.words.size() < 3) throw ScriptError{"usage: sign N LINE TEXT"};
        Must(SetSignLine(document, static_cast<int>(Number(line.words[1], 1, SignCount, "the sign")),
                         static_cast<int>(Number(line.words[2], 1, SignLineCount, "the line")), line.RestAfter(3),
                         error),
             error);
    } else if (command == "difficulty") {
        Need(line, 1, 1, "difficulty D");
        Must(SetDifficulty(
                 document,
                 static_cast<int>(Number(line.words[1], LowestDifficulty, HighestDifficulty, "the difficulty")), error),
             error);
    } else if (command == "move-stage" || command == "copy-stage") {
        Need(line, 2, 2, "move-stage|copy-stage FROM TO");
        const int from = static_cast<int>(Number(line.words[1], 1, SetStageCount, "the stage")) - 1;
        const int to = static_cast<int>(Number(line.words[2], 1, SetStageCount, "the stage")) - 1;
        Must(command == "move-stage" ? MoveStage(document, from, to, error) : CopyStage(document, from, to, error),
             error);
    } else if (command == "resize") {
        Need(line, 2, 2, "resize ROOMS_ACROSS ROOMS_DOWN");
        Must(ResizeRooms(document, static_cast<int>(Number(line.words[1], 1, 10, "the rooms across")),
                         static_cast<int>(Number(line.words[2], 1, 3, "the rooms down")), error),
             error);
    } else if (command == "undo" || command == "redo") {
        Need(line, 0, 0, "undo | redo");
        Must(command == "undo" ? Undo(document) : Redo(document), "nothing to " + command);
    } else if (command == "save" || command == "force-save") {
        Must(SaveDocument(document, SavePath(run, line), command == "force-save", error), error);
    } else if (command == "prove") {
        Prove(run, line);
    } else if (command == "save-proof") {
        const std::string path = line.RestAfter(1);
        if (path.empty()) throw ScriptError{"usage: save-proof PATH"};
        if (run.last_run.empty()) throw ScriptError{"no run to save: prove or testplay to the goal first"};
        const std::string comment = "porunka-editor: a run that clears stage " + std::to_string(document.current + 1) +
                                    " in " + std::to_string(run.last_run.size()) + " frames of play";
        const std::string text = ProofKeyScript(run.last_run, comment);
        Must(ReplaceOutsideFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()),
             path + ": cannot be written");
    } else if (command == "testplay" || command == "testplay-from") {
        TestPlayCommand(run, line, command == "testplay-from");
    } else if (command == "screenshot") {
        const std::string path = line.RestAfter(1);
        if (path.empty()) throw ScriptError{"usage: screenshot PATH"};
        Must(SaveEditorScreenshot(document, path, error), error);
    } else if (command == "expect-cell") {
        Need(line, 3, 3, "expect-cell COLUMN ROW CODE");
        TileCode code = 0;
        Must(ReadCell(document, Coordinate(line.words[1]), Coordinate(line.words[2]), code), "the cell is outside");
        const TileCode expected = Code(line.words[3]);
        Check(run, code == expected, "the cell holds " + std::to_string(code) + ", not " + std::to_string(expected));
    } else if (command == "proved") {
        Need(line, 0, 0, "proved");
        std::printf("%s\n", IsProved(document, document.current) ? "proved" : "not-proved");
    } else if (command == "problems" || command == "check") {
        Need(line, 0, 0, "problems | check");
        ListProblems(run, command == "check");
    } else {
        throw ScriptError{"unknown command '" + command + "'"};
    }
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
    NewSet(run.document);
    std::string error;
    std::vector<uint8_t> probe;
    if (!target.empty() && ReadOutsideFile(target, 0, false, probe) != FileReadStatus::Missing &&
        !OpenDocument(run.document, target, error)) {
        std::fprintf(stderr, "porunka-editor: %s\n", error.c_str());
        return ScriptCannotRun;
    }
    std::string text_of_script(bytes.begin(), bytes.end());
    if (text_of_script.rfind("\xEF\xBB\xBF", 0) == 0) text_of_script.erase(0, 3); // a byte-order mark
    std::istringstream lines(text_of_script);
    std::string text;
    while (std::getline(lines, text)) {
        ++run.line_number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const Line line = SplitLine(text);
        if (line.words.empty() || line.words[0][0] == '#') continue;
        try {
            RunLine(run, line);
        } catch (const ScriptError& failure) {
            std::fprintf(stderr, "%s:%d: %s\n", script_path.c_str(), run.line_number, failure.message.c_str());
            return ScriptCannotRun;
        }
        std::fflush(stdout);
    }
    return run.check_failed ? ScriptCheckFailed : ScriptDone;
}

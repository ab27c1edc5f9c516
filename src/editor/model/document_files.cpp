// Opening and saving the editor's document through the game's readers and the
// shared stage writers.
#include "editor/model/document_files.h"

#include <cstring>
#include <memory>

#include "core/utf16.h"
#include "media/media.h"
#include "stage/stage.h"
#include "stage/stage_writers.h"

namespace {

// Larger than any stage file or source the game or the tool makes.
constexpr size_t LargestDocumentBytes = size_t{16} << 20;

// The length is tested first because text.size() - n would wrap around for a text shorter than the
// tail. The comparison is exact in case, so "a.FMF" does not end with ".fmf".
bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The magic must be four characters long, as exactly four bytes are compared. A file shorter than
// that matches nothing.
bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

// The .txt beside a .fmf.
std::string TextPathBeside(const std::string& map_path) { return map_path.substr(0, map_path.size() - 4) + ".txt"; }

// Sources hold sign texts as UTF-8 and the document holds them as UTF-16, so the texts are
// converted line by line. The result still has the default difficulty and revision 0; OpenDocument
// fills in both.
EditorStage StageFromSource(const StageSource& source) {
    EditorStage stage;
    stage.columns = source.columns;
    stage.rows = source.rows;
    stage.cells = source.cells;
    for (int k = 0; k < StageTextCount; ++k) Utf8ToUtf16(source.signs[k], stage.sign_lines[k]);
    return stage;
}

// The difficulty is not carried over: SaveDocument writes it to the set's own list beside the
// stages.
StageSource SourceFromStage(const EditorStage& stage) {
    StageSource source;
    source.columns = stage.columns;
    source.rows = stage.rows;
    source.cells = stage.cells;
    for (int k = 0; k < StageTextCount; ++k) source.signs[k] = Utf16ToUtf8(stage.sign_lines[k]);
    return source;
}

// On failure the error is the path with the reason; every status other than Read and Missing
// becomes "cannot be read".
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    const FileReadStatus status = ReadOutsideFile(path, LargestDocumentBytes, false, bytes);
    if (status == FileReadStatus::Read) return true;
    error = path + (status == FileReadStatus::Missing ? ": no such file" : ": cannot be read");
    return false;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (ReplaceOutsideFile(path, bytes.data(), bytes.size())) return true;
    error = path + ": cannot be written";
    return false;
}

// Only the cells count: a stage with sign texts or a raised difficulty but no tile is still empty
// here.
bool IsEmptyStage(const EditorStage& stage) {
    for (TileCode v : stage.cells)
        if (v != Tile::Empty) return false;
    return true;
}

// What a text file of a built-in stage or a stage source cannot hold.
std::string SignProblemForTextFiles(const EditorStage& stage) {
    for (int k = 0; k < StageTextCount; ++k) {
        const std::u16string& line = stage.sign_lines[k];
        if (line.find(u' ') != std::u16string::npos || line.find(u'\r') != std::u16string::npos ||
            line.find(u'\n') != std::u16string::npos)
            return "sign " + std::to_string(k / SignLineCount + 1) + " line " + std::to_string(k % SignLineCount + 1) +
                   " holds an ASCII space or line break, which the game reads as the end of the line: use a "
                   "full-width space";
        // A line of exactly FmfTextUnits units still passes.
        if (static_cast<int>(line.size()) > FmfTextUnits)
            return "sign " + std::to_string(k / SignLineCount + 1) + " line " + std::to_string(k % SignLineCount + 1) +
                   " is longer than " + std::to_string(FmfTextUnits) + " units";
    }
    return "";
}

// Call it only once the contents are on disk: IsModified compares the stages with the revisions
// noted here.
void MarkSaved(EditorDocument& document, const std::string& path) {
    document.path = path;
    document.saved_revisions.clear();
    for (const EditorStage& stage : document.stages) document.saved_revisions.push_back(stage.revision);
}

// Compares revisions, not cells. As an undo gives back the old revision, a document edited and
// then undone to its opened state counts as unchanged again. A new document has no opened bytes
// and never does.
bool UnchangedSinceOpened(const EditorDocument& document) {
    if (document.opened_bytes.empty() || document.opened_revisions.size() != document.stages.size()) return false;
    for (size_t k = 0; k < document.stages.size(); ++k)
        if (document.stages[k].revision != document.opened_revisions[k]) return false;
    return true;
}

} // namespace

SaveFormat SaveFormatOfPath(const std::string& path) {
    if (EndsWith(path, ".pnksd")) return SaveFormat::Set;
    if (EndsWith(path, ".fmf")) return SaveFormat::BuiltInStage;
    if (EndsWith(path, ".stage")) return SaveFormat::StageSource;
    return SaveFormat::Unknown;
}

// The file's first four bytes decide its kind before its name does, so a set is recognised under
// any extension. A stage source is plain text without such a mark and is known by its name alone.
// Everything is built in a local document, which replaces the caller's only at the end, so each
// failing return leaves that one as it was.
bool OpenDocument(EditorDocument& document, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes, text_bytes;
    if (!ReadWhole(path, bytes, error)) return false;
    EditorDocument opened;
    if (StartsWith(bytes, "PNKS")) {
        SetSource set;
        if (!ReadSetFile(bytes, set, error)) {
            error = path + ": " + error;
            return false;
        }
        opened.kind = DocumentKind::Set;
        for (int s = 0; s < SetStageCount; ++s) {
            opened.stages.push_back(StageFromSource(set.stages[s]));
            opened.stages.back().difficulty = set.difficulties[s];
        }
    } else if (StartsWith(bytes, "FMF_")) {
        const std::string text_path = TextPathBeside(path);
        // A stage without its text file has no sign texts, as in the game.
        if (ReadOutsideFile(text_path, LargestDocumentBytes, false, text_bytes) != FileReadStatus::Read)
            text_bytes.clear();
        StageSource source;
        if (!ReadBuiltInStage(bytes, text_bytes, source, error)) {
            error = path + ": " + error;
            return false;
        }
        opened.kind = DocumentKind::BuiltInStage;
        opened.stages.push_back(StageFromSource(source));
    } else if (EndsWith(path, ".stage")) {
        StageSource source;
        // Two separate steps: the text must parse, and the stage it describes must then pass the
        // check for built-in stages.
        if (!ParseStageSource(std::string(bytes.begin(), bytes.end()), path, source, error) ||
            !CheckBuiltInSource(source, path, error))
            return false;
        opened.kind = DocumentKind::StageSource;
        opened.stages.push_back(StageFromSource(source));
    } else {
        error = path + ": not a stage set (.pnksd), a built-in stage (.fmf) or a stage source (.stage)";
        return false;
    }
    opened.last_revision = document.last_revision; // see NewSet
    // Each stage gets a fresh number, counted on from the document being replaced: with
    // last_revision at 40, the 30 stages of a set get 41 to 70. The same numbers are kept as the
    // opened ones, for UnchangedSinceOpened.
    for (EditorStage& stage : opened.stages) {
        stage.revision = ++opened.last_revision;
        opened.opened_revisions.push_back(stage.revision);
    }
    // Moved only now, after the readers have used the bytes. The text bytes stay empty for a set,
    // a stage source or a built-in stage without its .txt.
    opened.opened_bytes = std::move(bytes);
    opened.opened_text_bytes = std::move(text_bytes);
    MarkSaved(opened, path);
    // The undo history, the clipboard and the proofs of the former document go with it.
    document = std::move(opened);
    return true;
}

// The index must be valid; it is not checked here. Only the first failing check is told: a stage
// with neither start nor goal gives NoStart.
std::string RefusalOfStage(const EditorDocument& document, int stage_index) {
    const EditorStage& stage = document.stages[static_cast<size_t>(stage_index)];
    // The loaders' checks, in their order (stage/stage.h: StageFault).
    if (stage.columns > StageMapMaxColumns || stage.rows > StageMapRowsPerColumn ||
        stage.columns * stage.rows > StageMapSize)
        return StageFaultDescription(StageFault::Oversized);
    int objects = 0, starts = 0, goals = 0;
    for (TileCode v : stage.cells) {
        if (TileInfo(v).object) ++objects;
        if (v == Tile::Start) ++starts;
        if (v == Tile::Goal) ++goals;
    }
    if (objects > MapMaxObjects) return StageFaultDescription(StageFault::TooManyObjects);
    if (starts == 0) return StageFaultDescription(StageFault::NoStart);
    if (goals == 0) return StageFaultDescription(StageFault::NoGoal);
    return "";
}

// In a set each stage that is not empty must pass, and the first refusal is returned with its
// number counted from 1. A single stage gets no exception for being empty, so it is refused for
// lacking a start. Its sign lines are checked last, since only the text formats have those limits.
std::string SaveRefusal(const EditorDocument& document) {
    const bool is_set = document.kind == DocumentKind::Set;
    for (size_t s = 0; s < document.stages.size(); ++s) {
        // An empty stage of a set is one not made yet; the set is still written.
        if (is_set && IsEmptyStage(document.stages[s])) continue;
        const std::string refusal = RefusalOfStage(document, static_cast<int>(s));
        if (!refusal.empty())
            return (is_set ? "stage " + std::to_string(s + 1) + ": " : std::string()) + refusal +
                   "; the game would refuse it";
    }
    if (!is_set) return SignProblemForTextFiles(document.stages[0]);
    return "";
}

bool SaveDocument(EditorDocument& document, const std::string& path, bool force, std::string& error) {
    // Paints of a stroke still open become an undo step before the document is saved.
    EndStroke(document);
    const SaveFormat format = SaveFormatOfPath(path);
    if (format == SaveFormat::Unknown) {
        error = path + ": the name must end in .pnksd, .fmf or .stage";
        return false;
    }
    const bool is_set = document.kind == DocumentKind::Set;
    // A set goes only to .pnksd, while a single stage may go to either .fmf or .stage, whichever
    // of the two it came from.
    if (is_set != (format == SaveFormat::Set)) {
        error = path + (is_set ? ": a stage set is saved as a .pnksd file"
                               : ": a single stage is saved as a .fmf or a .stage file, not as a set");
        return false;
    }
    if (!force) {
        const std::string refusal = SaveRefusal(document);
        if (!refusal.empty()) {
            error = path + ": not saved: " + refusal;
            return false;
        }
    }
    // The opened bytes are of use only in the format they were read in. A .fmf saved as .stage is
    // therefore built anew, even when nothing was edited.
    const bool same_format = (format == SaveFormat::Set && document.kind == DocumentKind::Set) ||
                             (format == SaveFormat::BuiltInStage && document.kind == DocumentKind::BuiltInStage) ||
                             (format == SaveFormat::StageSource && document.kind == DocumentKind::StageSource);
    const bool as_opened = same_format && UnchangedSinceOpened(document);
    if (format == SaveFormat::Set) {
        // Building from the stages would lose what the document does not model, so the opened
        // bytes are taken as they are while they still apply.
        std::vector<uint8_t> bytes = document.opened_bytes;
        if (!as_opened) {
            SetSource set;
            for (const EditorStage& stage : document.stages) {
                // The two lists run in parallel: entry s of the difficulties belongs to entry s of
                // the stages.
                set.stages.push_back(SourceFromStage(stage));
                set.difficulties.push_back(stage.difficulty);
            }
            bytes = BuildSetBytes(set);
        }
        if (!WriteWhole(path, bytes, error)) return false;
    } else if (format == SaveFormat::BuiltInStage) {
        const StageSource source = SourceFromStage(document.stages[0]);
        // The map and its texts are chosen separately. If the stage was opened without a .txt, the
        // map is written back as it was but the texts are built from the sign lines.
        const std::vector<uint8_t> map = as_opened ? document.opened_bytes : BuildFmfBytes(source);
        const std::vector<uint8_t> texts =
            as_opened && !document.opened_text_bytes.empty() ? document.opened_text_bytes : BuildStageTextBytes(source);
        // The path ends in .fmf by now, so the four characters TextPathBeside drops are the
        // extension. The texts are not tried when the map fails, and either failure leaves the
        // document not marked as saved.
        if (!WriteWhole(path, map, error) || !WriteWhole(TextPathBeside(path), texts, error)) return false;
    } else {
        const std::string text = WriteStageSource(SourceFromStage(document.stages[0]));
        const std::vector<uint8_t> bytes =
            as_opened ? document.opened_bytes : std::vector<uint8_t>(text.begin(), text.end());
        if (!WriteWhole(path, bytes, error)) return false;
    }
    // Reached only when every file has been written. The document's kind and opened bytes stay as
    // they were: a built-in stage saved as .stage remains a built-in stage, and its next .stage
    // save is built from the cells again.
    MarkSaved(document, path);
    return true;
}

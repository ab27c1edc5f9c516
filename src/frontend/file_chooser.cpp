// The stage-set file chooser: the desktop's chooser program where there is
// one, else a chooser drawn in the game's own screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "stage/stage.h"

namespace {

namespace fs = std::filesystem;

// Gets a stage-set path from the player and has the set read into memory. ChooseStageSetFile tries
// zenity or kdialog through RunDesktopChooser and goes on to RunInGameChooser only on -2, when no
// program could be run; a cancel, -1, opens no second chooser. OpenStageSet adds the switch out of
// full screen, while OpenNamedStageSet takes a path without asking. The path and pattern kept in
// FileChooser outlive a call and set where the next chooser starts and what it lists.
void CopyInto(char* buffer, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// The folder the chooser starts in: the remembered file's folder, else the game's folder.
fs::path StartFolder() {
    std::error_code error;
    const std::string remembered = FileChooser.remembered_path;
    if (!remembered.empty()) {
        const fs::path parent = fs::path(remembered).parent_path();
        // A bare file name has an empty parent, and a remembered folder may be gone by now; both
        // fall through to the game's folder.
        if (!parent.empty() && fs::is_directory(parent, error)) return parent;
    }
    return fs::path(BaseDirectory());
}

// An absolute folder without a trailing separator.
fs::path TidyFolder(const fs::path& folder) {
    std::error_code error;
    fs::path tidy = fs::absolute(folder, error).lexically_normal();
    if (error) tidy = folder;
    // "/a/b/" has an empty file name, and its parent is "/a/b". Without this step, going up would
    // only drop the separator and there would be no child name to select. The root keeps its
    // separator.
    if (tidy.filename().empty() && tidy != tidy.root_path()) tidy = tidy.parent_path();
    return tidy;
}

// ------------------------------------------------------------ desktop ----

// Runs a chooser program and takes the path it prints.
// 0 chosen, -1 cancelled, -2 the program could not be run.
int RunChooserProgram(const std::vector<std::string>& args, std::string& chosen) {
    const ProgramRun run = RunProgram(args);
    if (!run.ran) return -2;
    // Any failing exit counts as a cancel, so the player is not shown another dialog after closing
    // this one.
    if (run.exit_code != 0) return -1;
    // The program ends its output with a line break, which must go or the file test below would
    // look for a name that includes it.
    std::string text = run.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return -1;
    std::error_code error;
    if (!fs::is_regular_file(text, error)) return -1; // the chosen file must exist
    chosen = text;
    return 0;
}

// The pattern list with ';' turned into the spaces zenity separates patterns with.
std::string SpaceSeparated(const std::string& patterns) {
    // "*.txt;*.dat" becomes "*.txt *.dat".
    std::string result = patterns;
    std::replace(result.begin(), result.end(), ';', ' ');
    return result;
}

int RunDesktopChooser(std::string& chosen) {
    std::string start = FileChooser.remembered_path;
    // The closing "/" makes the dialog open inside the folder instead of taking its last part as a
    // file name.
    if (start.empty()) start = StartFolder().string() + "/";
    const std::string custom = FileChooser.custom_pattern;
    if (ProgramOnPath("zenity")) {
        // The first filter is the one selected when the dialog opens.
        const int result = RunChooserProgram(
            {"zenity", "--file-selection", std::string("--title=") + ChooserTitle, "--filename=" + start,
             std::string("--file-filter=") + ChooserCustomTypeLabel + " | " + SpaceSeparated(custom),
             std::string("--file-filter=") + ChooserTypeLabel + " | " + ChooserTypePattern},
            chosen);
        // Only a program that could not run lets kdialog have a turn; a choice or a cancel is
        // final.
        if (result != -2) return result;
    }
    if (ProgramOnPath("kdialog")) {
        // kdialog takes the patterns before the bar and the label after it, the reverse of zenity,
        // with a line break between filters.
        const std::string filter =
            SpaceSeparated(custom) + "|" + ChooserCustomTypeLabel + "\n" + ChooserTypePattern + "|" + ChooserTypeLabel;
        const int result =
            RunChooserProgram({"kdialog", "--title", ChooserTitle, "--getopenfilename", start, filter}, chosen);
        if (result != -2) return result;
    }
    return -2;
}

// ------------------------------------------------------------ in game ----

struct ChooserEntry {
    // The bare name, to be joined to the folder on show; DrawChooser adds the "/" of a folder for
    // display only.
    std::string name;
    bool folder = false;
};

enum ChooserKey : int { ChooseUp, ChooseDown, ChooseEnter, ChooseLeft, ChooseCancel, ChooseTab, ChooserKeyCount };
// Indexed by ChooserKey, so both must keep the same order; the latch, held_frames and fired arrays
// share that index.
constexpr int ChooserKeyCodes[ChooserKeyCount] = {KeyUp, KeyDown, KeyEnter, KeyLeft, KeyX, KeyTab};
constexpr int ChooserListRows = 12;
constexpr int ChooserRowHeight = 24;
// Counted in frames. A held key fires on the press, then at frame 28, the first multiple of 4 past
// the delay of 24, then at 32, 36 and so on.
constexpr int ChooserRepeatDelay = 24;
constexpr int ChooserRepeatEvery = 4;

std::vector<ChooserEntry> ListFolder(const fs::path& folder, const std::string& patterns) {
    // Kept apart so that each is sorted on its own and folders end up ahead of files.
    std::vector<ChooserEntry> folders, files;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    // The error code replaces exceptions: a folder that cannot be opened gives an empty list, and
    // a failure on the way keeps what was read so far.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Separate from the loop's error, so an entry whose kind cannot be read is left out
        // without ending the listing.
        std::error_code kind_error;
        if (it->is_directory(kind_error))
            folders.push_back({name, true});
        else if (it->is_regular_file(kind_error) && MatchesFilePattern(name, patterns))
            files.push_back({name, false});
    }
    // Names compare by byte, so capitals come before small letters.
    auto by_name = [](const ChooserEntry& a, const ChooserEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

// The text cut from the front (or the back) until it fits the width.
std::string FitText(const std::string& text, int width, int font, bool keep_end) {
    if (TextWidth(text.c_str(), static_cast<int>(text.size()), font) <= width) return text;
    const std::string dots = "…";
    std::string part = text;
    while (!part.empty()) {
        if (keep_end) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character. Skipping them removes whole
            // characters: "あ" is three bytes, so the cut becomes 3 and no broken piece is left at
            // the front.
            size_t cut = 1;
            while (cut < part.size() && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) ++cut;
            part.erase(0, cut);
        } else {
            // From the back, the cut steps over continuation bytes to the character's first byte
            // and drops everything from there.
            size_t cut = part.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) --cut;
            part.erase(cut);
        }
        const std::string shown = keep_end ? dots + part : part + dots;
        if (TextWidth(shown.c_str(), static_cast<int>(shown.size()), font) <= width) return shown;
    }
    // Nothing fitted, so the dots are returned even if they are wider than the space.
    return dots;
}

void DrawChooser(const fs::path& folder, int type, const std::vector<ChooserEntry>& entries, int cursor, int top) {
    const unsigned white = ColorOf(255, 255, 255);
    const unsigned highlight = ColorOf(0, 255, 192);
    const unsigned folder_colour = ColorOf(255, 224, 128);
    const unsigned dim = ColorOf(160, 160, 160);
    const unsigned edge = ColorOf(0, 0, 0);
    const int font = FontSet.Font20;

    // The dimmed screen and the chooser's panel.
    SetBlendMode(BlendMode::Alpha, 160);
    DrawRectangle(0, 0, 640, 480, ColorOf(0, 0, 0), 1);
    SetBlendMode(BlendMode::Alpha, 220);
    DrawRectangle(16, 12, 624, 468, ColorOf(16, 24, 48), 1);
    // Blending must be opaque again before the outline and texts, or they would be drawn
    // see-through like the panel.
    SetBlendMode(BlendMode::Opaque, 255);
    DrawRectangle(16, 12, 624, 468, highlight, 0);

    const int title_width = TextWidth(ChooserTitle, static_cast<int>(std::strlen(ChooserTitle)), FontSet.Font24);
    DrawText(320 - title_width / 2, 22, ChooserTitle, white, FontSet.Font24, edge);

    const std::string type_line =
        std::string("ファイルの種類: ") +
        (type == 0 ? std::string(ChooserCustomTypeLabel) + " (" + FileChooser.custom_pattern + ")"
                   : std::string(ChooserTypeLabel));
    DrawText(32, 58, FitText(type_line, 576, font, false).c_str(), white, font, edge);
    const std::string place = "場所: " + folder.string();
    // A long path loses its front, so the innermost folder stays readable.
    DrawText(32, 84, FitText(place, 576, font, true).c_str(), white, font, edge);
    DrawRectangle(28, 110, 612, 111, dim, 1);

    if (entries.empty()) DrawText(56, 118, "（ファイルがありません）", dim, font, edge);
    for (int row = 0; row < ChooserListRows && top + row < static_cast<int>(entries.size()); ++row) {
        const ChooserEntry& entry = entries[top + row];
        // The twelfth row starts at 118 + 11 * 24 = 382 and ends at 406, just above the rule at
        // 410. More rows or taller ones would run into the key help.
        const int y = 118 + row * ChooserRowHeight;
        const bool selected = top + row == cursor;
        const std::string name = entry.folder ? entry.name + "/" : entry.name;
        if (selected) DrawText(32, y, "▶", highlight, font, edge);
        DrawText(56, y, FitText(name, 552, font, false).c_str(),
                 selected       ? highlight
                 : entry.folder ? folder_colour
                                : white,
                 font, edge);
    }
    if (top > 0) DrawText(596, 118, "▲", dim, font, edge);
    if (top + ChooserListRows < static_cast<int>(entries.size()))
        DrawText(596, 118 + (ChooserListRows - 1) * ChooserRowHeight, "▼", dim, font, edge);

    DrawRectangle(28, 410, 612, 411, dim, 1);
    DrawText(32, 416, "↑↓: 選ぶ   Enter: 開く・決定   ←: 上のフォルダへ", white, font, edge);
    DrawText(32, 440, "Tab: ファイルの種類   X: キャンセル   Esc: ゲーム終了", white, font, edge);
}

} // namespace

bool MatchesFilePattern(const std::string& name, const std::string& patterns) {
    // Only A to Z are folded; other bytes, such as those of Japanese names, must be equal.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // Classic wildcard matching with backtracking to the last '*'.
    auto match = [&](const std::string& pattern) {
        size_t p = 0, n = 0, star = std::string::npos, mark = 0;
        while (n < name.size()) {
            if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
                ++p;
                ++n;
            } else if (p < pattern.size() && pattern[p] == '*') {
                star = p++;
                mark = n;
            } else if (star != std::string::npos) {
                // The last '*' takes in one more byte and matching resumes after it. For "*.pnksd"
                // against "a.b.pnksd", the first dot matches but 'b' fails against 'p', so the
                // star grows until it covers "a.b" and the rest fits.
                p = star + 1;
                n = ++mark;
            } else {
                return false;
            }
        }
        while (p < pattern.size() && pattern[p] == '*') ++p;
        // The name is used up; it matches only if the pattern is too, apart from trailing stars,
        // which may stand for nothing.
        return p == pattern.size();
    };
    size_t start = 0;
    while (start <= patterns.size()) {
        // The last pattern has no ';' after it, so the search result is held to the length. In
        // "*.txt;*.dat" the pieces are 0 to 5 and 6 to 11, and start then becomes 12 and ends the
        // loop.
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        std::string one = patterns.substr(start, end - start);
        // A piece of spaces alone becomes empty here, and an empty piece matches no file.
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        // "*.*" names every file, as the desktop's dialogs take it.
        if (one == "*.*" || (!one.empty() && match(one))) return true;
        start = end + 1;
    }
    return false;
}

int RunInGameChooser(std::string& chosen_path) {
    fs::path folder = TidyFolder(StartFolder());
    int type = 0; // 0 "Before files", 1 "*.pnksd"
    // Reads type at each call, so after Tab flips it the next ListFolder uses the other filter.
    auto pattern = [&] {
        return type == 0 ? std::string(FileChooser.custom_pattern) : std::string(ChooserTypePattern);
    };
    std::vector<ChooserEntry> entries = ListFolder(folder, pattern());
    int cursor = 0, top = 0;
    const std::string remembered = fs::path(FileChooser.remembered_path).filename().string();
    for (size_t k = 0; k < entries.size(); ++k)
        if (!remembered.empty() && entries[k].name == remembered) cursor = static_cast<int>(k);

    // Keys held when the chooser opens (the Enter that opened it) act only once released.
    int latch[ChooserKeyCount];
    int held_frames[ChooserKeyCount] = {};
    for (int k = 0; k < ChooserKeyCount; ++k) latch[k] = IsKeyDown(ChooserKeyCodes[k]);

    // Puts the cursor back by name after the list has changed, or on the first row if the name is
    // no longer listed.
    auto select_name = [&](const std::string& name) {
        cursor = 0;
        for (size_t k = 0; k < entries.size(); ++k)
            if (entries[k].name == name) cursor = static_cast<int>(k);
    };

    for (;;) {
        // Closing the window or pressing Escape ends the whole game, not just the chooser, so the
        // kit is shut down first.
        if (ProcessMessages() != 0 || IsKeyDown(KeyEscape) != 0) {
            EndKit();
            std::exit(0);
        }
        bool fired[ChooserKeyCount] = {};
        for (int k = 0; k < ChooserKeyCount; ++k) {
            const int down = IsKeyDown(ChooserKeyCodes[k]);
            // Fires on the change from up to down. The latch is therefore updated at the end of
            // the loop body, after it has been compared.
            fired[k] = down == 1 && latch[k] == 0;
            held_frames[k] = down == 1 ? held_frames[k] + 1 : 0;
            // Up and Down repeat while held, for long folders.
            if ((k == ChooseUp || k == ChooseDown) && held_frames[k] > ChooserRepeatDelay &&
                (held_frames[k] - ChooserRepeatDelay) % ChooserRepeatEvery == 0)
                fired[k] = true;
            latch[k] = down;
        }
        const int count = static_cast<int>(entries.size());
        if (fired[ChooseCancel]) return -1;
        if (fired[ChooseUp] && cursor > 0) --cursor;
        if (fired[ChooseDown] && cursor < count - 1) ++cursor;
        if (fired[ChooseTab]) {
            // An empty list has no entry to remember; the empty name then leaves the cursor at 0.
            const std::string current = cursor < count ? entries[cursor].name : std::string();
            type = 1 - type;
            entries = ListFolder(folder, pattern());
            select_name(current);
        }
        if (fired[ChooseLeft] && folder != folder.root_path() && folder.has_parent_path()) {
            // Taken before the folder changes, so the cursor lands on the folder just left.
            const std::string child = folder.filename().string();
            folder = folder.parent_path();
            entries = ListFolder(folder, pattern());
            select_name(child);
        } else if (fired[ChooseEnter] && cursor < count) {
            const ChooserEntry entry = entries[cursor];
            if (entry.folder) {
                folder /= entry.name;
                entries = ListFolder(folder, pattern());
                cursor = 0;
            } else {
                chosen_path = (folder / entry.name).string();
                // Choosing under the second type makes its pattern the custom one, so the first
                // type lists the same files when the chooser next opens.
                if (type == 1)
                    CopyInto(FileChooser.custom_pattern, sizeof FileChooser.custom_pattern, ChooserTypePattern);
                return 0;
            }
        }
        // Scrolls just enough to keep the cursor in view: with top 0, moving to entry 12 gives top
        // 12 - 12 + 1 = 1.
        if (cursor < top) top = cursor;
        if (cursor >= top + ChooserListRows) top = cursor - ChooserListRows + 1;

        BeginFrame();
        DrawChooser(folder, type, entries, cursor, top);
        EndFrame();
    }
}

bool DesktopChooserAvailable() {
    // Tested first, so a headless run never looks for a desktop or its programs.
    if (CurrentMediaConfig().headless) return false;
    if (!DesktopSessionPresent()) return false;
    return ProgramOnPath("zenity") || ProgramOnPath("kdialog");
}

int OpenStageSet() {
    // The desktop's chooser is a window of its own: full screen is left while
    // it shows. The in-game chooser is drawn in the game's screen and keeps it.
    const bool windowed = FullScreen == 1 && DesktopChooserAvailable();
    if (windowed) SetWindowedMode(1);
    std::string path;
    const int result = ChooseStageSetFile(path);
    // A chosen file that cannot be opened leaves the set in memory as it was.
    if (result == 0) ReadCustomStageSetFile(path);
    if (windowed) {
        // Runs after a cancel as well, since the mode was changed before the outcome was known.
        // The draw target is then set to the back buffer again.
        SetWindowedMode(0);
        SetDrawTargetBackBuffer();
    }
    return result == 0 ? 0 : -1;
}

int OpenNamedStageSet(const std::string& path) {
    // Remembered before the read, so even a file that fails to open decides where the next chooser
    // starts.
    CopyInto(FileChooser.remembered_path, sizeof FileChooser.remembered_path, path);
    if (ReadCustomStageSetFile(path) == 0) return 0;
    ShowErrorBox(StageFaultMessage(StageFault::CannotOpen));
    return -1;
}

int ChooseStageSetFile(std::string& chosen_path) {
    // Starting from -2 treats a desktop chooser that is unavailable like one that would not run:
    // both lead to the in-game one.
    int result = -2;
    if (DesktopChooserAvailable()) result = RunDesktopChooser(chosen_path);
    if (result == -2) result = RunInGameChooser(chosen_path);
    if (result != 0) return -1;
    // Reached only with a chosen file, so a cancel keeps the earlier path.
    CopyInto(FileChooser.remembered_path, sizeof FileChooser.remembered_path, chosen_path);
    return 0;
}

/*
 * Turns the program's arguments into LaunchOptions. ParseCommandLine first reads the arguments
 * from left to right and fills in fields, then checks the combinations that can be judged only
 * once the whole line is known. A failure returns false with a message in error; nothing here
 * prints or exits. Help and version requests only set flags, and their texts come from separate
 * functions for the caller to show.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "build_info.h"

namespace {

// Accepts a decimal number only if it fills the whole text and lies in min..max: "12x" stops at
// the x and is refused. On failure out keeps its old value.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise make a
    // good number fail.
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value round, so "-1" would become
    // 18446744073709551615; a leading minus is therefore refused first.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// Reads and checks a key script before the window opens.
bool CheckKeyScript(const std::string& path, std::string& error) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read key script '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The parsed lines are dropped on return; only the verdict and the error message are kept.
    std::vector<KeyScriptLine> lines;
    return ParseKeyScript(text.str(), path, lines, error);
}

} // namespace

// The ranges quoted in this text repeat limits coded in ParseCommandLine, such as 1..30 for
// stages, so both have to change together.
const char* CommandLineHelp() {
    return "Usage: porunka [options] [SET.pnksd]\n"
           "\n"
           "A stage set named on its own opens as the menu's open-file dialog would,\n"
           "and its select screen shows once start-up is done.\n"
           "\n"
           "  --windowed            play in a window (skip the full-screen question)\n"
           "  --fullscreen          play in full screen (skip the full-screen question)\n"
           "  --headless            no window, no sound device, virtual clock (implies --windowed)\n"
           "  --no-draw             with --headless: skip all drawing (fast simulation)\n"
           "  --frames N            end normally after N frames (counted after the loading screen)\n"
           "  --input FILE          take the held keys from a key script instead of the keyboard\n"
           "  --record FILE         write the keys held in every frame as a key script\n"
           "  --trace FILE          write the game state after every frame (JSON Lines)\n"
           "  --screenshot F:PATH   save frame F as a 640x480 PNG (repeatable)\n"
           "  --base-dir DIR        use DIR for Data/, save.dat and the manual\n"
           "  --seed N              seed of the random numbers\n"
           "  --stage N             start built-in stage N (1..30) once start-up is done\n"
           "  --stage-set FILE      open a custom stage set (with --custom-stage)\n"
           "  --custom-stage K      start stage K (1..30) of the set given by --stage-set\n"
           "  --version             show the version\n"
           "  --help                show this text\n"
           "\n"
           "Key scripts: one line per change, 'FRAME KEYS', KEYS being '-' or key names joined\n"
           "by '+' from: Escape Enter Z X R S D Tab Left Right Up Down. '#' starts a comment.\n";
}

// The compiler joins adjacent literals, so PORUNKA_VERSION must itself be a string literal.
const char* VersionLine() { return "porunka " PORUNKA_VERSION "\n"; }

bool ParseCommandLine(int argc, char** argv, LaunchOptions& out, std::string& error) {
    // Starts from the defaults so that nothing from an earlier call survives. After a failure out
    // may be partly filled and should not be used.
    out = LaunchOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Takes the next argument as the option's value and moves i on, so the loop does not read
        // it as an option. It is taken as it stands, even if it begins with a dash.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = "option " + option + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long long number = 0;
        if (option == "--help" || option == "-h") {
            out.show_help = true;
        } else if (option == "--version") {
            out.show_version = true;
        } else if (!option.empty() && option[0] != '-') {
            // An argument without a leading dash names the set to open, and a second one is an
            // error. An empty argument does not come here; it ends as an unknown option.
            if (!out.open_set.empty()) {
                error = "only one stage set can be opened, not both '" + out.open_set + "' and '" + option + "'";
                return false;
            }
            out.open_set = option;
        } else if (option == "--windowed") {
            out.media.fullscreen_answer = 0;
        } else if (option == "--fullscreen") {
            out.media.fullscreen_answer = 1;
        } else if (option == "--headless") {
            out.media.headless = true;
        } else if (option == "--no-draw") {
            out.media.no_draw = true;
        } else if (option == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 1, 1LL << 40, number)) {
                error = "--frames needs a positive number, not '" + v + "'";
                return false;
            }
            out.media.end_after_frames = number;
        } else if (option == "--input") {
            if (!value(v)) return false;
            out.media.input_script_path = v;
        } else if (option == "--record") {
            if (!value(v)) return false;
            out.media.record_path = v;
        } else if (option == "--trace") {
            if (!value(v)) return false;
            out.trace_path = v;
        } else if (option == "--screenshot") {
            if (!value(v)) return false;
            // Splitting at the first colon lets the path contain colons: "120:C:\a.png" means
            // frame 120 and path "C:\a.png". An empty frame or an empty path is refused below.
            const size_t colon = v.find(':');
            ScreenshotRequest shot;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), 0, 1LL << 40, number) ||
                colon + 1 >= v.size()) {
                error = "--screenshot needs FRAME:PATH, not '" + v + "'";
                return false;
            }
            shot.frame = number;
            shot.path = v.substr(colon + 1);
            out.media.screenshots.push_back(shot);
        } else if (option == "--base-dir") {
            if (!value(v)) return false;
            out.media.base_dir = v;
        } else if (option == "--seed") {
            if (!value(v)) return false;
            if (!ParseUnsigned(v, out.media.seed)) {
                error = "--seed needs a number, not '" + v + "'";
                return false;
            }
            // A separate flag is needed because 0 is a valid seed.
            out.media.has_seed = true;
        } else if (option == "--stage") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 1, 30, number)) {
                error = "--stage needs a stage number 1..30, not '" + v + "'";
                return false;
            }
            out.stage = static_cast<int>(number);
        } else if (option == "--stage-set") {
            if (!value(v)) return false;
            out.stage_set = v;
        } else if (option == "--custom-stage") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 1, 30, number)) {
                error = "--custom-stage needs a stage number 1..30, not '" + v + "'";
                return false;
            }
            out.custom_stage = static_cast<int>(number);
        } else {
            error = "unknown option '" + option + "' (see --help)";
            return false;
        }
    }
    // Help and version skip the combination checks and the key script, but a bad option anywhere
    // on the line has already failed in the loop.
    if (out.show_help || out.show_version) return true;
    if (out.media.headless && out.media.fullscreen_answer < 0) out.media.fullscreen_answer = 0;
    // Headless overrides --fullscreen in whichever order they were given, since this runs after
    // the loop.
    if (out.media.headless) out.media.fullscreen_answer = 0;
    if (out.media.no_draw && !out.media.headless) {
        error = "--no-draw works only with --headless";
        return false;
    }
    // A stage number of 0 means the option was not given, as the parser accepts only 1..30.
    if (out.stage != 0 && (!out.stage_set.empty() || out.custom_stage != 0)) {
        error = "--stage cannot be combined with --stage-set or --custom-stage";
        return false;
    }
    // A --custom-stage given here without --stage-set is caught by the next check.
    if (!out.open_set.empty() && (out.stage != 0 || !out.stage_set.empty())) {
        error = "a stage set to open cannot be combined with --stage or --stage-set";
        return false;
    }
    // True when exactly one of the two was given. With only --stage-set the sides are false and
    // true, which differ; with both or neither they agree.
    if (out.stage_set.empty() != (out.custom_stage == 0)) {
        error = "--stage-set and --custom-stage go together";
        return false;
    }
    // Left until last, so the file is read only when the rest of the line is valid.
    if (!out.media.input_script_path.empty() && !CheckKeyScript(out.media.input_script_path, error)) return false;
    return true;
}

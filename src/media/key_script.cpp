// Keys: the one table from the game's scan codes to names and SDL scancodes,
// the per-frame key sample, and the --input / --record key scripts.
#include "media/media_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Turns script text or live input into one array of held keys per frame, and writes that array
// back out in the same script format. LoadScriptFromConfig fills Media.script through
// LoadKeyScriptFile and ParseKeyScript. SampleKeys then picks the line in force with ScriptLineAt,
// or reads the keyboard and pad when there is no script, and fills Media.keys, which IsKeyDown
// reads. On numbered frames it ends by passing the result to RecordFrameKeys, which needs
// OpenRecord to have run first and CloseRecord to finish the file.
struct KeyMapping {
    int scan_code;
    const char* name;
    SDL_Scancode sdl;
};

// Every key the game asks about. Script names, scan codes and SDL keys all come from here.
const KeyMapping KeyTable[] = {
    {KeyEscape, "Escape", SDL_SCANCODE_ESCAPE},
    {KeyEnter, "Enter", SDL_SCANCODE_RETURN},
    {KeyZ, "Z", SDL_SCANCODE_Z},
    {KeyX, "X", SDL_SCANCODE_X},
    {KeyR, "R", SDL_SCANCODE_R},
    {KeyS, "S", SDL_SCANCODE_S},
    {KeyD, "D", SDL_SCANCODE_D},
    {KeyTab, "Tab", SDL_SCANCODE_TAB},
    {KeyLeft, "Left", SDL_SCANCODE_LEFT},
    {KeyRight, "Right", SDL_SCANCODE_RIGHT},
    {KeyUp, "Up", SDL_SCANCODE_UP},
    {KeyDown, "Down", SDL_SCANCODE_DOWN},
    {KeyF12, "F12", SDL_SCANCODE_F12},
};

std::string KeyNameList() {
    std::string list;
    for (const KeyMapping& k : KeyTable) {
        if (!list.empty()) list += ' ';
        list += k.name;
    }
    return list;
}

// Narrows the half-open range [a, b) from both ends, so a blank string ends with a == b and gives
// "". Dropping '\r' lets scripts with Windows line ends parse, since getline removes only the
// '\n'.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

// Walks the table rather than the argument, so the same set of keys gives the same text whatever
// order it came in: {KeyX, KeyZ} gives "Z+X". Codes outside the table are left out.
std::string KeysText(const std::vector<int>& keys) {
    if (keys.empty()) return "-";
    std::string text;
    for (const KeyMapping& k : KeyTable) {
        if (std::find(keys.begin(), keys.end(), k.scan_code) == keys.end()) continue;
        if (!text.empty()) text += '+';
        text += k.name;
    }
    return text;
}

} // namespace

// The match is exact, including case, and scan_code is left untouched when the name is unknown.
bool KeyNameToScanCode(const std::string& name, int& scan_code) {
    for (const KeyMapping& k : KeyTable) {
        if (name == k.name) {
            scan_code = k.scan_code;
            return true;
        }
    }
    return false;
}

const char* ScanCodeToKeyName(int scan_code) {
    for (const KeyMapping& k : KeyTable)
        if (k.scan_code == scan_code) return k.name;
    return nullptr;
}

int ScanCodeToSdlScancode(int scan_code) {
    for (const KeyMapping& k : KeyTable)
        if (k.scan_code == scan_code) return k.sdl;
    return SDL_SCANCODE_UNKNOWN;
}

bool ParseKeyScript(const std::string& text, const std::string& file_name, std::vector<KeyScriptLine>& out,
                    std::string& error) {
    out.clear();
    error.clear();
    std::istringstream in(text);
    std::string raw;
    int line_number = 0;
    // Returns false so that a caller can write "return fail(...)". It also empties out, so a
    // half-read script is never handed back.
    auto fail = [&](const std::string& message) {
        error = file_name + ":" + std::to_string(line_number) + ": " + message;
        out.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++line_number;
        size_t hash = raw.find('#');
        std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;

        // The line is already trimmed, so the gap is never at position 0. "12  Z+Left" splits at 2
        // into "12" and, after a second trim, "Z+Left".
        size_t gap = line.find_first_of(" \t");
        if (gap == std::string::npos)
            return fail("expected 'FRAME KEYS' (a frame number, then '-' or key names joined by '+'), got \"" + line +
                        "\"");
        std::string frame_text = line.substr(0, gap);
        std::string keys_text = Trim(line.substr(gap));
        if (keys_text.find_first_of(" \t") != std::string::npos)
            return fail("unexpected text after the keys: \"" + keys_text + "\" (join keys with '+', no spaces)");

        // At most 15 digits always fit a long long, so std::stoll below cannot throw. Signs are
        // refused along with other non-digits.
        if (frame_text.empty() || frame_text.size() > 15 ||
            frame_text.find_first_not_of("0123456789") != std::string::npos)
            return fail("frame \"" + frame_text + "\" is not a whole number from 0 up");
        KeyScriptLine entry;
        entry.frame = std::stoll(frame_text);
        // Strictly rising frames are what the binary search in ScriptLineAt relies on.
        if (!out.empty() && entry.frame <= out.back().frame)
            return fail("frame " + frame_text + " does not come after frame " + std::to_string(out.back().frame) +
                        " (frames must increase)");

        // A lone '-' leaves both lists empty, which releases everything from this frame on.
        if (keys_text != "-") {
            size_t start = 0;
            // Cuts at each '+': "Z+Left" gives "Z" with start moving to 2, then "Left" when no
            // further '+' is found. "Z++X" and a trailing "Z+" both produce an empty name and are
            // refused.
            while (true) {
                size_t plus = keys_text.find('+', start);
                std::string name =
                    keys_text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                int code = 0;
                if (name.empty()) return fail("empty key name in \"" + keys_text + "\"");
                std::vector<int>* list = &entry.keys;
                // Pad names are tried before keys, and each kind goes to its own list, so a pad
                // button and a key that share a number do not count as a duplicate.
                if (PadNameToButton(name, code)) {
                    list = &entry.pad_buttons;
                } else if (!KeyNameToScanCode(name, code)) {
                    return fail("unknown key \"" + name + "\" (keys: " + KeyNameList() +
                                ", pad buttons: " + PadNameList() + ", or - for none)");
                }
                if (std::find(list->begin(), list->end(), code) != list->end())
                    return fail("key \"" + name + "\" is listed twice");
                list->push_back(code);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        out.push_back(std::move(entry));
    }
    return true;
}

bool LoadKeyScriptFile(const std::string& path, std::vector<KeyScriptLine>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.clear();
        error = path + ": cannot read the key script (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseKeyScript(text.str(), path, out, error);
}

// Finds the first line after the frame and steps back one. With lines at 0, 10 and 20, frame 15
// finds 20 and returns the line at 10. It returns nullptr before the first line, and the pointer
// holds only while the script is unchanged.
const KeyScriptLine* ScriptLineAt(const std::vector<KeyScriptLine>& script, long long frame) {
    auto after = std::upper_bound(script.begin(), script.end(), frame,
                                  [](long long f, const KeyScriptLine& l) { return f < l.frame; });
    if (after == script.begin()) return nullptr;
    return &*std::prev(after);
}

void LoadScriptFromConfig() {
    Media.script.clear();
    Media.has_script = false;
    if (Media.config.input_script_path.empty()) return;
    std::string error;
    // On failure has_script stays false and the script is empty, so only the message in
    // config_error remains.
    if (!LoadKeyScriptFile(Media.config.input_script_path, Media.script, error)) {
        Media.config_error = error;
        return;
    }
    Media.has_script = true;
}

void SampleKeys() {
    // Later calls in the same frame keep the first sample, so the keys cannot change halfway
    // through a frame.
    if (Media.keys_sampled_this_frame) return;
    Media.keys_sampled_this_frame = true;
    std::memset(Media.keys, 0, sizeof Media.keys);
    std::vector<int> held;
    if (Media.has_script) {
        // Before frame numbering starts there is no line, so a scripted run holds no keys then.
        // The real keyboard is not read at all.
        const KeyScriptLine* line = Media.numbering ? ScriptLineAt(Media.script, Media.presented) : nullptr;
        if (line) held = line->keys;
        AddScriptedPadKeys(line ? line->pad_buttons : std::vector<int>(), held);
    } else if (Media.window) {
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        // Enter with Alt is held back because that pair switches full screen and must not reach
        // the game as Enter.
        for (const KeyMapping& k : KeyTable)
            if (state[k.sdl] && !(k.scan_code == KeyEnter && AltHeld())) held.push_back(k.scan_code);
        AddRealPadKeys(held);
    }
    for (int code : held)
        if (code >= 0 && code < 256) Media.keys[code] = 1;
    const bool screenshot_key = Media.keys[KeyF12] != 0;
    // Asks for a picture only on the change from up to down, so holding F12 over many frames gives
    // one screenshot.
    if (screenshot_key && !Media.screenshot_key_held) Media.player_screenshot_wanted = true;
    Media.screenshot_key_held = screenshot_key;
    // Must follow the filling of Media.keys, which the recorder reads.
    if (Media.numbering) RecordFrameKeys(Media.presented);
}

void OpenRecord() {
    // Must come before the resets below, because CloseRecord looks at record_written to decide how
    // to end the earlier file.
    CloseRecord();
    Media.record_written = false;
    Media.record_last.clear();
    if (Media.config.record_path.empty()) return;
    Media.record = std::fopen(Media.config.record_path.c_str(), "wb");
    if (!Media.record)
        std::fprintf(stderr, "%s: cannot write the key record (%s)\n", Media.config.record_path.c_str(),
                     std::strerror(errno));
}

// Writes a line only when the held set changes. With Z held on frames 3 to 7 the file reads "0 -",
// "3 Z", "8 -".
void RecordFrameKeys(long long frame) {
    if (!Media.record) return;
    std::vector<int> held;
    for (const KeyMapping& k : KeyTable)
        if (Media.keys[k.scan_code]) held.push_back(k.scan_code);
    if (Media.record_written && held == Media.record_last) return;
    // The first line always names frame 0 so a replay starts from the same keys.
    long long line_frame = Media.record_written ? frame : 0;
    std::fprintf(Media.record, "%lld %s\n", line_frame, KeysText(held).c_str());
    // Flushed line by line, so what was recorded is not left in the buffer if the program dies.
    std::fflush(Media.record);
    Media.record_written = true;
    Media.record_last = held;
}

void CloseRecord() {
    if (!Media.record) return;
    // A record closed before any frame was sampled still gets one line, saying that no keys are
    // held.
    if (!Media.record_written) std::fprintf(Media.record, "0 -\n");
    std::fclose(Media.record);
    Media.record = nullptr;
}

int IsKeyDown(int scan_code) {
    if (scan_code < 0 || scan_code >= 256) return 0;
    return Media.keys[scan_code] ? 1 : 0;
}

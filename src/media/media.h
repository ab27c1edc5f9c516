// The media layer: every window, drawing, text, key, sound, timing and file
// operation the game uses. The game never touches SDL itself; this header is
// the whole of what it can ask of the platform. Handles are plain ints.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---- Key scan codes the game asks about (the classic keyboard set numbers) ----
enum KeyCode : int {
    KeyEscape = 1,
    KeyTab = 15,
    KeyR = 19,
    KeyEnter = 28,
    KeyS = 31,
    KeyD = 32,
    KeyZ = 44,
    KeyX = 45,
    KeyUp = 200,
    KeyLeft = 203,
    KeyRight = 205,
    KeyDown = 208,
    KeyF12 = 88, // the media layer's own: a screenshot
};

// ---- Gamepad buttons key scripts can press (SDL's names; A is the bottom face button) ----
enum PadButton : int { PadA, PadB, PadX, PadY, PadStart, PadBack, PadUp, PadDown, PadLeft, PadRight };

// ---- Start-up configuration from the command line (set before InitKit) ----
struct ScreenshotRequest {
    long long frame = 0;
    std::string path;
};

struct MediaConfig {
    bool headless = false;           // dummy video/audio, offscreen surface, virtual clock
    bool no_draw = false;            // with headless: drawing does nothing
    int fullscreen_answer = -1;      // -1 ask the player, 0 windowed, 1 full screen
    long long end_after_frames = -1; // --frames N: end after frame N-1 is presented
    std::string input_script_path;   // --input
    std::string record_path;         // --record
    std::vector<ScreenshotRequest> screenshots;
    std::string base_dir; // folder holding Data/, save.dat and the manual; empty = program's folder
    bool has_seed = false;
    uint64_t seed = 0;
};

// Takes the configuration. With an input script it also reads and checks the
// script file at once: MediaConfigError() is then empty when all is well, or a
// message naming the file and line ("keys.txt:3: unknown key ...") that the
// shell prints before leaving with a non-zero exit code, before any window opens.
void ConfigureMedia(const MediaConfig& config);
const MediaConfig& CurrentMediaConfig();
const std::string& MediaConfigError();

// The folder that holds Data/ and the manual, with a trailing '/': --base-dir,
// else the program's folder when Data/ is beside it (the build folder, a
// portable copy), else the installed data folder found from the program's.
std::string BaseDirectory();
// The folder that holds save.dat, with a trailing '/': the base folder under
// --base-dir, or when it is writable and holds Data/ or a save already; else
// the player's own data folder (under the XDG data home), made when missing.
std::string SaveDirectory();
// A game path such as "Data\\テクスチャ\\少女.png" or "save.dat", made absolute
// against BaseDirectory() with the host's separators.
std::string ResolveGamePath(const std::string& game_path);

// ---- Window and kit ----
void SetScreenMode(int width, int height, int colour_bits, int refresh_rate);
void SetWindowCaption(const char* caption_utf8);
void SetWindowIconResource(int resource_id);
void SetWindowVisible(int visible);
int SetWindowedMode(int windowed); // 0 when the switch was made
void SetLogFileOff();
int InitKit(); // below 0 on failure
void EndKit();
int ProcessMessages(); // non-zero once the window has been closed
int MainWindow();

// Modal boxes owned by the main window, with the window caption.
// In headless mode they print "caption: text" on standard error instead;
// a question then takes No (or the configured full-screen answer).
void ShowErrorBox(const char* text_utf8);
int AskQuestion(const char* text_utf8); // 1 = Yes, 0 = No

// ---- Time and randomness ----
int Milliseconds();             // never negative; virtual in headless mode
void SleepMilliseconds(int ms); // advances the virtual clock in headless mode
// The seed of this run's random numbers: --seed, else an unpredictable one.
uint64_t RunSeed();
// How many times ConfigureMedia has been called (a new configuration reseeds
// the game's random numbers).
long long MediaConfigurations();

// ---- Drawing ----
void SetDrawTargetBackBuffer();
void ClearScreen();
void FlipScreen(); // presents one frame; counts frames, runs scripts
unsigned ColorOf(int r, int g, int b);
void DrawImage(int x, int y, int image, int transparent);
void DrawImageRegion(int x, int y, int src_x, int src_y, int w, int h, int image, int transparent, int mirrored);
void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int filled);
enum class BlendMode : int { Opaque = 0, Alpha = 1 };
void SetBlendMode(BlendMode mode, int opacity); // Alpha: opacity clamped to 0..255

// ---- Fonts and text (texts are UTF-8) ----
int CreateFont(const char* face_utf8, int size, int thickness, int type, int charset, int edge_size, int italic);
int TextWidth(const char* text_utf8, int length_bytes, int font);
void DrawText(int x, int y, const char* text_utf8, unsigned colour, int font, unsigned edge_colour);
void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...);
void DrawFormattedTextWithFont(int x, int y, unsigned colour, int font, const char* format, ...);

// ---- Keyboard ----
int IsKeyDown(int scan_code); // 1 while held; sampled once per frame in ProcessMessages

// ---- Assets ----
int LoadImage(const char* game_path);
// What a sound is decides how it plays: an effect is decoded whole and sounds
// over everything else (as many copies at once as it has buffers); music
// streams, one track at a time, a new track replacing the one playing.
enum class SoundKind : int { Effect, Music };
int LoadSound(const char* game_path, int buffers, SoundKind kind);
void SetAsyncLoading(int on);
int PendingAsyncLoads();
int AsyncLoadState(int handle); // -1 failed, 0 done, 1 still loading

// ---- Sound ----
void PlaySound(int sound, int mode, int from_start); // mode 1 once in background, 3 loop
void StopSound(int sound);
void SetSoundVolume(int volume, int sound); // 0..255

// ---- Files (plain files; there is no archive) ----
void SetArchiveExtension(const char* extension);
void SetArchiveKey(const char* key);
int FileOpen(const char* game_path); // 0 on failure
void FileClose(int handle);
int FileSeek(int handle, long long offset);
long long FileRead(void* buffer, long long size, int handle); // bytes read
long long FileSize(int handle);

// ---- Files at outside paths (the save file, sets the player chose, traces) ----
enum class FileReadStatus : int { Read, Missing, Unreadable };
// Reads at most max_bytes of a file. With for_update the file must also be
// writable, or it counts as Unreadable. Missing only when it does not exist.
FileReadStatus ReadOutsideFile(const std::string& path, size_t max_bytes, bool for_update, std::vector<uint8_t>& out);
// Replaces a file whole: the bytes go to path + ".tmp", are flushed to the
// disk and renamed over path, so a crash or a full disk leaves the old file
// whole. False when any step failed (the temporary file is then removed).
bool ReplaceOutsideFile(const std::string& path, const uint8_t* bytes, size_t size);
// A file written piece by piece, each piece flushed at once. 0 on failure.
int OpenOutputFile(const std::string& path);
void WriteOutputFile(int handle, const std::string& text);
void CloseOutputFile(int handle);

// ---- Other programs ----
// Whether a program of that name can be run from a folder of PATH.
bool ProgramOnPath(const char* name);
// Whether a desktop session (X or Wayland) is there to show windows of other programs.
bool DesktopSessionPresent();
struct ProgramRun {
    bool ran = false;   // false when the program could not be started or did not end normally
    int exit_code = 0;  // when it ran
    std::string output; // what it printed on standard output
};
// Runs a program directly (never through a shell), with the arguments as
// given, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& args);

// ---- Hooks and test support ----
// Frames are numbered from 0 once StartFrameNumbering() has been called
// (after the loading screen); before that they are not counted.
void StartFrameNumbering();
long long PresentedFrameCount(); // number of numbered frames presented so far
using FramePresentedHook = void (*)(long long frame);
void SetFramePresentedHook(FramePresentedHook hook);
// Alt+Enter and F11 switch between a window and full screen in any scene;
// the hook hears each switch made (1 full screen, 0 window).
using FullScreenHook = void (*)(int full_screen);
void SetFullScreenHook(FullScreenHook hook);
// F12 saves the frame being presented as a PNG named by the date and time, in
// the player's pictures folder (XDG_PICTURES_DIR, else ~/Pictures when there
// is one, else the folder of save.dat); the hook hears each picture saved.
using ScreenshotHook = void (*)();
void SetScreenshotHook(ScreenshotHook hook);
std::string PicturesDirectory(); // with a trailing '/'
using ExitHook = void (*)();
void SetExitHook(ExitHook hook); // runs inside EndKit (flush traces etc.)

// Opens a document (the manual) in the desktop's viewer, never through a shell.
void OpenDocument(const char* game_path);

// Key scripts for --input / --record.
struct KeyScriptLine {
    KeyScriptLine(long long at = 0, std::vector<int> held_keys = {}, std::vector<int> held_pad_buttons = {})
        : frame(at), keys(std::move(held_keys)), pad_buttons(std::move(held_pad_buttons)) {}
    long long frame = 0;
    std::vector<int> keys;        // scan codes held from this frame on
    std::vector<int> pad_buttons; // PadButton values held from this frame on
};
// Script text: '#' starts a comment; each line "FRAME KEYS", KEYS '-' or key
// or pad button names joined by '+'; frames increase. On a malformed line returns false with
// error = "FILE:LINE: what is wrong".
bool ParseKeyScript(const std::string& text, const std::string& file_name, std::vector<KeyScriptLine>& out,
                    std::string& error);
// Reads and parses a script file (a file that cannot be read is an error too).
bool LoadKeyScriptFile(const std::string& path, std::vector<KeyScriptLine>& out, std::string& error);
bool KeyNameToScanCode(const std::string& name, int& scan_code);
const char* ScanCodeToKeyName(int scan_code); // nullptr for keys outside the script set
int ScanCodeToSdlScancode(int scan_code);     // the SDL_Scancode value, 0 for keys outside the set

// ---- Test support: what the layer did, for the tests ----
long long TextRenderCount();      // texts rasterised so far (cache misses)
std::string FindGothicFontFile(); // the font file standing in for the game's gothic face, "" if none
bool SoundIsPlaying(int sound);
long long AudioDeviceOpenings();   // times a sound device was opened (again after one was lost)
int SoundVoicesPlaying(int sound); // how many copies of the sound are sounding now
// "file://..." URL of an absolute path, every byte outside [A-Za-z0-9-_.~/:] percent-encoded.
std::string PercentEncodedFileUrl(const std::string& absolute_path);

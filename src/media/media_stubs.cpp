// Placeholder until the SDL media layer is written: every operation does nothing.
#include "media/media.h"
namespace { MediaConfig g_config; }
// The settings are the one thing remembered here. CurrentMediaConfig hands out a reference to this
// same object, so a later call changes what its holders see.
void ConfigureMedia(const MediaConfig& c) { g_config = c; }
const MediaConfig& CurrentMediaConfig() { return g_config; }
std::string BaseDirectory() { return "./"; }
// Paths come back as given, so a relative one is taken from the working directory, in line with
// the "./" above.
std::string ResolveGamePath(const std::string& p) { return p; }
void SetScreenMode(int, int, int, int) {}
void SetWindowCaption(const char*) {}
void SetWindowIconResource(int) {}
void SetWindowVisible(int) {}
int SetWindowedMode(int) { return 0; }
void SetLogFileOff() {}
int InitKit() { return 0; }
void EndKit() {}
int ProcessMessages() { return 0; }
int MainWindow() { return 0; }
void ShowErrorBox(const char*) {}
int AskQuestion(const char*) { return 0; }
// Time stands still at 0, so a loop that waits for this value to grow would not end.
int Milliseconds() { return 0; }
void SleepMilliseconds(int) {}
// With 0 from here, ThrowBlood gives its drops the same velocity, -400 across and -650 down.
int RandomUpTo(int) { return 0; }
void SetDrawTargetBackBuffer() {}
void ClearScreen() {}
void FlipScreen() {}
// Red goes to bits 16 to 23, green to 8 to 15, blue to 0 to 7: (255, 128, 0) gives 0xFF8000.
// Components must be within 0 to 255, as a green of 256 would land in red.
unsigned ColorOf(int r, int g, int b) { return (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b); }
void DrawImage(int, int, int, int) {}
void DrawImageRegion(int, int, int, int, int, int, int, int, int) {}
void DrawRectangle(int, int, int, int, unsigned, int) {}
void SetBlendMode(int, int) {}
int CreateFont(const char*, int, int, int, int, int, int) { return 1; }
int TextWidth(const char*, int, int) { return 0; }
void DrawText(int, int, const char*, unsigned, int, unsigned) {}
void DrawFormattedText(int, int, unsigned, const char*, ...) {}
void DrawFormattedTextWithFont(int, int, unsigned, int, const char*, ...) {}
int IsKeyDown(int) { return 0; }
int LoadImage(const char*) { return 1; }
int LoadSound(const char*, int) { return 1; }
void SetAsyncLoading(int) {}
int PendingAsyncLoads() { return 0; }
int AsyncLoadState(int) { return 0; }
void PlaySound(int, int, int) {}
void StopSound(int) {}
void SetSoundVolume(int, int) {}
void SetArchiveExtension(const char*) {}
void SetArchiveKey(const char*) {}
int FileOpen(const char*) { return 0; }
void FileClose(int) {}
int FileSeek(int, long long) { return 0; }
long long FileRead(void*, long long, int) { return 0; }
long long FileSize(int) { return 0; }
void StartFrameNumbering() {}
long long PresentedFrameCount() { return 0; }
void SetFramePresentedHook(FramePresentedHook) {}
void SetExitHook(ExitHook) {}
void OpenDocument(const char*) {}
// Neither output argument is touched, so callers have only the false to go by.
bool ParseKeyScript(const std::string&, const std::string&, std::vector<KeyScriptLine>&, std::string&) { return false; }
bool KeyNameToScanCode(const std::string&, int&) { return false; }
const char* ScanCodeToKeyName(int) { return nullptr; }

// The game shell: start-up, the main loop and its scenes, fades and pacing,
// the assets and sound cues, and the save file.
#pragma once

// The program's entry (returns the exit code).
int RunGame(int argc, char** argv);

// Fades: 0 darkens the running scene to black, 1 brightens it from black.
void Fade(int direction);
void BeginFrame(); // ClearScreen, then the frame-rate measuring step
void EndFrame();   // FlipScreen, then the pacing sleep

// The stage start of scene 31 (built-in), 51 (custom) or 101 (next stage):
// fade out, load, set the checkpoint, scene 100, fade in, music.
void StartStageScene(int scene);

// One frame of play, in the game's fixed order.
void PlayFrame();

// Assets and the loading screen.
void LoadImages();
void LoadSounds();
void RunLoadingScreen();
void PlaySoundEffect(int cue);
void PlayMusic(int track);

// Save file: 0 read, 1 write; other modes do nothing.
void SaveFileAccess(int mode);

// A fatal error: optionally leave full screen, show the message in an error
// box, end the kit and the process with exit code -1.
[[noreturn]] void FatalError(const char* message_utf8, bool leave_full_screen);

// The window caption, also the caption of every message box.
inline constexpr const char* GameCaption = "ポルンカ!! ver.1.01";

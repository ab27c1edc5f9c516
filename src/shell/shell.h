// The game shell: start-up, the main loop and its scenes, fades, and the
// assets with their loading screen.
#pragma once

// The program's entry (returns the exit code).
int RunGame(int argc, char** argv);

// Fades: Out darkens the running scene to black, In brightens it from black;
// any other value does nothing.
enum class FadeDirection : int { Out = 0, In = 1 };
void Fade(FadeDirection direction);

// The stage start of scene 31 (built-in), 51 (custom) or 101 (next stage):
// fade out, load, set the checkpoint, scene 100, fade in, music.
void StartStageScene(int scene);

// One frame of play, in the game's fixed order.
void PlayFrame();

// The game's fonts, made once at start-up (the stage editor makes them too).
void CreateFontSet();

// Assets and the loading screen.
void LoadImages();
void LoadSounds();
void RunLoadingScreen();

// The window caption, also the caption of every message box.
inline constexpr const char* GameCaption = "ポルンカ!! ver.1.01";

// The core of the game, below every subsystem: the sound cues, the frame's
// begin and end, the save file and the fatal error. The globals listing is
// core/game_state.h.
#pragma once

#include "core/game_state.h"

// Sound cues: an effect or a music track of AssetCatalogue, played when the
// options allow it.
void PlaySoundEffect(SoundCue cue);
void PlayMusic(int track);

// The game's one source of random numbers: uniform 0..n (0 for n <= 0).
int RandomUpTo(int n);

// True when `key` is down now and its latch (KeyLatches) says it was up at its
// last test; the latch then takes the key's current state (whether or not it fired).
bool KeyPressed(int key, int latch);

// The two ends of every drawn frame.
void BeginFrame(); // ClearScreen, then the frame-rate measuring step
void EndFrame();   // FlipScreen, then the pacing sleep

// Save file: read or write; any other value does nothing.
enum class SaveFileMode : int { Read = 0, Write = 1 };
void SaveFileAccess(SaveFileMode mode);

// A fatal error: optionally leave full screen, show the message in an error
// box, end the kit and the process with exit code -1.
[[noreturn]] void FatalError(const char* message_utf8, bool leave_full_screen);

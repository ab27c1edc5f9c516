// Placeholder until the shell is written.
#include <cstdlib>
#include "shell/shell.h"
int RunGame(int, char**) { return 0; }
void Fade(int) {}
void BeginFrame() {}
void EndFrame() {}
void PlayFrame() {}
void LoadImages() {}
void LoadSounds() {}
void RunLoadingScreen() {}
void PlaySoundEffect(int) {}
void PlayMusic(int) {}
void SaveFileAccess(int) {}
// The one stub that does not return: it ends the process with code -1 and shows no message.
void FatalError(const char*, bool) { std::exit(-1); }

/*
 * Shuts the game down on an unrecoverable error, never returning to callers.
 */
#include <cstdlib>

#include "core/core.h"
#include "media/media.h"

void FatalError(const char* message_utf8, bool leave_full_screen) {
    if (leave_full_screen) SetWindowedMode(1);
    ShowErrorBox(message_utf8);
    EndKit();
    std::exit(-1);
}

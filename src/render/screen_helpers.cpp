/*
 * Places text and supplies the screen colours through the media layer. Centring measures the text
 * in the given font first, and the colour helpers work out their value on every call.
 */
#include "render/screen_helpers.h"

#include <cstring>

#include "media/media.h"

void DrawCentredText(int x, int y, const char* text, unsigned colour, int font) {
    const int width = TextWidth(text, static_cast<int>(std::strlen(text)), font);
    DrawText(x - width / 2, y, text, colour, font, 0);
}

void DrawEdgedText(int x, int y, const char* text, unsigned colour, int font) { DrawText(x, y, text, colour, font, 0); }

unsigned WhiteColour() { return ColorOf(255, 255, 255); }
unsigned HighlightColour() { return ColorOf(0, 255, 192); }
unsigned DimColour() { return ColorOf(0, 128, 96); }
unsigned StarColour() { return ColorOf(255, 160, 0); }
unsigned WarningColour() { return ColorOf(255, 64, 32); }

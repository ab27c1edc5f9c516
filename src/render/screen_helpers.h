// Small helpers shared by the play overlays and the front-end screens:
// edge-triggered keys, centred text and the screen colours.
#pragma once

#include <string>

// True when `key` is down now and its latch says it was up at its last test;
// the latch then takes the key's current state (whether or not it fired).
bool KeyPressed(int key, int latch);

// Draws a text centred on x: at x - width / 2, with a black edge.
void DrawCentredText(int x, int y, const char* text, unsigned colour, int font);

// Draws a text at (x, y) with a black edge.
void DrawEdgedText(int x, int y, const char* text, unsigned colour, int font);

// Front-end colours.
unsigned WhiteColour();
unsigned HighlightColour(); // the selected item and the cursor marks
unsigned DimColour();       // "オフ"
unsigned StarColour();
unsigned WarningColour();

// A UTF-16 text of at most `units` code units (ending early at a zero unit)
// as UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, int units);

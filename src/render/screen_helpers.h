// Small helpers shared by the play overlays and the front-end screens:
// centred text and the screen colours.
#pragma once

#include <string>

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

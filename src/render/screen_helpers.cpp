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

static void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf16ToUtf8(const char16_t* text, int units) {
    std::string out;
    for (int i = 0; i < units && text[i] != 0; ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendCodePoint(out, c);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendCodePoint(out, 0xFFFD);
        } else {
            AppendCodePoint(out, u);
        }
    }
    return out;
}

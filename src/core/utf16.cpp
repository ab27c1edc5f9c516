/*
 * Converts whole strings between UTF-16 and UTF-8, and cuts fixed-size UTF-16 fields down to their
 * text. The two directions treat bad input differently: Utf16ToUtf8 replaces a lone surrogate and
 * carries on, while Utf8ToUtf16 stops at the first malformed sequence and returns false.
 */
#include "core/utf16.h"

#include <cstdint>

namespace {

// Expects a code point of at most 0x10FFFF and checks nothing itself; Utf16ToUtf8 has already
// joined or replaced surrogates.
void AppendCodePoint(std::string& out, char32_t c) {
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

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        const char32_t u = text[k];
        if (IsHighSurrogate(u) && k + 1 < text.size() && IsLowSurrogate(text[k + 1])) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (text[k + 1] - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendCodePoint(out, 0xFFFD);
        } else {
            AppendCodePoint(out, u);
        }
    }
    return out;
}

// On false, out keeps the units converted before the bad sequence, so callers must check the
// result before using it.
bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    size_t p = 0;
    while (p < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[p]);
        uint32_t code = 0;
        int extra = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text is refused here, before the read.
            if (p + k >= text.size()) return false;
            const unsigned char d = static_cast<unsigned char>(text[p + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Smallest code that needs each count of extra bytes. C0 80 decodes to 0 with one extra
        // byte, below 0x80, so it is refused as overlong.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        p += extra + 1;
    }
    return true;
}

// The view points into units, so that array must outlive it. A field with no zero yields all count
// units.
std::u16string_view Utf16Field(const char16_t* units, int count) {
    int length = 0;
    while (length < count && units[length] != 0) ++length;
    return std::u16string_view(units, static_cast<size_t>(length));
}

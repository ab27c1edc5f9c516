// Fonts and text: the gothic face through fontconfig, hard-edged or smoothed
// glyphs with an outline, and a bounded cache of rendered texts.
#include "media/media_internal.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// Counts texts, not bytes; each entry holds one texture.
constexpr size_t TextCacheLimit = 512;
constexpr int DefaultFontSize = 16;

// Installed gothic faces that stand in for the game's face, best first.
const char* const GothicFamilies[] = {
    "IPAGothic",       "IPAexGothic",         "Noto Sans CJK JP", "Noto Sans JP",      "Source Han Sans JP",
    "Source Han Sans", "TakaoGothic",         "Takao Gothic",     "VL Gothic",         "VL ゴシック",
    "M+ 1c",           "Droid Sans Japanese", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "Sazanami Gothic",
    "Kochi Gothic",
};

// Lists the installed upright faces of one family and returns the file of the best, or an empty
// string when none fits.
std::string FamilyFile(FcConfig* config, const char* family) {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Listed patterns carry only the properties named here, so weight and index must be asked for
    // or the loop would see just its defaults. The typed null ends the variable argument list.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (set) {
        // Among the faces of the family, the one closest to regular weight.
        int best_distance = 1 << 30;
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* path = nullptr;
            int weight = FC_WEIGHT_REGULAR, index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            if (index != 0) continue; // collections: keep to the first face, which TTF_OpenFont opens
            int distance = std::abs(weight - FC_WEIGHT_REGULAR);
            if (distance < best_distance) {
                best_distance = distance;
                // The path belongs to the font set, so it is copied before the set is destroyed.
                file = reinterpret_cast<const char*>(path);
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// Any installed face that covers Japanese kana and kanji, as a last resort.
std::string AnyJapaneseFile(FcConfig* config) {
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcCharSet* chars = nullptr;
        FcChar8* path = nullptr;
        // FcFontMatch gives the nearest face even when it lacks Japanese, so one katakana (U+30B4)
        // and one kanji (U+8AAD) are looked up before the file is accepted.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x30B4) &&
            FcCharSetHasChar(chars, 0x8AAD) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// Turns a handle into its slot by its distance from FontHandleBase. Null covers handles out of
// range and slots without an open face.
FontSlot* FindFont(int font) {
    int index = font - FontHandleBase;
    if (index < 0 || index >= int(Media.fonts.size())) return nullptr;
    FontSlot& slot = Media.fonts[index];
    return slot.glyphs ? &slot : nullptr;
}

// Decodes one UTF-8 character; malformed bytes read as U+FFFD.
Uint32 NextCodepoint(const unsigned char*& p, const unsigned char* end) {
    // The caller must make sure p is before end. One byte is consumed even when malformed, so
    // loops over a text come to an end.
    unsigned char c = *p++;
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; a stray continuation byte (0x80 to 0xBF) gives
    // -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following bytes. E3
    // 82 B4 goes 0x3, 0xC2, 0x30B4.
    Uint32 code = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is left unread, so the next call starts on it and a valid character
        // after a truncated one survives.
        if (p >= end || (*p & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (*p++ & 0x3F);
    }
    return code;
}

SDL_Surface* RenderLine(TTF_Font* font, const std::string& text, unsigned colour, bool smooth) {
    // Colours are 0xRRGGBB; opacity is left to DrawText, so glyphs are rendered fully opaque.
    SDL_Color c = {Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), 255};
    return smooth ? TTF_RenderUTF8_Blended(font, text.c_str(), c) : TTF_RenderUTF8_Solid(font, text.c_str(), c);
}

// Renders a text with its outline underneath into one picture.
TextCacheEntry RenderText(const FontSlot& font, const TextCacheKey& key) {
    TextCacheEntry entry;
    entry.key = key;
    entry.edge = font.outline ? font.edge : 0;
    SDL_Surface* glyphs = RenderLine(font.glyphs, key.text, key.colour, font.smooth);
    // An entry without a texture is how failure reaches CachedText.
    if (!glyphs) return entry;
    SDL_Surface* outline = font.outline ? RenderLine(font.outline, key.text, key.edge_colour, font.smooth) : nullptr;
    int e = entry.edge;
    // The outline reaches e pixels beyond the glyphs on each side: 100 by 20 with an edge of 2
    // needs 104 by 24. The larger of this and the outline's own size is taken, so neither is
    // clipped.
    int w = glyphs->w + 2 * e, h = glyphs->h + 2 * e;
    if (outline) {
        w = std::max(w, outline->w);
        h = std::max(h, outline->h);
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Hard-edged glyphs come as keyed 8-bit pictures, which blit by their key, not by blending.
    SDL_BlendMode mode = font.smooth ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (canvas) {
        // Zero is transparent in ARGB, so only the glyphs and outline show when the canvas is
        // drawn.
        SDL_FillRect(canvas, nullptr, 0);
        if (outline) {
            SDL_SetSurfaceBlendMode(outline, mode);
            SDL_Rect at = {0, 0, outline->w, outline->h};
            SDL_BlitSurface(outline, nullptr, canvas, &at);
        }
        SDL_SetSurfaceBlendMode(glyphs, mode);
        // Drawn second and moved in by the edge, the glyphs lie centred over their outline.
        SDL_Rect at = {e, e, glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, canvas, &at);
        entry.texture = SDL_CreateTextureFromSurface(Media.renderer, canvas);
        entry.width = w;
        entry.height = h;
        SDL_FreeSurface(canvas);
    }
    if (outline) SDL_FreeSurface(outline);
    SDL_FreeSurface(glyphs);
    ++Media.text_renders;
    return entry;
}

// Returns the picture for a key, rendering it on a miss. The list runs from most to least recently
// used, and the index maps keys to list positions.
const TextCacheEntry* CachedText(const FontSlot& font, const TextCacheKey& key) {
    auto found = Media.text_index.find(key);
    if (found != Media.text_index.end()) {
        // Splicing moves the node without copying it, so the iterator stored in the index stays
        // valid.
        Media.text_lru.splice(Media.text_lru.begin(), Media.text_lru, found->second);
        return &*found->second;
    }
    TextCacheEntry entry = RenderText(font, key);
    // Failures are not cached; the next draw of the same text tries again.
    if (!entry.texture) return nullptr;
    Media.text_lru.push_front(std::move(entry));
    // The key is read from the list because the local entry has been moved from.
    Media.text_index[Media.text_lru.front().key] = Media.text_lru.begin();
    while (Media.text_lru.size() > TextCacheLimit) {
        TextCacheEntry& old = Media.text_lru.back();
        if (old.texture) SDL_DestroyTexture(old.texture);
        // The index entry goes first, as old.key dies with pop_back. The new text is at the front
        // and the limit is above zero, so it is not the one dropped.
        Media.text_index.erase(old.key);
        Media.text_lru.pop_back();
    }
    return &Media.text_lru.front();
}

int DefaultFont() {
    // Made on first use, and again once its handle no longer finds a font. Thickness 6 stays below
    // the bold threshold, and type 0 means hard edges without an outline.
    if (!FindFont(Media.default_font)) Media.default_font = CreateFont("ＭＳ ゴシック", DefaultFontSize, 6, 0, 0, 0, 0);
    return Media.default_font;
}

void DrawFormattedV(int x, int y, unsigned colour, int font, const char* format, va_list args) {
    if (!format) return;
    char small[512];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string text;
    // n leaves out the terminator: 511 bytes still fit in the buffer, 512 do not.
    if (n < int(sizeof small)) {
        text.assign(small, size_t(n));
    } else {
        // One extra byte makes room for the terminator and is cut off again afterwards.
        text.resize(size_t(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(n));
    }
    DrawText(x, y, text.c_str(), colour, font, 0);
}

} // namespace

std::string FindGothicFontFile() {
    if (Media.gothic_looked_up) return Media.gothic_path;
    // Set before the search, so a failed one is remembered too, as an empty path, and fontconfig
    // is not searched again.
    Media.gothic_looked_up = true;
    if (!FcInit()) return Media.gothic_path;
    FcConfig* config = FcConfigGetCurrent();
    for (const char* family : GothicFamilies) {
        Media.gothic_path = FamilyFile(config, family);
        if (!Media.gothic_path.empty()) return Media.gothic_path;
    }
    Media.gothic_path = AnyJapaneseFile(config);
    return Media.gothic_path;
}

// Returns a handle, or -1 when no font file is found, the library does not start or a face does
// not open.
int CreateFont(const char* /*face: the game's one gothic face*/, int size, int thickness, int type, int /*charset*/,
               int edge_size, int italic) {
    std::string file = FindGothicFontFile();
    if (file.empty()) return -1;
    if (!TTF_WasInit() && TTF_Init() != 0) return -1;
    if (size <= 0) size = DefaultFontSize;
    FontSlot slot;
    slot.size = size;
    // Bit 2 of type asks for smoothing and bit 1 for an outline, so 3 gives both.
    slot.smooth = (type & 2) != 0;
    bool edged = (type & 1) != 0;
    // An outline without a usable size is one pixel wide; zero means no outline.
    slot.edge = edged ? (edge_size <= 0 ? 1 : edge_size) : 0;
    int style = TTF_STYLE_NORMAL;
    if (thickness >= 7) style |= TTF_STYLE_BOLD;
    if (italic) style |= TTF_STYLE_ITALIC;
    auto open = [&](int outline) -> TTF_Font* {
        TTF_Font* f = TTF_OpenFont(file.c_str(), size);
        if (!f) return nullptr;
        TTF_SetFontStyle(f, style);
        // Without kerning a line is as wide as its advances added up, which is how TextWidth
        // measures.
        TTF_SetFontKerning(f, 0);
        if (!slot.smooth) TTF_SetFontHinting(f, TTF_HINTING_MONO);
        if (outline > 0) TTF_SetFontOutline(f, outline);
        return f;
    };
    slot.glyphs = open(0);
    if (!slot.glyphs) return -1;
    if (slot.edge > 0) {
        // The outline width is a setting of the opened face, so outlined fonts keep a second face.
        slot.outline = open(slot.edge);
        if (!slot.outline) {
            // The slot is not stored yet, so ReleaseFonts would not find this face.
            TTF_CloseFont(slot.glyphs);
            return -1;
        }
    }
    Media.fonts.push_back(slot);
    // The handle is the slot's position, so removing a single slot would shift the handles after
    // it.
    return FontHandleBase + int(Media.fonts.size()) - 1;
}

void ReleaseFonts() {
    // Cached texts go along with the fonts, because their keys hold font handles and new fonts get
    // the same numbers again. Call this before the renderer is destroyed, since that frees its
    // textures.
    for (TextCacheEntry& entry : Media.text_lru)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    Media.text_lru.clear();
    Media.text_index.clear();
    for (FontSlot& f : Media.fonts) {
        if (f.glyphs) TTF_CloseFont(f.glyphs);
        if (f.outline) TTF_CloseFont(f.outline);
    }
    Media.fonts.clear();
    Media.default_font = -1;
    Media.box_font = -1;
    Media.box_small_font = -1;
}

int TextWidth(const char* text_utf8, int length_bytes, int font) {
    FontSlot* slot = FindFont(font);
    if (!slot || !text_utf8 || length_bytes <= 0) return 0;
    // Stops at the terminator or after length_bytes, whichever comes first. A limit inside a
    // character makes its remains count as U+FFFD.
    size_t length = strnlen(text_utf8, size_t(length_bytes));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text_utf8);
    const unsigned char* end = p + length;
    int width = 0;
    while (p < end) {
        Uint32 code = NextCodepoint(p, end);
        int advance = 0;
        // The outline is not part of the width, and a glyph without metrics adds nothing.
        if (TTF_GlyphMetrics32(slot->glyphs, code, nullptr, nullptr, nullptr, nullptr, &advance) == 0) width += advance;
    }
    return width;
}

void DrawText(int x, int y, const char* text_utf8, unsigned colour, int font, unsigned edge_colour) {
    if (!CanDraw() || !text_utf8 || !*text_utf8) return;
    FontSlot* slot = FindFont(font);
    if (!slot) return;
    // The key holds only what changes the picture: bits above the 24 of colour are dropped, and
    // the edge colour is zeroed for fonts without an outline, so equal pictures share an entry.
    TextCacheKey key{font, colour & 0xFFFFFFu, slot->outline ? (edge_colour & 0xFFFFFFu) : 0u, text_utf8};
    const TextCacheEntry* entry = CachedText(*slot, key);
    if (!entry) return;
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    // The texture is shared between draws, so its opacity is set anew each time, back to 255
    // outside alpha mode.
    SDL_SetTextureAlphaMod(entry->texture, Uint8(Media.blend_mode == BlendMode::Alpha ? Media.blend_opacity : 255));
    // Shifted by the edge so that the glyphs, not the outline, start at x, y: x 100 with edge 2
    // draws from 98.
    SDL_Rect dst = {x - entry->edge, y - entry->edge, entry->width, entry->height};
    SDL_RenderCopy(Media.renderer, entry->texture, nullptr, &dst);
}

void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...) {
    if (!CanDraw()) return;
    va_list args;
    va_start(args, format);
    DrawFormattedV(x, y, colour, DefaultFont(), format, args);
    va_end(args);
}

void DrawFormattedTextWithFont(int x, int y, unsigned colour, int font, const char* format, ...) {
    if (!CanDraw()) return;
    va_list args;
    va_start(args, format);
    DrawFormattedV(x, y, colour, font, format, args);
    va_end(args);
}

// Cache hits do not count, so a steady number means texts are being reused.
long long TextRenderCount() { return Media.text_renders; }

/*
 * Draws shapes, copies, dithers and lettering on in-memory RGBA grids and writes them out as PNG.
 * Pixel access goes through the bounds-checked Get, Set and Blend, so drawing past an edge is
 * clipped and reading past one gives transparency. Some operations replace pixels with Set while
 * others lay colour over them with Blend, which decides what a translucent colour does. Text needs
 * InitLettering first, which stores the font path in the shared Lettering state; fonts are then
 * opened on demand and stay cached until EndLettering closes them.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

struct LetteringState {
    std::string font_path;
    // The map owns the fonts. Bold is set on the font once when it is opened, so plain and bold of
    // one size need separate entries.
    std::map<std::pair<int, bool>, TTF_Font*> fonts; // (size, bold) -> font
};
LetteringState Lettering;

// Each threshold from 0 to 15 occurs once, so raising the mix level switches on one more pixel of
// the 4x4 tile at a time.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Opens a font on its first request and returns the cached one afterwards. The caller must not
// close it. A failure returns null and is not cached, so the next request tries again.
TTF_Font* FontOf(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    auto found = Lettering.fonts.find(key);
    if (found != Lettering.fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(Lettering.font_path.c_str(), size);
    if (!font) {
        std::fprintf(stderr, "databuild: cannot open font %s: %s\n", Lettering.font_path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    Lettering.fonts[key] = font;
    return font;
}

// White glyphs as an alpha mask (outline > 0 draws the expanded outline).
Canvas GlyphMask(const std::string& text, int size, int outline, bool bold) {
    TTF_Font* font = FontOf(size, bold);
    if (!font) return Canvas(1, 1);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline is a setting of the cached font, which later calls share, so it is put back
    // after rendering.
    TTF_SetFontOutline(font, 0);
    // A failed render gives the same single transparent pixel as a missing font, so callers always
    // have a canvas to read.
    if (!s) return Canvas(1, 1);
    // RGBA32 fixes the byte order as r, g, b, a on any machine, which is why alpha can be read as
    // byte 3 of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Canvas out(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows may be padded, so each one is found through pitch and not through w * 4.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) out.Set(x, y, Rgba{255, 255, 255, row[x * 4 + 3]});
    }
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace

// The clamp keeps every channel between its two ends, so the result fits a byte. From 200 to 100
// at t = 0.25 gives 200 - 25 = 175.
Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// "#ff8000" is read as 0xff8000 and the casts keep the low byte of each shift: 255, 128, 0. Text
// without hex digits leaves v at 0 and gives opaque black.
Rgba HexColour(const std::string& hex) {
    unsigned v = 0;
    std::sscanf(hex.c_str() + (hex[0] == '#' ? 1 : 0), "%6x", &v);
    return Rgba{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

// Source-over for colours that are not premultiplied by alpha. Red with alpha 128 over opaque blue
// gives (128, 0, 127, 255).
void Canvas::Blend(int x, int y, Rgba c) {
    if (!Inside(x, y) || c.a == 0) return;
    Rgba& d = px[static_cast<size_t>(y) * w + x];
    // An opaque source hides the pixel and an empty pixel has no colour to contribute, so in both
    // cases the source is taken exactly, without rounding.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    const float sa = c.a / 255.0f, da = d.a / 255.0f;
    // c.a is above 0 here, so oa is too and ch can divide by it.
    const float oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t dd) {
        return static_cast<uint8_t>(std::lround((s * sa + dd * da * (1 - sa)) / oa));
    };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
}

void FillRect(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.Set(i, j, colour);
}

void BlendRect(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.Blend(i, j, colour);
}

// Walks the bounding box and tests pixel centres. With centre (2, 2) and radii 2, pixel (0, 0)
// scores 0.5625 + 0.5625 and is left out, while (1, 0) scores 0.0625 + 0.5625 and is filled.
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba colour) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) c.Blend(x, y, colour);
        }
}

void FillCircle(Canvas& c, float cx, float cy, float r, Rgba colour) { FillEllipse(c, cx, cy, r, r, colour); }

// Scanline fill by the even-odd rule, so areas covered twice by a self-crossing outline stay
// empty. The last point joins the first by itself, and fewer than three points draw nothing.
void FillPolygon(Canvas& c, const std::vector<float>& xy, Rgba colour) {
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    float miny = xy[1], maxy = xy[1];
    for (size_t k = 0; k < n; ++k) {
        miny = std::min(miny, xy[2 * k + 1]);
        maxy = std::max(maxy, xy[2 * k + 1]);
    }
    for (int y = static_cast<int>(std::floor(miny)); y <= static_cast<int>(std::ceil(maxy)); ++y) {
        const float py = y + 0.5f;
        std::vector<float> xs;
        for (size_t k = 0; k < n; ++k) {
            const float x0 = xy[2 * k], y0 = xy[2 * k + 1];
            const float x1 = xy[2 * ((k + 1) % n)], y1 = xy[2 * ((k + 1) % n) + 1];
            // The half-open test counts a vertex lying on the scanline for only one end of an
            // edge. It also skips horizontal edges, so y1 - y0 is never 0 and the crossings come
            // in pairs.
            if ((y0 <= py && y1 > py) || (y1 <= py && y0 > py)) xs.push_back(x0 + (py - y0) / (y1 - y0) * (x1 - x0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(std::floor(xs[k])); x <= static_cast<int>(std::ceil(xs[k + 1])); ++x)
                if (x + 0.5f >= xs[k] && x + 0.5f <= xs[k + 1]) c.Blend(x, y, colour);
    }
}

void FillRoundRect(Canvas& c, int x, int y, int w, int h, int radius, Rgba colour) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // ex and ey count 1 to radius outwards inside a corner zone and are 0 or less
            // elsewhere. Taking off 0.5 gives the distance from the corner circle's centre to the
            // pixel's centre. With radius 4 the corner pixel has 3.5 twice, 24.5 > 16, and is
            // skipped.
            const int ex = i < radius ? radius - i : (i >= w - radius ? i - (w - radius - 1) : 0);
            const int ey = j < radius ? radius - j : (j >= h - radius ? j - (h - radius - 1) : 0);
            const float fx = ex - 0.5f, fy = ey - 0.5f;
            if (ex > 0 && ey > 0 && fx * fx + fy * fy > radius * radius) continue;
            c.Blend(x + i, y + j, colour);
        }
}

// Bresenham's line with both ends drawn; equal ends draw one pixel. dy is kept negative so that
// err can hold the balance of both axes.
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        c.Blend(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // e2 is taken before either step, so both tests see the same error and may both pass,
        // which makes a diagonal step. From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1), (2,
        // 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void OutlineOpaque(Canvas& c, Rgba colour, int x, int y, int w, int h) {
    // Marks are collected first and painted afterwards; painting during the scan would make new
    // outline pixels count as solid and the outline would spread.
    std::vector<std::pair<int, int>> marks;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (c.Get(i, j).a != 0) continue;
            // Neighbours outside the rectangle do not count, so a sprite in the next cell of a
            // sheet causes no outline here.
            auto solid = [&](int a, int b) { return a >= x && b >= y && a < x + w && b < y + h && c.Get(a, b).a != 0; };
            if (solid(i - 1, j) || solid(i + 1, j) || solid(i, j - 1) || solid(i, j + 1)) marks.emplace_back(i, j);
        }
    for (auto [i, j] : marks) c.Set(i, j, colour);
}

// The half offset makes t = 0 pick no pixel and t = 1 pick all of them (16 > 15.5); t = 0.5 picks
// the 8 thresholds from 0 to 7. Masking with 3 also works for negative coordinates.
bool DitherPick(int x, int y, float t) { return t * 16.0f > kBayer[y & 3][x & 3] + 0.5f; }

void DitherGradient(Canvas& c, int x, int y, int w, int h, Rgba top, Rgba bottom, int steps) {
    if (steps < 1) steps = 1;
    for (int j = 0; j < h; ++j) {
        const float t = h > 1 ? static_cast<float>(j) / (h - 1) * steps : 0.0f;
        // On the last row t equals steps; the limit keeps level at steps - 1, so frac is 1 and the
        // whole row takes the bottom colour.
        const int level = std::min(static_cast<int>(t), steps - 1);
        const float frac = t - level;
        const Rgba a = Mix(top, bottom, static_cast<float>(level) / steps);
        const Rgba b = Mix(top, bottom, static_cast<float>(level + 1) / steps);
        // The pattern follows canvas coordinates, not the band's own, so bands drawn side by side
        // line up.
        for (int i = 0; i < w; ++i) c.Set(x + i, y + j, DitherPick(x + i, y + j, frac) ? b : a);
    }
}

void BlitRegion(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, bool mirror) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Mirroring stays inside the region: with sx = 32 and w = 16, the first column drawn
            // reads source column 47.
            const int from_x = mirror ? sx + w - 1 - i : sx + i;
            dst.Blend(dx + i, dy + j, src.Get(from_x, sy + j));
        }
}

void Blit(Canvas& dst, const Canvas& src, int dx, int dy, bool mirror) {
    BlitRegion(dst, src, 0, 0, src.w, src.h, dx, dy, mirror);
}

// The result is always w by h; parts outside the source come out transparent.
Canvas Crop(const Canvas& src, int x, int y, int w, int h) {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, src.Get(x + i, y + j));
    return out;
}

Canvas ScaleNearest(const Canvas& src, int factor) {
    Canvas out(src.w * factor, src.h * factor);
    for (int j = 0; j < out.h; ++j)
        for (int i = 0; i < out.w; ++i) out.Set(i, j, src.Get(i / factor, j / factor));
    return out;
}

// Widening 16 to 48, columns 0, 1 and 2 give 16/96, 48/96 and 80/96, all 0 in integer division,
// and column 3 gives 112/96 = 1.
Canvas ScaleNearestTo(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    // Each output pixel takes the source pixel under its centre.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, src.Get((2 * i + 1) * src.w / (2 * w), (2 * j + 1) * src.h / (2 * h)));
    return out;
}

Canvas Rotate90(const Canvas& src, int quarter_turns_clockwise) {
    Canvas cur = src;
    // The double remainder brings negative turns into 0 to 3, so -1 becomes three clockwise turns.
    // Each turn swaps width and height and moves the top row to the right-hand column.
    for (int t = 0; t < ((quarter_turns_clockwise % 4) + 4) % 4; ++t) {
        Canvas next(cur.h, cur.w);
        for (int j = 0; j < cur.h; ++j)
            for (int i = 0; i < cur.w; ++i) next.Set(cur.h - 1 - j, i, cur.Get(i, j));
        cur = next;
    }
    return cur;
}

Canvas MirrorX(const Canvas& src) {
    Canvas out(src.w, src.h);
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) out.Set(src.w - 1 - i, j, src.Get(i, j));
    return out;
}

bool InitLettering() {
    if (TTF_Init() != 0) return false;
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    // The file string belongs to match, so it is copied into font_path before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        Lettering.font_path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (Lettering.font_path.empty()) {
        std::fprintf(stderr, "databuild: no IPAGothic font found through fontconfig\n");
        return false;
    }
    return true;
}

void EndLettering() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : Lettering.fonts) TTF_CloseFont(font);
    Lettering.fonts.clear();
    TTF_Quit();
}

Canvas RenderTextGradient(const std::string& utf8, int size, Rgba top, Rgba bottom, Rgba edge_colour, int edge,
                          bool bold) {
    Canvas fill = GlyphMask(utf8, size, 0, bold);
    // The canvas leaves room for the edge on every side; the rim goes in at the origin and the
    // fill is laid over it, shifted by edge.
    Canvas out(fill.w + 2 * edge, fill.h + 2 * edge);
    if (edge > 0) {
        Canvas rim = GlyphMask(utf8, size, edge, bold);
        for (int j = 0; j < rim.h; ++j)
            for (int i = 0; i < rim.w; ++i) {
                const int a = rim.Get(i, j).a;
                // Glyph coverage is scaled by the colour's own alpha: 128 * 128 / 255 gives 64.
                if (a) out.Blend(i, j, WithAlpha(edge_colour, a * edge_colour.a / 255));
            }
    }
    for (int j = 0; j < fill.h; ++j) {
        const Rgba colour = Mix(top, bottom, fill.h > 1 ? static_cast<float>(j) / (fill.h - 1) : 0.0f);
        for (int i = 0; i < fill.w; ++i) {
            const int a = fill.Get(i, j).a;
            if (a) out.Blend(i + edge, j + edge, WithAlpha(colour, a * colour.a / 255));
        }
    }
    return out;
}

Canvas RenderText(const std::string& utf8, int size, Rgba fill, Rgba edge_colour, int edge, bool bold) {
    return RenderTextGradient(utf8, size, fill, fill, edge_colour, edge, bold);
}

bool SavePng(const Canvas& c, const std::string& path) {
    std::vector<uint8_t> bytes(static_cast<size_t>(c.w) * c.h * 4);
    for (size_t k = 0; k < c.px.size(); ++k) {
        // Fully transparent pixels are stored as (0, 0, 0, 0) so the files
        // do not depend on colours nobody sees.
        const Rgba p = c.px[k].a ? c.px[k] : Rgba{};
        bytes[4 * k] = p.r;
        bytes[4 * k + 1] = p.g;
        bytes[4 * k + 2] = p.b;
        bytes[4 * k + 3] = p.a;
    }
    // The surface uses the memory of bytes without copying it, so the vector must live until the
    // surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), c.w, c.h, 32, c.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "databuild: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return ok;
}

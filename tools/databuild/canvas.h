// Pictures in memory for the data build: plain RGBA pixel grids with the few
// drawing operations the game's art needs (no anti-aliasing on sprites),
// lettering through SDL2_ttf, and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline Rgba WithAlpha(Rgba c, int a) {
    c.a = static_cast<uint8_t>(a);
    return c;
}
Rgba Mix(Rgba a, Rgba b, float t);      // a..b, t in 0..1, alpha mixed too
Rgba HexColour(const std::string& hex); // "#rrggbb"

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    Canvas() = default;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba Get(int x, int y) const { return Inside(x, y) ? px[static_cast<size_t>(y) * w + x] : Rgba{}; }
    void Set(int x, int y, Rgba c) {
        if (Inside(x, y)) px[static_cast<size_t>(y) * w + x] = c;
    }
    void Blend(int x, int y, Rgba c); // c over the pixel
};

// Shapes. Filled shapes take whole pixels: a pixel belongs to the shape when
// its centre does.
void FillRect(Canvas& c, int x, int y, int w, int h, Rgba colour);  // replaces
void BlendRect(Canvas& c, int x, int y, int w, int h, Rgba colour); // over
void FillCircle(Canvas& c, float cx, float cy, float r, Rgba colour);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba colour);
void FillPolygon(Canvas& c, const std::vector<float>& xy, Rgba colour); // x0,y0,x1,y1,...
void FillRoundRect(Canvas& c, int x, int y, int w, int h, int radius, Rgba colour);
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour);

// A 1-pixel outline in `colour` on every transparent pixel that touches an
// opaque one (4-neighbourhood), inside the rectangle.
void OutlineOpaque(Canvas& c, Rgba colour, int x, int y, int w, int h);

// Vertical gradient from top to bottom colour over a band, with a 4x4
// ordered dither between `steps` levels so it reads as pixel art.
void DitherGradient(Canvas& c, int x, int y, int w, int h, Rgba top, Rgba bottom, int steps);
// One step of ordered dithering: true when a pixel at (x, y) should take the
// second colour at mix level t (0..1).
bool DitherPick(int x, int y, float t);

void Blit(Canvas& dst, const Canvas& src, int dx, int dy, bool mirror = false); // alpha over
void BlitRegion(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, bool mirror = false);
Canvas Crop(const Canvas& src, int x, int y, int w, int h);
Canvas ScaleNearest(const Canvas& src, int factor);
Canvas ScaleNearestTo(const Canvas& src, int w, int h); // any size; crisp when the sizes share the pixel grid
Canvas Rotate90(const Canvas& src, int quarter_turns_clockwise);
Canvas MirrorX(const Canvas& src);

// Lettering. Fonts are found once through fontconfig (IPAGothic).
bool InitLettering();
void EndLettering();
// Renders text at `size` pixels with a fill colour and an outline of
// `edge` pixels (0 for none); the canvas is just big enough.
Canvas RenderText(const std::string& utf8, int size, Rgba fill, Rgba edge_colour, int edge, bool bold = false);
// The same with a vertical fill gradient from top to bottom.
Canvas RenderTextGradient(const std::string& utf8, int size, Rgba top, Rgba bottom, Rgba edge_colour, int edge,
                          bool bold = false);

bool SavePng(const Canvas& c, const std::string& path);

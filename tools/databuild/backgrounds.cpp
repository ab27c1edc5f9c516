// Full-screen pictures: the five stage backgrounds, the title, the stage
// select background and the translucent overlays of play.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"

namespace {

// Ridge makes one height per column of this width, and the scenes place their shapes with literal
// numbers meant for 640 x 480, so changing the size does not rescale them.
constexpr int kW = 640, kH = 480;
constexpr float kPi = 3.14159265f;

// A small fixed random stream so every build draws the same picture.
struct Stream {
    // The xorshift steps in Next turn zero into zero forever, so the state must not start there;
    // the + 1 makes seed 0 start at 1. Each draw advances the state, so adding or removing one in
    // a scene changes everything drawn from that stream afterwards.
    uint32_t state;
    explicit Stream(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uses 24 bits, which a float holds exactly, so the result is at least 0 and never rounds up
    // to 1.
    float Unit() { return (Next() & 0xffffff) / 16777216.0f; }
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// Opaque colour; each part must lie in 0..255, as the casts keep only the low 8 bits.
Rgba C(int r, int g, int b) {
    return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// A ridge line: the sum of a few sines, y for each x.
std::vector<float> Ridge(float base, float amp, uint32_t seed, float roughness) {
    Stream rnd(seed);
    float ph[4], fr[4], am[4];
    for (int k = 0; k < 4; ++k) {
        ph[k] = rnd.Unit() * 2 * kPi;
        // Later waves are shorter. At roughness 1 the first has a period of about 785 to 1570
        // pixels and the last about 143 to 286; a higher roughness shortens them all.
        fr[k] = (0.004f + 0.006f * k) * (1.0f + rnd.Unit()) * roughness;
        // The amplitudes shrink as 1, 1/2.3, 1/3.6 and 1/4.9 of amp, so a ridge strays at most
        // about 1.92 times amp from its base: with amp 34, about 65 pixels.
        am[k] = amp / (1.0f + k * 1.3f);
    }
    std::vector<float> ys(kW);
    for (int x = 0; x < kW; ++x) {
        float y = base;
        // Subtracted because y grows downwards: a positive sine raises the hill.
        for (int k = 0; k < 4; ++k) y -= am[k] * std::sin(x * fr[k] + ph[k]);
        ys[x] = y;
    }
    return ys;
}

// Fills below a ridge with a gradient, with a lighter rim on its top edge.
void FillBelow(Canvas& c, const std::vector<float>& ridge, Rgba top, Rgba bottom, Rgba rim, int rim_px) {
    for (int x = 0; x < kW; ++x) {
        // A ridge above the picture starts at row 0, and the gradient is then stretched from there
        // to the bottom.
        const int y0 = std::max(0, static_cast<int>(ridge[x]));
        for (int y = y0; y < kH; ++y) {
            const float t = static_cast<float>(y - y0) / std::max(1, kH - y0);
            // The gradient has six steps, and a and b are the two neighbouring ones. At t = 0.3, t
            // * 6 is 1.8, so they are the mixes at 1/6 and 2/6, and DitherPick chooses between
            // them by position and the fraction 0.8.
            const Rgba a = Mix(top, bottom, std::floor(t * 6) / 6);
            const Rgba b = Mix(top, bottom, std::floor(t * 6 + 1) / 6);
            Rgba col = DitherPick(x, y, t * 6 - std::floor(t * 6)) ? b : a;
            if (y - y0 < rim_px) col = rim;
            c.Set(x, y, col);
        }
    }
}

void Cloud(Canvas& c, float x, float y, float size, Rgba body, Rgba shade) {
    // Each puff is an x offset, a y offset and a radius, all in multiples of size. The shades of
    // all puffs go first, 2 pixels lower; drawn puff by puff, a later shade would cover an earlier
    // body.
    const float parts[][3] = {
        {0, 0, 1.0f}, {-1.1f, 0.35f, 0.7f}, {1.1f, 0.3f, 0.75f}, {0.5f, -0.45f, 0.7f}, {-0.5f, -0.3f, 0.6f}};
    for (const auto& p : parts)
        FillEllipse(c, x + p[0] * size, y + p[1] * size + 2, p[2] * size, p[2] * size * 0.8f, shade);
    for (const auto& p : parts) FillEllipse(c, x + p[0] * size, y + p[1] * size, p[2] * size, p[2] * size * 0.8f, body);
}

// Paints only the rows above bottom_y. A scene that stops short of kH has to fill the rest itself,
// as the dusk and snow scenes do with the same bottom colour so that no seam shows.
void Sky(Canvas& c, Rgba top, Rgba bottom, int bottom_y) { DitherGradient(c, 0, 0, kW, bottom_y, top, bottom, 10); }

// Painted from far to near: each hill has a lower base line than the one before and covers
// whatever lies beneath its ridge.
Canvas Meadow() {
    Canvas c(kW, kH);
    Sky(c, C(140, 196, 240), C(214, 236, 248), kH);
    FillCircle(c, 540, 70, 34, C(255, 246, 200));
    FillCircle(c, 540, 70, 28, C(255, 236, 160));
    Stream rnd(11);
    for (int k = 0; k < 6; ++k)
        Cloud(c, 40 + k * 110 + rnd.Below(40), 60 + rnd.Below(110), 20 + rnd.Below(14), C(250, 252, 255),
              C(214, 226, 240));
    FillBelow(c, Ridge(300, 34, 1, 1.0f), C(170, 214, 190), C(160, 206, 176), C(190, 226, 204), 2);
    FillBelow(c, Ridge(360, 26, 2, 1.3f), C(150, 204, 140), C(132, 188, 120), C(176, 222, 150), 3);
    FillBelow(c, Ridge(430, 12, 3, 1.8f), C(130, 190, 112), C(118, 174, 100), C(160, 212, 126), 2);
    for (int k = 0; k < 140; ++k) {
        const int x = rnd.Below(kW), y = 380 + rnd.Below(100);
        const Rgba petal = k % 3 == 0 ? C(250, 230, 160) : (k % 3 == 1 ? C(250, 200, 220) : C(245, 245, 250));
        if (c.Get(x, y).g > 150) {
            c.Set(x, y, petal);
            c.Set(x + 1, y, petal);
        }
    }
    return c;
}

void PineTree(Canvas& c, float x, float base, float h, Rgba colour) {
    for (int k = 0; k < 3; ++k) {
        // Three overlapping triangles, each lower and wider. With base 350 and h 100 their tips
        // are at 250, 275 and 300, their half widths 22, 32 and 42, and the last one ends at 342.
        const float top = base - h + k * h * 0.25f;
        const float w = h * (0.22f + 0.1f * k);
        FillPolygon(c, {x, top, x + w, top + h * 0.42f, x - w, top + h * 0.42f}, colour);
    }
    // The trunk starts inside the lowest triangle and runs up to 8 pixels below base, so the tree
    // sinks into the ground: for the same tree, from 340 to 358.
    FillRect(c, static_cast<int>(x) - 2, static_cast<int>(base - h * 0.1f), 5, static_cast<int>(h * 0.1f) + 8, colour);
}

// Each row of trees is drawn after the hill it stands on and before the next nearer hill, and the
// colours darken towards the viewer to give depth.
Canvas DuskForest() {
    Canvas c(kW, kH);
    Sky(c, C(124, 100, 160), C(246, 178, 138), 330);
    FillRect(c, 0, 330, kW, kH - 330, C(246, 178, 138));
    FillCircle(c, 160, 270, 40, C(252, 214, 160));
    Stream rnd(22);
    for (int k = 0; k < 5; ++k) {
        const float x = 30 + k * 140 + rnd.Below(50), y = 60 + rnd.Below(90);
        FillEllipse(c, x, y, 50 + rnd.Below(30), 6, C(196, 146, 168));
    }
    FillBelow(c, Ridge(330, 20, 5, 1.0f), C(160, 116, 150), C(150, 110, 140), C(172, 126, 158), 1);
    for (int k = 0; k < 26; ++k) PineTree(c, k * 26.0f + rnd.Below(12), 350, 70 + rnd.Below(40), C(140, 100, 134));
    FillBelow(c, Ridge(380, 10, 6, 1.5f), C(120, 90, 122), C(112, 84, 114), C(130, 98, 130), 1);
    // The hill before this row can dip to about y 399 at most (380 plus 1.92 times 10), so a base
    // of 410 always stands on it.
    for (int k = 0; k < 14; ++k) PineTree(c, k * 48.0f + rnd.Below(20), 410, 110 + rnd.Below(50), C(104, 80, 110));
    FillBelow(c, Ridge(440, 6, 7, 2.0f), C(96, 74, 100), C(90, 70, 94), C(110, 84, 112), 1);
    // Fireflies.
    for (int k = 0; k < 40; ++k) {
        const int x = rnd.Below(kW), y = 250 + rnd.Below(220);
        c.Set(x, y, C(255, 236, 150));
    }
    return c;
}

Canvas Cave() {
    Canvas c(kW, kH);
    DitherGradient(c, 0, 0, kW, kH, C(64, 52, 62), C(104, 84, 76), 12);
    // Old stone masonry in the back wall.
    const Rgba joint = C(74, 60, 66);
    // Courses are 24 pixels high and blocks 48 wide. Odd courses start half a block in, at x 24,
    // so the upright joints are staggered as in real masonry. Mixing with the existing pixel lets
    // the back wall's gradient show through the joints.
    for (int row = 0; row * 24 < kH; ++row) {
        const int y = row * 24;
        for (int x = 0; x < kW; ++x) c.Set(x, y, Mix(c.Get(x, y), joint, 0.6f));
        for (int x = (row % 2) * 24; x < kW; x += 48)
            for (int j = y; j < y + 24 && j < kH; ++j) c.Set(x, j, Mix(c.Get(x, j), joint, 0.6f));
    }
    // Pillars of the ruin.
    for (int px : {90, 300, 520}) {
        // The shaft is 44 wide, with a light strip on its left edge and a dark one at px + 38,
        // which ends flush with the right edge. Capital and foot overhang it by 8 on each side and
        // are drawn later to cover it.
        FillRect(c, px, 40, 44, kH - 40, C(112, 94, 92));
        FillRect(c, px, 40, 6, kH - 40, C(126, 108, 104));
        FillRect(c, px + 38, 40, 6, kH - 40, C(96, 80, 80));
        FillRect(c, px - 8, 40, 60, 14, C(122, 104, 100));
        FillRect(c, px - 8, 440, 60, 40, C(100, 84, 84));
        for (int j = 70; j < kH; j += 36) FillRect(c, px, j, 44, 1, C(96, 80, 80));
    }
    // Stalactites and a rocky ceiling.
    Stream rnd(33);
    FillRect(c, 0, 0, kW, 18, C(58, 46, 56));
    for (int k = 0; k < 30; ++k) {
        const float x = rnd.Below(kW), w = 6 + rnd.Below(10), h = 20 + rnd.Below(50);
        // Polygon points are x, y pairs. The root at y 16 lies inside the 18-pixel ceiling strip,
        // so no gap shows; the tips reach y 36 to 85.
        FillPolygon(c, {x - w, 16.0f, x + w, 16.0f, x, 16 + h}, C(70, 56, 64));
    }
    // Glowing crystals.
    for (int k = 0; k < 9; ++k) {
        const float x = 30 + rnd.Below(580), y = 120 + rnd.Below(320);
        FillPolygon(c, {x, y - 9, x + 4, y, x, y + 5, x - 4, y}, C(112, 150, 152));
        c.Set(static_cast<int>(x) - 1, static_cast<int>(y) - 4, C(150, 184, 180));
    }
    FillBelow(c, Ridge(452, 6, 8, 2.0f), C(88, 72, 70), C(80, 66, 64), C(110, 92, 86), 1);
    return c;
}

Canvas SnowField() {
    Canvas c(kW, kH);
    Sky(c, C(168, 196, 232), C(226, 236, 250), 340);
    FillRect(c, 0, 340, kW, kH - 340, C(226, 236, 250));
    // Far mountains with snow caps.
    const float peaks[][3] = {{-40, 190, 200}, {150, 150, 190}, {330, 210, 170}, {480, 140, 210}, {680, 200, 190}};
    for (const auto& pk : peaks) {
        const float x = pk[0], top = pk[1], half = pk[2];
        FillPolygon(c, {x - half, 380.0f, x, top, x + half, 380.0f}, C(186, 202, 230));
        // The shaded face covers part of the right slope, from the peak down to a point a fifth of
        // the way out.
        FillPolygon(c, {x, top, x + half, 380.0f, x + half * 0.2f, 380.0f}, C(172, 190, 222));
        // Similar triangles put the cap's lower corners on the slopes. For the peak at y 150 with
        // half width 190, w is 190 * 46 / 230 = 38. The last three points of the polygon make the
        // ragged snow line.
        const float cap = 46.0f, w = half * cap / (380.0f - top);
        FillPolygon(c,
                    {x - w, top + cap, x, top, x + w, top + cap, x + w * 0.4f, top + cap - 8, x, top + cap + 4,
                     x - w * 0.5f, top + cap - 7},
                    C(244, 248, 255));
    }
    FillBelow(c, Ridge(360, 22, 10, 1.2f), C(214, 226, 246), C(226, 234, 250), C(244, 248, 255), 3);
    FillBelow(c, Ridge(430, 10, 12, 1.6f), C(232, 238, 252), C(238, 242, 252), C(250, 252, 255), 2);
    Stream rnd(44);
    for (int k = 0; k < 12; ++k)
        PineTree(c, 20 + k * 54.0f + rnd.Below(20), 380 + rnd.Below(20), 40 + rnd.Below(20), C(150, 176, 186));
    // Snowflakes come last so that they fall in front of everything; every fourth is a 2 x 2
    // block.
    for (int k = 0; k < 260; ++k) {
        const int x = rnd.Below(kW), y = rnd.Below(kH);
        c.Set(x, y, C(252, 254, 255));
        if (k % 4 == 0) {
            c.Set(x + 1, y, C(252, 254, 255));
            c.Set(x, y + 1, C(252, 254, 255));
            c.Set(x + 1, y + 1, C(252, 254, 255));
        }
    }
    return c;
}

Canvas NightCastle() {
    Canvas c(kW, kH);
    Sky(c, C(30, 34, 78), C(84, 72, 130), kH);
    Stream rnd(55);
    for (int k = 0; k < 160; ++k) {
        const int x = rnd.Below(kW), y = rnd.Below(300);
        const Rgba star = k % 5 == 0 ? C(255, 240, 190) : C(190, 196, 230);
        c.Set(x, y, star);
        // Every 17th star becomes a small cross. A star can sit on the picture's border, where an
        // arm lands one pixel outside, so Set has to accept such coordinates.
        if (k % 17 == 0) {
            c.Set(x - 1, y, star);
            c.Set(x + 1, y, star);
            c.Set(x, y - 1, star);
            c.Set(x, y + 1, star);
        }
    }
    FillCircle(c, 500, 90, 36, C(250, 242, 210));
    FillCircle(c, 488, 82, 6, C(232, 222, 190));
    FillCircle(c, 512, 104, 8, C(232, 222, 190));
    FillBelow(c, Ridge(380, 16, 13, 1.2f), C(60, 56, 104), C(56, 50, 96), C(70, 66, 116), 1);
    // The castle.
    const Rgba wall = C(50, 46, 92), dark = C(44, 40, 82);
    FillRect(c, 150, 250, 340, 230, wall);
    // Battlements 10 wide with gaps of 10, standing directly on the wall's top edge at y 250.
    for (int x = 150; x < 490; x += 20) FillRect(c, x, 240, 10, 10, wall);
    // Left edge, top and width of each tower. They run down to the bottom of the picture and are
    // drawn after the wall so that they stand in front of it.
    const int towers[][3] = {{120, 170, 60}, {290, 120, 60}, {460, 180, 60}};
    for (const auto& t : towers) {
        FillRect(c, t[0], t[1], t[2], kH - t[1], dark);
        FillPolygon(c,
                    {static_cast<float>(t[0] - 8), static_cast<float>(t[1]), static_cast<float>(t[0] + t[2] / 2),
                     static_cast<float>(t[1] - 70), static_cast<float>(t[0] + t[2] + 8), static_cast<float>(t[1])},
                    C(74, 54, 104));
        DrawLine(c, t[0] + t[2] / 2, t[1] - 70, t[0] + t[2] / 2, t[1] - 90, C(120, 110, 150));
        FillRect(c, t[0] + t[2] / 2 + 1, t[1] - 90, 12, 6, C(176, 92, 130));
        for (int j = t[1] + 30; j < 420; j += 50) FillRect(c, t[0] + t[2] / 2 - 4, j, 8, 14, C(236, 204, 120));
    }
    for (int x = 190; x < 460; x += 60) FillRoundRect(c, x, 300, 10, 18, 4, C(226, 194, 116));
    FillRoundRect(c, 295, 400, 50, 80, 22, C(34, 30, 64));
    // This ridge lies no lower than about y 462, so the ground hides the straight lower ends of
    // wall, towers and gate.
    FillBelow(c, Ridge(450, 6, 14, 2.0f), C(46, 44, 84), C(40, 38, 76), C(58, 54, 98), 1);
    return c;
}

// Centres only across; y is the top edge of the source picture.
void BlitCentred(Canvas& dst, const Canvas& src, int cx, int y) { Blit(dst, src, cx - src.w / 2, y); }

} // namespace

Canvas MakeBackground(int theme) {
    switch (theme) {
    case 1:
        return Meadow();
    case 2:
        return DuskForest();
    case 3:
        return Cave();
    case 4:
        return SnowField();
    // Theme 5 and every number outside 1..4 end up here.
    default:
        return NightCastle();
    }
}

Canvas MakeTitleImage() {
    Canvas c(kW, kH);
    Sky(c, C(120, 186, 246), C(220, 240, 252), 384);
    Stream rnd(66);
    for (int k = 0; k < 5; ++k)
        Cloud(c, 60 + k * 130 + rnd.Below(30), 150 + rnd.Below(120), 18 + rnd.Below(12), C(252, 253, 255),
              C(212, 226, 242));
    FillBelow(c, Ridge(330, 26, 21, 1.0f), C(170, 214, 190), C(160, 206, 176), C(192, 228, 204), 2);
    // Ground: grass edge at the girl's feet (y 384), then earth under the texts.
    FillRect(c, 0, 384, kW, 96, C(140, 84, 56));
    DitherGradient(c, 0, 392, kW, 88, C(150, 90, 58), C(104, 60, 44), 5);
    // The grass covers the 8 rows between the ground's top and the earth gradient at 392. The
    // lighter strip goes over it, and the single pixels at row 392 roughen its lower edge.
    FillRect(c, 0, 384, kW, 8, Pal('G'));
    FillRect(c, 0, 384, kW, 2, Pal('v'));
    for (int x = 0; x < kW; x += 6) c.Set(x + 2, 392, Pal('G'));
    // The logo: big round lettering with a thick outline and a drop shadow.
    Canvas shadow = RenderText("ポルンカ!!", 92, WithAlpha(Pal('O'), 255), Pal('O'), 7, true);
    Canvas logo = RenderTextGradient("ポルンカ!!", 92, Pal('q'), Pal('p'), Pal('O'), 7, true);
    Canvas shine = RenderText("ポルンカ!!", 92, Pal('w'), Rgba{}, 0, true);
    // Fading the finished picture dims letters and outline alike, from alpha 255 to 114. The
    // shadow is then placed 6 pixels right of and below the logo, and before it, so the logo
    // covers most of it.
    for (auto& p : shadow.px) p.a = static_cast<uint8_t>(p.a * 0.45f);
    BlitCentred(c, shadow, 326, 14);
    BlitCentred(c, logo, 320, 8);
    // A white highlight on the top third of each letter.
    const int lx = 320 - logo.w / 2 + 7, ly = 8 + 7;
    // Touches the rows from h / 6 on, a quarter of the height: for h = 120, rows 20 to 49. The
    // alpha test leaves out the soft edges of the letters.
    for (int j = 0; j < shine.h / 4; ++j)
        for (int i = 0; i < shine.w; ++i)
            if (shine.Get(i, j + shine.h / 6).a > 128 && j < shine.h / 4)
                c.Blend(lx + i, ly + j + shine.h / 6, WithAlpha(Pal('w'), 90));
    return c;
}

Canvas MakeStageSelectBackground() {
    Canvas c(kW, kH);
    // Soft diagonal stripes.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // x + y is constant along a rising diagonal, and the colour changes every 24 steps of
            // it.
            const bool stripe = ((x + y) / 24) % 2 == 0;
            c.Set(x, y, stripe ? C(176, 214, 240) : C(190, 224, 246));
        }
    // The heading.
    Canvas title = RenderTextGradient("ステージセレクト", 48, Pal('w'), Pal('c'), Pal('O'), 4, true);
    BlitCentred(c, title, 320, 40);
    // A panel behind the 6 x 5 buttons (50..590, 150..350).
    FillRoundRect(c, 38, 138, 564, 216, 14, WithAlpha(Pal('O'), 150));
    FillRoundRect(c, 40, 140, 560, 212, 12, C(236, 246, 255));
    FillRoundRect(c, 40, 140, 560, 6, 3, C(250, 253, 255));
    // A darker band under the help texts at the bottom.
    BlendRect(c, 0, 356, kW, 124, WithAlpha(C(40, 60, 110), 120));
    return c;
}

// The texts are rendered before anything is placed, because their heights decide how tall the band
// becomes.
Canvas MakeOverlay(const std::string& headline, const std::string& subline, const std::string& keys, Rgba top,
                   Rgba bottom) {
    // Everything sits in one translucent band across the top of the screen:
    // the girl spends most of her time near the floor of a room, so the lower
    // part of the screen stays fully clear.
    Canvas c(kW, kH);
    Canvas head = RenderTextGradient(headline, 60, top, bottom, Pal('O'), 5, true);
    Canvas sub = RenderText(subline, 24, Pal('w'), Pal('O'), 3, true);
    std::vector<Canvas> lines;
    size_t start = 0;
    // Splits keys at line breaks. An empty text still gives one line, and a trailing break adds an
    // empty one, which takes up its full line height.
    while (true) {
        const size_t nl = keys.find('\n', start);
        lines.push_back(RenderText(keys.substr(start, nl == std::string::npos ? std::string::npos : nl - start), 22,
                                   Pal('y'), Pal('O'), 2, true));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int band_y = 16, line_h = 28;
    // With a headline 80 high, a subline 34 high and two key lines, head_y is 20, sub_y 96, keys_y
    // 136 and band_h 186, so the band ends at 202, 10 below the last line.
    const int head_y = band_y + 4, sub_y = head_y + head.h - 4, keys_y = sub_y + sub.h + 6;
    const int band_h = keys_y + static_cast<int>(lines.size()) * line_h + 10 - band_y;
    for (int j = 0; j < band_h; ++j) {
        // Fades the band over 10 rows at top and bottom: alpha is 0 on the outermost row, 75 on
        // the sixth and 150 from the eleventh inwards.
        const float edge = std::min(j, band_h - 1 - j) / 10.0f;
        const int alpha = static_cast<int>(150 * std::min(1.0f, edge));
        for (int x = 0; x < kW; ++x) c.Set(x, band_y + j, WithAlpha(Pal('O'), alpha));
    }
    // The texts must follow the band, whose rows would otherwise overwrite them.
    BlitCentred(c, head, 320, head_y);
    BlitCentred(c, sub, 320, sub_y);
    for (size_t k = 0; k < lines.size(); ++k)
        BlitCentred(c, lines[k], 320, keys_y + static_cast<int>(k) * line_h + (line_h - lines[k].h) / 2);
    return c;
}

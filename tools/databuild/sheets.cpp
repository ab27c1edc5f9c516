// The sprite sheets: the girl, the map parts, the count balloons, the title
// animation, the stage buttons, the blood drop and the window icon.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "core/tile_catalogue.h"

namespace {

// Draws the sprite pictures pixel by pixel, with colours picked by palette letter. Helpers draw
// one block, figure or button each, and the Make functions at the end lay these out on sheets.
// Shapes that need an outline are mostly built on a small canvas of their own, outlined there and
// then copied over, so the outline follows that shape alone. Map part positions come from the tile
// catalogue, while the other sheets use fixed grids written out here. Drawing order matters
// throughout, as later shapes cover earlier ones.
constexpr float kPi = 3.14159265f;

// A 32x32 block with a one-pixel outline, light from the top left.
void BevelBlock(Canvas& c, int x, int y, Rgba light, Rgba mid, Rgba dark) {
    // The whole square is filled with the outline colour and then covered by a 30x30 inside, which
    // leaves a one-pixel border.
    FillRect(c, x, y, 32, 32, Pal('O'));
    FillRect(c, x + 1, y + 1, 30, 30, mid);
    FillRect(c, x + 1, y + 1, 30, 2, light);
    FillRect(c, x + 1, y + 1, 2, 30, light);
    FillRect(c, x + 1, y + 29, 30, 2, dark);
    // Starts at row 3 so that the light strip in rows 1 and 2 keeps its right end.
    FillRect(c, x + 29, y + 3, 2, 28, dark);
    c.Set(x + 1, y + 1, Mix(light, Pal('w'), 0.5f));
}

// The four places mirror each other, as 5 + 26 = 31, the last pixel of the block.
void Rivets(Canvas& c, int x, int y, Rgba colour) {
    for (auto [i, j] : {std::pair{5, 5}, {26, 5}, {5, 26}, {26, 26}}) c.Set(x + i, y + j, colour);
}

// The plain block: friendly bricks.
void DrawBrickBlock(Canvas& c, int x, int y) {
    const Rgba mortar = Mix(Pal('B'), Pal('O'), 0.35f);
    FillRect(c, x, y, 32, 32, Pal('O'));
    FillRect(c, x + 1, y + 1, 30, 30, mortar);
    // Courses are 7 high with one row of mortar between them: 1 to 7, 9 to 15 and so on. The last
    // is 6 high so that it ends at row 30, inside the outline.
    const int course_top[4] = {1, 9, 17, 25};
    const int course_h[4] = {7, 7, 7, 6};
    for (int row = 0; row < 4; ++row) {
        // Columns of the upright joints, with the block's inner edges at both ends. Odd rows use
        // other joints, so the bricks overlap as in a real wall.
        std::vector<int> joints = row % 2 == 0 ? std::vector<int>{1, 16, 31} : std::vector<int>{1, 8, 24, 31};
        for (size_t k = 0; k + 1 < joints.size(); ++k) {
            // The first brick starts on the edge itself, the others one pixel after their joint.
            // In even rows this gives columns 1 to 15 and 17 to 30, with mortar at 16.
            const int bx = x + joints[k] + (k == 0 ? 0 : 1);
            const int bw = joints[k + 1] - joints[k] - (k == 0 ? 0 : 1);
            const int by = y + course_top[row];
            const int bh = course_h[row];
            FillRect(c, bx, by, bw, bh, Pal('b'));
            FillRect(c, bx, by, bw, 1, Pal('n'));
            FillRect(c, bx, by, 1, bh, Pal('n'));
            FillRect(c, bx, by + bh - 1, bw, 1, Pal('B'));
        }
    }
    FillRect(c, x + 1, y + 1, 30, 1, Mix(Pal('n'), Pal('w'), 0.35f));
}

// The one hand-drawn spike tile, from which MakeMapPartsSheet makes the other three directions.
// The plate takes the lower 8 rows and the spikes the upper 24.
Canvas SpikeUp() {
    Canvas s(32, 32);
    // Flat base plate.
    FillRect(s, 0, 24, 32, 8, Pal('O'));
    FillRect(s, 1, 25, 30, 6, Pal('g'));
    FillRect(s, 1, 25, 30, 1, Pal('l'));
    FillRect(s, 1, 30, 30, 1, Pal('d'));
    for (int i : {4, 12, 20, 27}) s.Set(i, 27, Pal('d'));
    // Four sharp spikes standing on it, lit from the left.
    Canvas spikes(32, 24);
    for (int k = 0; k < 4; ++k) {
        // Each spike is 8 pixels wide plus half a pixel on both sides, so neighbours meet at the
        // foot. The second runs from 7.5 to 16.5 with its tip at 12.
        const float left = 8.0f * k - 0.5f, right = 8.0f * k + 8.5f, apex = 8.0f * k + 4.0f;
        FillPolygon(spikes, {left, 24.0f, apex, 0.5f, right, 24.0f}, Pal('d'));
        FillPolygon(spikes, {left + 1.0f, 24.0f, apex, 1.5f, right - 1.5f, 24.0f}, Pal('g'));
        // The light layer covers the left half of the two darker ones, which gives the spike its
        // lit side.
        FillPolygon(spikes, {left + 1.0f, 24.0f, apex, 1.5f, apex, 24.0f}, Pal('l'));
        spikes.Set(static_cast<int>(apex) - 1, 4, Pal('w'));
        spikes.Set(static_cast<int>(apex) - 1, 5, Pal('w'));
    }
    // Outlined before the spikes join the plate, so the line runs around the spikes alone.
    OutlineOpaque(spikes, Pal('O'), 0, 0, 32, 24);
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 32; ++i)
            if (spikes.Get(i, j).a) s.Set(i, j, spikes.Get(i, j));
    return s;
}

// Returns a new canvas with the rows in reverse order. Unlike a half turn, it keeps left and right
// in place, so the spikes stay lit from the left.
Canvas FlipY(const Canvas& src) {
    Canvas out(src.w, src.h);
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) out.Set(i, src.h - 1 - j, src.Get(i, j));
    return out;
}

void DrawGoalFlag(Canvas& c, int x, int y) {
    Canvas f(32, 32);
    // Stone foot.
    FillRect(f, 3, 27, 12, 5, Pal('g'));
    FillRect(f, 3, 27, 12, 1, Pal('l'));
    // Pole.
    FillRect(f, 7, 5, 3, 23, Pal('l'));
    FillRect(f, 9, 5, 1, 23, Pal('g'));
    // Gold knob.
    FillCircle(f, 8.5f, 3.5f, 3.0f, Pal('Y'));
    f.Set(7, 2, Pal('y'));
    f.Set(8, 2, Pal('w'));
    // The flag, waving to the right.
    FillPolygon(f, {10.0f, 5.0f, 19.0f, 7.0f, 30.0f, 5.0f, 27.0f, 11.5f, 30.0f, 18.0f, 19.0f, 20.0f, 10.0f, 18.0f},
                Pal('e'));
    // The shaded lower part shares the bottom edge of the flag above and so has to be drawn after
    // it.
    FillPolygon(f, {10.0f, 14.0f, 19.0f, 16.0f, 29.0f, 15.0f, 30.0f, 18.0f, 19.0f, 20.0f, 10.0f, 18.0f}, Pal('E'));
    FillCircle(f, 18.5f, 11.5f, 3.2f, Pal('w'));
    f.Set(18, 10, Pal('y'));
    // Comes after all the parts, so one line runs around foot, pole, knob and flag together.
    OutlineOpaque(f, Pal('O'), 0, 0, 32, 32);
    Blit(c, f, x, y);
}

void DrawQuestionBlock(Canvas& c, int x, int y) {
    BevelBlock(c, x, y, Pal('y'), Pal('Y'), Pal('u'));
    Rivets(c, x, y, Pal('u'));
    Blit(c, Sprites["question_mark"], x + 10, y + 8);
}

// Same block shape and rivets as the question block, but in dull colours and with a plain slot
// instead of the mark.
void DrawUsedBlock(Canvas& c, int x, int y) {
    const Rgba mid = Mix(Pal('A'), Pal('g'), 0.4f);
    BevelBlock(c, x, y, Mix(Pal('a'), Pal('g'), 0.4f), mid, Mix(Pal('A'), Pal('O'), 0.45f));
    Rivets(c, x, y, Mix(Pal('A'), Pal('O'), 0.6f));
    FillRect(c, x + 9, y + 15, 14, 2, Mix(mid, Pal('O'), 0.35f));
}

// A round ball studded with spikes, scowling.
Canvas SpikedBall(int size) {
    // The measures below are meant for a 32-pixel ball, and s scales them to the size asked for.
    const float s = size / 32.0f;
    Canvas b(size, size);
    const float cx = size / 2.0f, cy = size / 2.0f;
    for (int k = 0; k < 8; ++k) {
        // Eight spikes 45 degrees apart, turned by half a step so that none points straight up or
        // sideways.
        const float a = k * kPi / 4.0f + kPi / 8.0f;
        const float ca = std::cos(a), sa = std::sin(a);
        // Unit vector at right angles to the spike. Going half to each side along it gives the two
        // corners of the foot.
        const float px = -sa, py = ca;
        const float r0 = 8.0f * s, r1 = 15.5f * s, half = 3.4f * s;
        FillPolygon(b,
                    {cx + ca * r0 + px * half, cy + sa * r0 + py * half, cx + ca * r1, cy + sa * r1,
                     cx + ca * r0 - px * half, cy + sa * r0 - py * half},
                    (ca - sa) < 0 ? Pal('l') : Pal('g'));
    }
    // The body has radius 10 and the spikes begin at 8, so it hides their feet.
    FillCircle(b, cx, cy, 10.0f * s, Pal('d'));
    FillCircle(b, cx - 1.0f * s, cy - 1.0f * s, 8.5f * s, Mix(Pal('d'), Pal('g'), 0.5f));
    FillCircle(b, cx - 4.0f * s, cy - 4.0f * s, 2.2f * s, Pal('l'));
    // Angry eyes.
    const int e = std::max(1, size / 32);
    FillRect(b, static_cast<int>(cx - 5 * s), static_cast<int>(cy), 3 * e, 3 * e, Pal('w'));
    FillRect(b, static_cast<int>(cx + 2 * s), static_cast<int>(cy), 3 * e, 3 * e, Pal('w'));
    FillRect(b, static_cast<int>(cx - 4 * s), static_cast<int>(cy + 1 * s), e, e * 2, Pal('O'));
    FillRect(b, static_cast<int>(cx + 3 * s), static_cast<int>(cy + 1 * s), e, e * 2, Pal('O'));
    // The brows slope down towards the middle, from 3 above the centre line to 1 above it, which
    // makes the scowl.
    DrawLine(b, static_cast<int>(cx - 6 * s), static_cast<int>(cy - 3 * s), static_cast<int>(cx - 2 * s),
             static_cast<int>(cy - 1 * s), Pal('O'));
    DrawLine(b, static_cast<int>(cx + 5 * s), static_cast<int>(cy - 3 * s), static_cast<int>(cx + 1 * s),
             static_cast<int>(cy - 1 * s), Pal('O'));
    OutlineOpaque(b, Pal('O'), 0, 0, size, size);
    return b;
}

void DrawSign(Canvas& c, int x, int y) {
    Canvas s(32, 32);
    // The post is drawn first so that the board overlaps its top.
    FillRect(s, 14, 20, 4, 12, Pal('A'));
    FillRect(s, 14, 20, 1, 12, Pal('a'));
    FillRect(s, 2, 4, 28, 17, Pal('a'));
    FillRect(s, 2, 4, 28, 1, Mix(Pal('a'), Pal('w'), 0.4f));
    FillRect(s, 2, 19, 28, 2, Pal('A'));
    // Three lines of pretend writing, the last one shorter, like the end of a paragraph.
    for (int row : {8, 12, 16}) FillRect(s, 6, row, row == 16 ? 12 : 20, 1, Mix(Pal('A'), Pal('O'), 0.4f));
    s.Set(4, 6, Pal('A'));
    s.Set(27, 6, Pal('A'));
    OutlineOpaque(s, Pal('O'), 0, 0, 32, 32);
    Blit(c, s, x, y);
}

// Palette letters for one colour in three shades, shared by a lock and the key with the same
// index.
struct KeyHue {
    char light, mid, dark;
};
constexpr KeyHue kKeyHues[3] = {{'i', 'r', 'R'}, {'c', 'C', 'k'}, {'e', 'E', 'F'}};

// A bevelled block in the key's colour. The bands go on before the plate, and the keyhole sprite
// goes on top of both.
void DrawLock(Canvas& c, int x, int y, const KeyHue& hue) {
    BevelBlock(c, x, y, Pal(hue.light), Pal(hue.mid), Pal(hue.dark));
    // Iron bands and the keyhole plate.
    FillRect(c, x + 1, y + 7, 30, 2, Mix(Pal(hue.dark), Pal('O'), 0.3f));
    FillRect(c, x + 1, y + 23, 30, 2, Mix(Pal(hue.dark), Pal('O'), 0.3f));
    FillRoundRect(c, x + 9, y + 8, 14, 16, 3, Pal('l'));
    FillRect(c, x + 10, y + 22, 12, 1, Pal('g'));
    Blit(c, Sprites["keyhole"], x + 12, y + 10);
}

void DrawKey(Canvas& c, int x, int y, const KeyHue& hue) {
    // Pairs of letters, the sprite's own and the one that replaces it. For the first hue this is
    // "yiYruR", so light, middle and dark shades all change together.
    const std::string recolour = {'y', hue.light, 'Y', hue.mid, 'u', hue.dark};
    Canvas key = SpriteOf("key", recolour);
    Blit(c, key, x, y);
    // The white glints are set after the copy, so they look the same on all three keys.
    c.Set(x + 4, y + 12, Pal('w'));
    c.Set(x + 14, y + 14, Pal('w'));
}

void DrawBalloonBlock(Canvas& c, int x, int y) {
    BevelBlock(c, x, y, Pal('w'), Mix(Pal('w'), Pal('m'), 0.25f), Mix(Pal('l'), Pal('m'), 0.45f));
    Blit(c, Sprites["balloon_small"], x + 9, y + 6);
}

void DrawBreakableBlock(Canvas& c, int x, int y) {
    BevelBlock(c, x, y, Mix(Pal('a'), Pal('w'), 0.3f), Pal('a'), Pal('A'));
    const Rgba crack = Mix(Pal('A'), Pal('O'), 0.5f);
    // Each row holds a start point and an end point. Pieces join where these agree: the first
    // crack forks at 13, 20 and the second runs from 17, 4 to 27, 9.
    const int lines[][4] = {{4, 9, 10, 13},   {10, 13, 13, 20}, {13, 20, 9, 27},  {13, 20, 20, 22},
                            {20, 22, 27, 19}, {17, 4, 19, 10},  {19, 10, 24, 12}, {24, 12, 27, 9}};
    for (const auto& l : lines) DrawLine(c, x + l[0], y + l[1], x + l[2], y + l[3], crack);
    // A separate loop, so that no later crack line can paint over these light chips.
    for (const auto& l : lines) c.Set(x + l[0] + 1, y + l[1] + 1, Mix(Pal('a'), Pal('w'), 0.5f));
}

void DrawIceBlock(Canvas& c, int x, int y) {
    BevelBlock(c, x, y, Pal('w'), Pal('c'), Mix(Pal('c'), Pal('C'), 0.6f));
    // Glossy streaks.
    for (int k = 0; k < 9; ++k) {
        // The streak climbs one row per column, from 6, 17 to 14, 9. The second pixel beside it
        // makes it two wide.
        c.Set(x + 6 + k, y + 17 - k, Pal('w'));
        c.Set(x + 7 + k, y + 17 - k, Pal('w'));
    }
    for (int k = 0; k < 5; ++k) c.Set(x + 12 + k, y + 24 - k, Pal('w'));
    FillRect(c, x + 22, y + 22, 3, 3, Mix(Pal('c'), Pal('C'), 0.4f));
}

// Joins the legs of the given frame, 0 to 3, to a body that all frames share. The body sits one
// pixel higher in odd frames, which makes her bob, and it is drawn last so that it covers the top
// of the legs.
Canvas GirlFrame(int frame) {
    Canvas f(16, 32);
    const int bob = frame % 2;
    Blit(f, Sprites["girl_legs_" + std::to_string(frame)], 0, 24);
    Blit(f, Sprites["girl_body"], 0, -bob);
    return f;
}

// Count balloon colour: calm blue at many seconds, green, yellow, then red.
Rgba BalloonColour(int seconds) {
    struct Stop {
        int s;
        Rgba c;
    };
    // Seconds must rise from stop to stop, because the search takes the first range that fits and
    // divides by its width.
    const Stop stops[] = {{1, Pal('r')},  {4, Mix(Pal('r'), Pal('y'), 0.45f)},
                          {8, Pal('y')},  {16, Pal('e')},
                          {26, Pal('C')}, {36, Pal('m')}};
    // Blends between the two stops around the value. For 6 seconds these are 4 and 8, so the
    // result is halfway between orange and yellow.
    for (size_t k = 0; k + 1 < std::size(stops); ++k)
        if (seconds <= stops[k + 1].s)
            return Mix(stops[k].c, stops[k + 1].c,
                       static_cast<float>(seconds - stops[k].s) / (stops[k + 1].s - stops[k].s));
    // Reached above 36 seconds, where the colour no longer changes.
    return stops[std::size(stops) - 1].c;
}

// Both helpers blend by t, where 0 leaves the colour as it is and 1 gives the full outline colour
// or white.
Rgba Darker(Rgba c, float t) { return Mix(c, Pal('O'), t); }
Rgba Lighter(Rgba c, float t) { return Mix(c, Pal('w'), t); }

void DrawCountBalloon(Canvas& sheet, int x, int y, int seconds) {
    Canvas b(32, 48);
    const Rgba base = BalloonColour(seconds);
    // String first, then the knot and the balloon over it.
    for (int j = 36; j < 48; ++j) b.Set(16 + ((j / 3) % 2 == 0 ? 0 : 1), j, Pal('O'));
    FillPolygon(b, {13.0f, 36.0f, 16.0f, 32.0f, 19.0f, 36.0f}, Darker(base, 0.3f));
    // The darker ellipse lies a little lower and to the right of the next one, so a shaded rim
    // stays visible there.
    FillEllipse(b, 16.0f, 17.0f, 14.5f, 16.0f, Darker(base, 0.28f));
    FillEllipse(b, 15.0f, 16.0f, 13.0f, 14.5f, base);
    FillEllipse(b, 9.5f, 9.0f, 3.5f, 4.5f, Lighter(base, 0.55f));
    b.Set(8, 7, Pal('w'));
    b.Set(9, 7, Pal('w'));
    b.Set(8, 8, Pal('w'));
    // Only the top 37 rows get an outline. Around the whole picture it would also wrap the string
    // below and make it three pixels thick.
    Canvas body = Crop(b, 0, 0, 32, 37);
    OutlineOpaque(body, Pal('O'), 0, 0, 32, 37);
    for (int j = 0; j < 37; ++j)
        for (int i = 0; i < 32; ++i) b.Set(i, j, body.Get(i, j));
    const std::string digits = std::to_string(seconds);
    // Two digits get a smaller size so that they still fit inside the balloon.
    Canvas text = RenderText(digits, digits.size() > 1 ? 19 : 23, Pal('w'), Pal('O'), 2, true);
    // Half the text size is taken off so that the number is centred on 16, 17, the middle of the
    // balloon.
    Blit(b, text, 16 - text.w / 2, 17 - text.h / 2);
    Blit(sheet, b, x, y);
}

// Burst frames: a pop star that grows and breaks into flying scraps.
void DrawBurst(Canvas& sheet, int x, int y, int frame) {
    Canvas b(32, 48);
    const float cx = 16.0f, cy = 17.0f;
    const Rgba scrap = Pal('r');
    if (frame < 3) {
        // The tips move out while the notches move in: 12 and 6.6 in frame 0, 15 and 5.25 in frame
        // 2. The star grows more jagged as it opens.
        const float outer = 12.0f + 1.5f * frame, inner = outer * (0.55f - 0.1f * frame);
        std::vector<float> star;
        for (int k = 0; k < 16; ++k) {
            // Sixteen points taking turns between tip and notch make eight tips, and each frame
            // turns the star a little further.
            const float a = k * kPi / 8.0f + frame * 0.2f;
            const float r = k % 2 == 0 ? outer : inner;
            star.push_back(cx + std::cos(a) * r);
            star.push_back(cy + std::sin(a) * r);
        }
        FillPolygon(b, star, frame == 2 ? WithAlpha(Pal('y'), 200) : Pal('y'));
        if (frame < 2) FillCircle(b, cx, cy, inner * 0.6f, Pal('w'));
    }
    const int pieces = 8;
    for (int k = 0; k < pieces; ++k) {
        const float a = k * 2 * kPi / pieces + 0.3f;
        const float r = 6.0f + 4.5f * frame;
        // The scraps fly out evenly by 4.5 pixels a frame and fall faster and faster: 0, 0.8, 3.2
        // and 7.2 pixels.
        const float px = cx + std::cos(a) * r, py = cy + std::sin(a) * r + frame * frame * 0.8f;
        const int alpha = frame == 3 ? 150 : 255;
        FillRect(b, static_cast<int>(px) - 1, static_cast<int>(py) - 1, 3, 2,
                 WithAlpha(k % 2 ? scrap : Pal('R'), alpha));
    }
    // The last frame gets no outline, so its half-clear scraps stay faint. The string is added
    // afterwards and so remains a thin line.
    if (frame < 3) OutlineOpaque(b, Pal('O'), 0, 0, 32, 48);
    // The string drops away.
    for (int j = 32 + frame * 4; j < 48; ++j) b.Set(16 + ((j / 3) % 2), j, Pal('O'));
    Blit(sheet, b, x, y);
}

// Draws one 90x40 button. The face is 3 rows shorter than the darker shape beneath it, which
// leaves a thick lower edge. A locked button is grey whatever plate colour is passed in.
Canvas StageButton(int number, Rgba plate, bool locked) {
    Canvas b(90, 40);
    const Rgba base = locked ? Mix(Pal('g'), Pal('l'), 0.3f) : plate;
    FillRoundRect(b, 2, 2, 86, 36, 9, Pal('O'));
    FillRoundRect(b, 3, 3, 84, 34, 8, Darker(base, 0.25f));
    FillRoundRect(b, 3, 3, 84, 31, 8, base);
    FillRoundRect(b, 6, 5, 78, 10, 5, Lighter(base, 0.35f));
    const std::string digits = std::to_string(number);
    if (locked) {
        Canvas text = RenderText(digits, 22, Mix(Pal('l'), Pal('w'), 0.3f), Pal('d'), 2, true);
        // Centred on 52 instead of 45 to leave room for the padlock in columns 16 to 31.
        Blit(b, text, 52 - text.w / 2, 20 - text.h / 2);
        // A padlock on the left.
        FillRoundRect(b, 18, 10, 12, 10, 5, Pal('O'));
        // Filling the middle with the button colour turns the dark shape into a ring. The lock's
        // body then covers its lower part, leaving the bow.
        FillRoundRect(b, 20, 12, 8, 9, 3, base);
        FillRect(b, 16, 18, 16, 13, Pal('O'));
        FillRect(b, 17, 19, 14, 11, Pal('Y'));
        FillRect(b, 17, 19, 14, 2, Pal('y'));
        FillRect(b, 23, 22, 2, 5, Pal('O'));
    } else {
        Canvas text = RenderText(digits, 28, Pal('w'), Pal('O'), 3, true);
        Blit(b, text, 45 - text.w / 2, 20 - text.h / 2);
    }
    return b;
}

// Each rounded shape covers the middle of the one before, so rings remain. From the outside they
// are 1, 2, 2, 1 and 1 pixels wide, and the clear part begins at pixel 7.
Canvas CursorFrame(Rgba outer, Rgba inner) {
    Canvas c(90, 40);
    FillRoundRect(c, 0, 0, 90, 40, 10, Pal('O'));
    FillRoundRect(c, 1, 1, 88, 38, 9, outer);
    FillRoundRect(c, 3, 3, 84, 34, 8, inner);
    FillRoundRect(c, 5, 5, 80, 30, 6, outer);
    FillRoundRect(c, 6, 6, 78, 28, 5, Pal('O'));
    // The inside stays clear so the number under the cursor shows.
    for (int j = 7; j < 33; ++j)
        for (int i = 7; i < 83; ++i) c.Set(i, j, Rgba{});
    return c;
}

// Plate colours, one per theme of six stages (one row of the select grid).
Rgba ThemePlate(int theme) {
    // The theme is the grid row, 0 to 4 for thirty stages, and the last row uses the default.
    switch (theme) {
    case 0:
        return Mix(Pal('E'), Pal('e'), 0.35f);
    case 1:
        return Mix(Pal('b'), Pal('Y'), 0.4f);
    case 2:
        return Mix(Pal('A'), Pal('a'), 0.35f);
    case 3:
        return Mix(Pal('C'), Pal('c'), 0.25f);
    default:
        return Mix(Pal('M'), Pal('m'), 0.55f);
    }
}

} // namespace

// Four frames stand side by side, 16 pixels apart. Columns 64 to 95 stay empty, and the girl_dead
// sprite starts at 96.
Canvas MakeGirlSheet() {
    Canvas sheet(128, 32);
    for (int f = 0; f < 4; ++f) Blit(sheet, GirlFrame(f), 16 * f, 0);
    Blit(sheet, Sprites["girl_dead"], 96, 0);
    return sheet;
}

// Every picture goes where the tile catalogue says the game cuts it from.
Canvas MakeMapPartsSheet() {
    Canvas sheet(512, 64);
    // For helpers that return a finished canvas. Those that draw straight onto the sheet are given
    // the catalogue's coordinates instead.
    auto place = [&sheet](const TilePicture& at, const Canvas& picture) { Blit(sheet, picture, at.src_x, at.src_y); };
    auto at = [](TileCode code) { return TileInfo(code).picture; };
    DrawBrickBlock(sheet, at(Tile::Block).src_x, at(Tile::Block).src_y);
    const Canvas up = SpikeUp();
    // Left is the mirror image of this turned tile rather than another turn, so both sideways
    // tiles have their light on the same edge.
    const Canvas right = Rotate90(up, 1);
    place(at(Tile::FixedSpike(SpikeDirection::Left)), MirrorX(right));
    place(at(Tile::FixedSpike(SpikeDirection::Right)), right);
    place(at(Tile::FixedSpike(SpikeDirection::Up)), up);
    place(at(Tile::FixedSpike(SpikeDirection::Down)), FlipY(up));
    DrawGoalFlag(sheet, at(Tile::Goal).src_x, at(Tile::Goal).src_y);
    DrawQuestionBlock(sheet, at(Tile::QuestionBlock(0)).src_x, at(Tile::QuestionBlock(0)).src_y);
    DrawUsedBlock(sheet, at(Tile::UsedQuestionBlock(0)).src_x, at(Tile::UsedQuestionBlock(0)).src_y);
    // The ball and the debris have catalogue entries of their own and are not looked up by tile
    // code.
    place(HazardPicture, SpikedBall(32));
    DrawSign(sheet, at(Tile::Signs.At(0)).src_x, at(Tile::Signs.At(0)).src_y);
    for (int k = 0; k < 3; ++k) {
        // Lock and key share the index k, so the colours of a pair always match.
        DrawLock(sheet, at(Tile::Locks.At(k)).src_x, at(Tile::Locks.At(k)).src_y, kKeyHues[k]);
        DrawKey(sheet, at(Tile::Keys.At(k)).src_x, at(Tile::Keys.At(k)).src_y, kKeyHues[k]);
    }
    DrawBalloonBlock(sheet, at(Tile::BalloonBlocks.At(0)).src_x, at(Tile::BalloonBlocks.At(0)).src_y);
    DrawBreakableBlock(sheet, at(Tile::BreakableBlock).src_x, at(Tile::BreakableBlock).src_y);
    DrawIceBlock(sheet, at(Tile::Ice).src_x, at(Tile::Ice).src_y);
    place(DebrisPicture, Sprites["debris"]);
    return sheet;
}

Canvas MakeCountBalloonSheet() {
    Canvas sheet(640, 96);
    for (int k = 0; k < 36; ++k) {
        // Cells are 32x48, twenty to a row. Numbers 1 to 20 fill the top row and 21 starts the
        // second at x 0.
        const int x = k < 20 ? 32 * k : 32 * (k - 20);
        const int y = k < 20 ? 0 : 48;
        DrawCountBalloon(sheet, x, y, k + 1);
    }
    // The bursts take the four cells left after 36, which ends at x 512.
    for (int f = 0; f < 4; ++f) DrawBurst(sheet, 512 + 32 * f, 48, f);
    return sheet;
}

Canvas MakeTitleObjectsSheet() {
    Canvas sheet(256, 64);
    // Everything here is doubled from the sprites used in play, without smoothing, so the pixels
    // keep hard edges.
    Blit(sheet, ScaleNearest(SpikedBall(32), 2), 0, 0);
    for (int f = 0; f < 4; ++f) Blit(sheet, ScaleNearest(GirlFrame(f), 2), 64 + 32 * f, 0);
    Blit(sheet, ScaleNearest(Sprites["girl_dead"], 2), 192, 0);
    return sheet;
}

Canvas MakeStageSelectTiles(bool custom) {
    // The normal sheet has 200 rows of open buttons, 200 of locked ones and 40 for the cursor. The
    // custom sheet leaves out the locked part, so its cursor moves up to 200.
    Canvas sheet(540, custom ? 240 : 440);
    for (int k = 0; k < 30; ++k) {
        // Six buttons to a row: k = 7 is stage 8 in column 1, row 1, at 90, 40. Its locked twin
        // lies 200 pixels lower, at 90, 240.
        const int col = k % 6, row = k / 6;
        // Custom stages have no themes, so their rows just switch between two shades.
        const Rgba plate = custom ? Mix(Pal('m'), Pal('q'), 0.25f * (row % 2)) : ThemePlate(row);
        Blit(sheet, StageButton(k + 1, plate, false), 90 * col, 40 * row);
        if (!custom) Blit(sheet, StageButton(k + 1, plate, true), 90 * col, 200 + 40 * row);
    }
    Blit(sheet, CursorFrame(Rgba{0, 255, 192, 255}, Pal('w')), 0, custom ? 200 : 400);
    return sheet;
}

Canvas MakeBloodImage() { return Sprites["blood"]; }

Canvas MakeIcon() {
    // The girl's head, doubled: it reads at 32x32 where her whole body would not.
    Canvas head = Crop(GirlFrame(0), 0, 0, 16, 16);
    Canvas icon = ScaleNearest(head, 2);
    return icon;
}

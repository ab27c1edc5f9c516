// The media layer driven directly, headless: drawing into the offscreen
// buffer and its screenshots, text, loading, frames, keys, time and files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "core/core.h"
#include "media/media.h"
#include "support/e2e.h"

#include <cstring>
#include <filesystem>
#include <map>

namespace {

// Drives the media layer without a visible window and judges it by what it leaves behind:
// screenshot pixels, standard error, recorded keys and return values. The fixture prepares a
// temporary game folder and a config; a test adds its files and settings first and then calls
// Start, which hands the config over and starts the kit. Screenshots, scripted keys and frame
// hooks go by frame numbers, which run from StartFrameNumbering, and FlipScreen completes a frame.
// Tests of code that ends the process run it in a child process. The tests of random numbers,
// paths and files need ConfigureMedia but not the kit.
struct Rgb {
    int r, g, b;
};

// A picture file written pixel by pixel (ARGB values, row by row).
void WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    // In this format a pixel is one 32-bit value 0xAARRGGBB, so the caller's numbers can be copied
    // in unchanged.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // Copied row by row because a surface's pitch may be larger than width times 4. The vector
    // must hold w * h values.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &argb[size_t(y * w)], size_t(w) * 4);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// A short 16-bit mono WAV of silence.
void WriteWav(const std::string& path, int samples) {
    // The numbers are appended in the host's byte order, which has to be little-endian because WAV
    // fields are.
    std::string bytes;
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes += "RIFF";
    // The size of all that follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the samples. For 2000 samples that is 36 + 4000 = 4036.
    u32(36 + samples * 2);
    bytes += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, 22050 samples a second, 44100 bytes a
    // second (22050 * 2), 2 bytes per sample frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    bytes += "data";
    u32(samples * 2);
    bytes.append(size_t(samples) * 2, '\0');
    e2e::WriteFile(path, bytes);
}

// Owns the surface of one loaded screenshot and frees it when it goes out of scope. The pointer
// stays null if the file cannot be loaded, so a test asserts it before reading pixels. Hand a Shot
// on by reference, as a copy would free the same surface again.
struct Shot {
    SDL_Surface* s = nullptr;
    explicit Shot(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            // Converted to a known 32-bit layout so that at() works whatever pixel format the
            // picture file loads as.
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (s) SDL_FreeSurface(s);
    }
    // The pitch counts bytes, so the row is found through a byte pointer and x then counts whole
    // pixels. Alpha is dropped: 0xFFFF0000 gives 255,0,0. The coordinates are not checked and must
    // lie inside the picture.
    Rgb at(int x, int y) const {
        uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    // The right and bottom ends are open: (10, 10, 20, 20) looks at 100 pixels. The tolerance
    // applies to each channel on its own.
    int count(int x0, int y0, int x1, int y1, Rgb c, int tolerance = 0) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = at(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }
};

// Uses EXPECT rather than ASSERT, so one wrong pixel does not hide the others.
void ExpectPixel(const Shot& shot, int x, int y, Rgb c, const char* what, int tolerance = 0) {
    Rgb p = shot.at(x, y);
    EXPECT_TRUE(std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                std::abs(p.b - c.b) <= tolerance)
        << what << " at (" << x << "," << y << "): got " << p.r << "," << p.g << "," << p.b << " want " << c.r << ","
        << c.g << "," << c.b;
}

// SetUp stops short of starting the kit, which leaves the test free to add files and change the
// config before it calls Start.
class Headless : public ::testing::Test {
protected:
    e2e::TempDir dir;
    MediaConfig config;

    void SetUp() override {
        config.headless = true;
        config.base_dir = dir.path();
        config.fullscreen_answer = 0;
        std::filesystem::create_directories(dir.file("Data/テクスチャ"));
        std::filesystem::create_directories(dir.file("Data/効果音"));
    }
    void Start() {
        // The config error is read before InitKit, so a bad setting shows up as its own message
        // and not as a failed start.
        ConfigureMedia(config);
        ASSERT_EQ(MediaConfigError(), "");
        SetScreenMode(640, 480, 32, 60);
        SetWindowCaption("ポルンカ!! ver.1.01");
        ASSERT_EQ(InitKit(), 0);
    }
    // Runs after tests that have already called EndKit, and after one that never calls Start, so
    // EndKit has to put up with both.
    void TearDown() override { EndKit(); }
};

constexpr uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF;
// Keeping a colour under zero alpha tells the two ways of drawing apart: a blended draw leaves the
// background, a solid one shows green.
constexpr uint32_t ClearGreen = 0x0000FF00; // green, fully see-through

// One frame with every kind of drawing, checked pixel by pixel in its screenshot.
TEST_F(Headless, ScreenshotShowsWhatWasDrawn) {
    // Row 0: red red clear clear; row 1: red green blue white.
    WritePng(dir.file("Data/テクスチャ/sheet.png"), 4, 2, {Red, Red, ClearGreen, ClearGreen, Red, Green, Blue, White});
    config.screenshots = {{0, dir.file("frame0.png")}, {1, dir.file("frame1.png")}};
    Start();
    int sheet = LoadImage("Data\\テクスチャ\\sheet.png");
    ASSERT_EQ(AsyncLoadState(sheet), 0);
    // From here on flips are numbered, so the next FlipScreen completes frame 0.
    StartFrameNumbering();

    ClearScreen();
    DrawRectangle(10, 10, 20, 20, ColorOf(255, 0, 0), 1); // covers 10..19
    DrawRectangle(40, 10, 50, 20, ColorOf(0, 0, 255), 0); // outline only
    DrawImage(100, 100, sheet, 1);                        // see-through pixels stay black
    DrawImage(100, 110, sheet, 0);                        // drawn solid: the hidden green shows
    DrawImageRegion(200, 100, 0, 1, 4, 1, sheet, 1, 0);   // R G B W
    DrawImageRegion(200, 110, 0, 1, 4, 1, sheet, 1, 1);   // W B G R
    // The cell starts at column 1 of row 0, so it holds red and clear above green and blue.
    DrawImageRegion(300, 100, 1, 0, 2, 2, sheet, 1, 0);   // a 2x2 cell from inside the sheet
    // The blend mode stays in force until the next call, so it covers both the box and the image
    // below.
    SetBlendMode(BlendMode::Alpha, 128);
    DrawRectangle(60, 10, 70, 20, ColorOf(255, 255, 255), 1);
    DrawImage(100, 120, sheet, 1);
    SetBlendMode(BlendMode::Alpha, 999); // clamped to 255: solid
    DrawRectangle(80, 10, 90, 20, ColorOf(0, 255, 0), 1);
    SetBlendMode(BlendMode::Opaque, 0);
    DrawRectangle(0, 470, 5, 480, ColorOf(1, 2, 3), 1); // opaque again despite opacity 0
    FlipScreen();
    // A second frame with nothing drawn, to show that ClearScreen removes all of frame 0.
    ClearScreen();
    FlipScreen();

    Shot shot(dir.file("frame0.png"));
    ASSERT_NE(shot.s, nullptr) << "no screenshot written for frame 0";
    EXPECT_EQ(shot.s->w, 640);
    EXPECT_EQ(shot.s->h, 480);
    const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    ExpectPixel(shot, 10, 10, red, "filled box top-left");
    ExpectPixel(shot, 19, 19, red, "filled box last pixel");
    ExpectPixel(shot, 20, 19, black, "filled box right end is open");
    ExpectPixel(shot, 19, 20, black, "filled box bottom end is open");
    EXPECT_EQ(shot.count(10, 10, 20, 20, red), 100);
    ExpectPixel(shot, 40, 10, blue, "outline corner");
    ExpectPixel(shot, 49, 19, blue, "outline far corner");
    ExpectPixel(shot, 45, 15, black, "outline is hollow");
    ExpectPixel(shot, 50, 15, black, "outline right end is open");
    ExpectPixel(shot, 101, 100, red, "image opaque pixel");
    ExpectPixel(shot, 102, 100, black, "image see-through pixel");
    ExpectPixel(shot, 102, 110, green, "image drawn solid");
    const Rgb region[4] = {red, green, blue, white};
    for (int i = 0; i < 4; ++i) {
        // Both draws read row 1 of the sheet. Mirrored, column i shows source column 3 - i, so
        // white comes first.
        ExpectPixel(shot, 200 + i, 100, region[i], "region");
        ExpectPixel(shot, 200 + i, 110, region[3 - i], "mirrored region");
    }
    ExpectPixel(shot, 300, 100, red, "cell (1,0)");
    ExpectPixel(shot, 301, 100, black, "cell (2,0) see-through");
    ExpectPixel(shot, 300, 101, green, "cell (1,1)");
    ExpectPixel(shot, 301, 101, blue, "cell (2,1)");
    ExpectPixel(shot, 302, 100, black, "nothing past the cell");
    // White at opacity 128 over black gives 255 * 128 / 255 = 128. The tolerance of 2 leaves room
    // for rounding.
    ExpectPixel(shot, 65, 15, {128, 128, 128}, "half-opaque white box", 2);
    ExpectPixel(shot, 100, 120, {128, 0, 0}, "half-opaque image", 2);
    ExpectPixel(shot, 85, 15, green, "opacity above 255 is solid");
    ExpectPixel(shot, 2, 475, {1, 2, 3}, "mode 0 is opaque");

    Shot next(dir.file("frame1.png"));
    ASSERT_NE(next.s, nullptr);
    EXPECT_EQ(next.count(0, 0, 640, 480, black), 640 * 480) << "frame 1 was cleared";
    EXPECT_EQ(PresentedFrameCount(), 2);
}

// A picture whose visible pixels sit inside a see-through border: every draw
// shows exactly what the whole picture would, blended or solid, plain or mirrored.
TEST_F(Headless, PictureWithSeeThroughBorderDrawsAsAWhole) {
    // A short name keeps the pixel table readable. The visible box covers columns 1 to 3 of rows 1
    // and 2, with green hidden under the border around it.
    constexpr uint32_t C = ClearGreen;
    WritePng(dir.file("Data/テクスチャ/framed.png"), 6, 4,
             {C, C, C, C, C, C, C, Red, Green, Blue, C, C, C, White, Red, Green, C, C, C, C, C, C, C, C});
    // The rows give the expected result on screen, one letter per pixel. For a whole draw the
    // source position is not used, but w is still needed to find the pixel just past the right
    // edge.
    struct Case {
        const char* what;
        bool whole; // DrawImage instead of a region
        int src_x, src_y, w, h, transparent, mirrored;
        std::vector<std::string> rows; // '.' black, 'g' green, R G B W
    };
    // Worked example for the region past the right edge: columns 2 to 7 of row 1 are asked for,
    // and 6 and 7 do not exist. Read forwards that is G, B and four blanks; mirrored it becomes
    // "....BG". The blanks keep their width, so the visible pixels land at the far end and not at
    // the start.
    const std::vector<Case> cases = {
        {"whole, blended", true, 0, 0, 6, 4, 1, 0, {"......", ".RGB..", ".WRG..", "......"}},
        {"whole, solid", true, 0, 0, 6, 4, 0, 0, {"gggggg", "gRGBgg", "gWRGgg", "gggggg"}},
        {"region across the box's left edge", false, 0, 1, 3, 1, 1, 0, {".RG"}},
        {"the same, mirrored", false, 0, 1, 3, 1, 1, 1, {"GR."}},
        {"region past the picture's right edge, mirrored", false, 2, 1, 6, 2, 1, 1, {"....BG", "....GR"}},
        {"region in the see-through border", false, 4, 0, 2, 4, 1, 0, {"..", "..", "..", ".."}},
        {"the same, solid", false, 4, 0, 2, 4, 0, 0, {"gg", "gg", "gg", "gg"}},
        {"solid region over the box's corner", false, 0, 0, 2, 2, 0, 0, {"gg", "gR"}},
    };
    config.screenshots = {{0, dir.file("frame0.png")}};
    Start();
    int framed = LoadImage("Data\\テクスチャ\\framed.png");
    ASSERT_EQ(AsyncLoadState(framed), 0);
    StartFrameNumbering();
    ClearScreen();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The cases sit 10 pixels apart and are at most 4 rows high, so they cannot touch each
        // other. The checking loop below must use the same formula.
        int y = 10 + 10 * int(i);
        if (c.whole) {
            DrawImage(10, y, framed, c.transparent);
        } else {
            DrawImageRegion(10, y, c.src_x, c.src_y, c.w, c.h, framed, c.transparent, c.mirrored);
        }
    }
    FlipScreen();

    Shot shot(dir.file("frame0.png"));
    ASSERT_NE(shot.s, nullptr);
    // 'g' and 'G' are the same colour. The two letters only show the reader whether the green
    // comes from the border or from a visible pixel.
    const std::map<char, Rgb> colours = {{'.', {0, 0, 0}},   {'g', {0, 255, 0}}, {'R', {255, 0, 0}},
                                         {'G', {0, 255, 0}}, {'B', {0, 0, 255}}, {'W', {255, 255, 255}}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        int y = 10 + 10 * int(i);
        for (int row = 0; row < int(c.rows.size()); ++row) {
            for (int col = 0; col < int(c.rows[size_t(row)].size()); ++col)
                ExpectPixel(shot, 10 + col, y + row, colours.at(c.rows[size_t(row)][size_t(col)]), c.what);
            // The pixels just left and right of the area must stay black, which catches a draw
            // that is shifted or too wide.
            ExpectPixel(shot, 9, y + row, colours.at('.'), c.what);
            ExpectPixel(shot, 10 + c.w, y + row, colours.at('.'), c.what);
        }
    }
}

TEST_F(Headless, TextIsDrawnWithItsOutlineAndCached) {
    config.screenshots = {{0, dir.file("text.png")}};
    Start();
    int hard = CreateFont("ＭＳ ゴシック", 20, -1, 1, -1, -1, 0);
    int smooth = CreateFont("ＭＳ ゴシック", 32, -1, 19, -1, 2, 0);
    ASSERT_GE(hard, 0);
    ASSERT_GE(smooth, 0);

    // Advance widths: a full-width kana is twice a half-width letter in a gothic face.
    int a = TextWidth("A", 1, hard), kana = TextWidth("あ", 3, hard);
    EXPECT_GT(a, 0);
    // The length is given in bytes: one kana is 3 bytes of UTF-8, so the string of two kana and an
    // A below is 7 bytes long, and its first 3 bytes are one kana.
    EXPECT_EQ(kana, 2 * a);
    EXPECT_EQ(TextWidth("ああA", 7, hard), 2 * kana + a);
    EXPECT_EQ(TextWidth("ああA", 3, hard), kana) << "only the given bytes count";
    EXPECT_EQ(TextWidth("A", 100, hard), a) << "length past the end stops at the end";
    // A handle that belongs to no font measures as 0.
    EXPECT_EQ(TextWidth("A", 1, 12345), 0);

    StartFrameNumbering();
    ClearScreen();
    // The counter keeps a running total, so the checks look at the difference.
    long long before = TextRenderCount();
    // Six draws of two different texts, which may add only two renderings.
    for (int i = 0; i < 3; ++i) {
        DrawText(100, 100, "読み込み中...", ColorOf(255, 255, 255), hard, ColorOf(255, 0, 0));
        DrawText(100, 200, "Enterキーでスタート", ColorOf(255, 255, 255), smooth, ColorOf(0, 0, 255));
    }
    EXPECT_EQ(TextRenderCount() - before, 2) << "the same texts drawn again are not rasterised again";
    DrawText(100, 300, "読み込み中...", ColorOf(0, 255, 0), hard, ColorOf(255, 0, 0));
    EXPECT_EQ(TextRenderCount() - before, 3) << "another colour is another text";
    // No font is passed here, so this draws with the default one; it is placed clear of the areas
    // counted below.
    DrawFormattedText(400, 400, ColorOf(255, 255, 0), "%.2fFPS", 59.94);
    FlipScreen();

    Shot shot(dir.file("text.png"));
    ASSERT_NE(shot.s, nullptr);
    // The length has to be in bytes, which strlen gives; the number of characters would cut the
    // text short.
    int w = TextWidth("読み込み中...", int(std::strlen("読み込み中...")), hard);
    // The hard-edged font has only pure white and pure red pixels: no smoothing.
    int white = shot.count(100, 100, 100 + w, 120, {255, 255, 255});
    // One pixel more than the text box on the left, right and top, to take in the outline.
    int red = shot.count(99, 99, 101 + w, 122, {255, 0, 0});
    int other = shot.count(99, 99, 101 + w, 122, {0, 0, 0});
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50) << "the outline is drawn in the edge colour";
    // The area is 99 up to 101 + w, so w + 2 columns, and 99 up to 122, so 23 rows. White was
    // counted in the smaller box, so white outside it would break the sum just as a blended shade
    // would.
    EXPECT_EQ(white + red + other, (w + 2) * 23) << "hard-edged text has no blended pixels";
    EXPECT_EQ(shot.count(0, 0, 99, 480, {255, 255, 255}), 0) << "nothing left of the glyph box's edge";
    EXPECT_EQ(shot.count(0, 0, 640, 98, {255, 0, 0}), 0) << "outline starts one pixel above y";
    // Smoothed text has in-between shades; its outline is blue.
    EXPECT_GT(shot.count(100, 200, 400, 240, {255, 255, 255}), 50);
    // Smoothing mixes the outline with its surroundings, so shades within 40 of pure blue count
    // too.
    EXPECT_GT(shot.count(98, 198, 400, 242, {0, 0, 255}, 40), 50);
    EXPECT_GT(shot.count(400, 400, 640, 420, {255, 255, 0}), 20) << "formatted text in the default font";
}

TEST(FontLookup, TheGothicFaceIsAnInstalledJapaneseFace) {
    std::string file = FindGothicFontFile();
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // fonts-ipafont-gothic is installed on every machine the game is built on: it comes first.
    EXPECT_NE(file.find("ipag"), std::string::npos) << file;
    // The check above would also accept "ipagp", since that name contains "ipag", so it has to be
    // ruled out separately.
    EXPECT_EQ(file.find("ipagp"), std::string::npos) << "the proportional face is not the gothic face: " << file;
}

TEST_F(Headless, LoadsFailForMissingAndUndecodableFilesInBothModes) {
    WritePng(dir.file("Data/テクスチャ/ok.png"), 2, 2, {Red, Red, Red, Red});
    WriteWav(dir.file("Data/効果音/ok.wav"), 2000);
    e2e::WriteFile(dir.file("Data/テクスチャ/bad.png"), "not a picture");
    e2e::WriteFile(dir.file("Data/効果音/bad.mp3"), std::string(300 * 1024, 'x')); // long: streamed, still checked
    Start();
    // The same six files are loaded at once and in the background, and both ways must end in the
    // same states.
    for (int async : {0, 1}) {
        SetAsyncLoading(async);
        int images[3] = {LoadImage("Data\\テクスチャ\\ok.png"), LoadImage("Data\\テクスチャ\\missing.png"),
                         LoadImage("Data\\テクスチャ\\bad.png")};
        int sounds[3] = {LoadSound("Data\\効果音\\ok.wav", 3, SoundKind::Effect),
                         LoadSound("Data\\効果音\\missing.mp3", 3, SoundKind::Effect),
                         LoadSound("Data\\効果音\\bad.mp3", 3, SoundKind::Music)};
        // Switched off before waiting: loads already under way still have to finish, as the count
        // below shows.
        SetAsyncLoading(0);
        // Gives up after 1000 rounds of 2 ms, so a stuck loader fails the test and does not hang
        // it.
        for (int i = 0; i < 1000 && PendingAsyncLoads() > 0; ++i) SDL_Delay(2);
        ASSERT_EQ(PendingAsyncLoads(), 0) << "async " << async;
        // 0 stands for loaded and -1 for failed, whether the file is missing or cannot be decoded.
        const int expected[3] = {0, -1, -1};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(AsyncLoadState(images[i]), expected[i]) << "async " << async << " image " << i;
            EXPECT_EQ(AsyncLoadState(sounds[i]), expected[i]) << "async " << async << " sound " << i;
        }
        // AsyncLoadState takes either kind of handle, so a number in use for both would be
        // ambiguous.
        EXPECT_NE(images[0], sounds[0]) << "a picture and a sound never share a handle";
    }
}

TEST_F(Headless, AsyncLoadsReturnAtOnceAndFinishInTheBackground) {
    // Eight pictures of this size keep the loader busy long enough for the count below to catch it
    // at work.
    std::vector<uint32_t> big(512 * 512, Blue);
    for (int i = 0; i < 8; ++i) WritePng(dir.file("Data/テクスチャ/p" + std::to_string(i) + ".png"), 512, 512, big);
    config.screenshots = {{0, dir.file("shot.png")}};
    Start();
    SetAsyncLoading(1);
    std::vector<int> handles;
    for (int i = 0; i < 8; ++i)
        handles.push_back(LoadImage(("Data\\テクスチャ\\p" + std::to_string(i) + ".png").c_str()));
    SetAsyncLoading(0);
    int first = PendingAsyncLoads();
    EXPECT_GT(first, 0) << "the loads were not left to the background";
    EXPECT_LE(first, 8);
    int last = first;
    // Ends when the count reaches zero. SDL_Delay passes real time, which the loader needs; the
    // kit's own clock does not move by itself in headless mode.
    while (int pending = PendingAsyncLoads()) {
        EXPECT_LE(pending, last) << "the pending count only falls";
        last = pending;
        SDL_Delay(1);
    }
    for (int h : handles) EXPECT_EQ(AsyncLoadState(h), 0);
    StartFrameNumbering();
    DrawImage(0, 0, handles.back(), 1);
    FlipScreen();
    Shot shot(dir.file("shot.png"));
    ASSERT_NE(shot.s, nullptr);
    // The picture is 512 pixels high but the screen only 480, so the lower 32 rows fall outside.
    EXPECT_EQ(shot.count(0, 0, 512, 480, {0, 0, 255}), 512 * 480);
}

// Fatal paths end the process with exit(); a background loader must not turn that into an abort.
TEST_F(Headless, ExitWhileLoadingInTheBackgroundEndsCleanly) {
    // The files are written before the child process starts, so it finds them ready. Start is
    // called inside the child, so the loader belongs to the process that exits.
    std::vector<uint32_t> big(512 * 512, Blue);
    for (int i = 0; i < 6; ++i) WritePng(dir.file("Data/テクスチャ/p" + std::to_string(i) + ".png"), 512, 512, big);
    EXPECT_EXIT(
        {
            Start();
            SetAsyncLoading(1);
            for (int i = 0; i < 6; ++i) LoadImage(("Data\\テクスチャ\\p" + std::to_string(i) + ".png").c_str());
            LoadImage("Data\\テクスチャ\\missing.png");
            SetAsyncLoading(0);
            std::exit(255);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(Headless, SoundsPlayUpToTheirBuffersAndMusicReplacesMusic) {
    // The sample count is the rate times the seconds: 22050 * 2 lasts 2 s, and 22050 * 8 lasts 8
    // s. The sounds must outlast the checks, or a voice that ended by itself would look like one
    // that was stopped.
    WriteWav(dir.file("Data/効果音/beep.wav"), 22050 * 2); // 2 s
    WriteWav(dir.file("Data/効果音/one.wav"), 22050 * 2);
    WriteWav(dir.file("Data/効果音/song1.wav"), 22050 * 8); // 350 KB, as large as music
    WriteWav(dir.file("Data/効果音/song2.wav"), 22050 * 8);
    WriteWav(dir.file("Data/効果音/long.wav"), 22050 * 8);
    Start();
    // The second argument is the number of buffers, the most voices this sound can have at once.
    int beep = LoadSound("Data\\効果音\\beep.wav", 3, SoundKind::Effect);
    int one = LoadSound("Data\\効果音\\one.wav", 1, SoundKind::Effect);
    int song1 = LoadSound("Data\\効果音\\song1.wav", 3, SoundKind::Music);
    int song2 = LoadSound("Data\\効果音\\song2.wav", 3, SoundKind::Music);
    int long_effect = LoadSound("Data\\効果音\\long.wav", 3, SoundKind::Effect);
    for (int h : {beep, one, song1, song2, long_effect}) ASSERT_EQ(AsyncLoadState(h), 0);

    for (int i = 0; i < 5; ++i) PlaySound(beep, 1, 1);
    EXPECT_EQ(SoundVoicesPlaying(beep), 3) << "three buffers sound three times at most";
    PlaySound(one, 1, 1);
    // With a single buffer, the second call must not add a voice.
    PlaySound(one, 1, 1);
    EXPECT_EQ(SoundVoicesPlaying(one), 1);
    StopSound(beep);
    EXPECT_EQ(SoundVoicesPlaying(beep), 0);
    EXPECT_TRUE(SoundIsPlaying(one)) << "stopping one sound leaves the others";

    PlaySound(song1, 3, 1);
    EXPECT_TRUE(SoundIsPlaying(song1));
    PlaySound(song2, 3, 1);
    EXPECT_TRUE(SoundIsPlaying(song2));
    EXPECT_FALSE(SoundIsPlaying(song1)) << "one music track at a time";
    // Song 1 has already been replaced, so stopping it must not reach through to the track that
    // took its place.
    StopSound(song1);
    EXPECT_TRUE(SoundIsPlaying(song2)) << "stopping a track that is not playing leaves the music";
    // This file is as long as the songs, so only the SoundKind given at loading tells them apart.
    // Two voices at once show that the music rule was not applied to it.
    PlaySound(long_effect, 1, 1);
    PlaySound(long_effect, 1, 1);
    EXPECT_EQ(SoundVoicesPlaying(long_effect), 2) << "an effect as large as music is still an effect";
    EXPECT_TRUE(SoundIsPlaying(song2)) << "an effect never stops the music";
    SetSoundVolume(160, song2);
    // Silences a track that is not playing. No volume is read back; the calls just have to go
    // through.
    SetSoundVolume(0, song1);
    StopSound(song2);
    EXPECT_FALSE(SoundIsPlaying(song2));
    PlaySound(12345, 1, 1); // not a sound: nothing happens
}

// Keys come from the script by frame number, sampled once per frame, and a
// record of them replays the same.
TEST_F(Headless, ScriptedKeysFollowFrameNumbersAndRecordReplaysThem) {
    // A line holds until the next one takes over, so Right alone covers frames 3 and 4.
    e2e::WriteFile(dir.file("in.keys"), "# test\n0 -\n2 Z+Right\n3 Right\n5 -\n6 Escape\n");
    config.input_script_path = dir.file("in.keys");
    config.record_path = dir.file("out.keys");
    config.no_draw = true;
    Start();
    EXPECT_EQ(ProcessMessages(), 0);
    EXPECT_EQ(IsKeyDown(KeyZ), 0) << "no keys before numbering";
    // Flips before StartFrameNumbering leave the count at 0, so the length of a loading screen
    // cannot shift the script.
    FlipScreen(); // the loading screen: not numbered
    FlipScreen();
    EXPECT_EQ(PresentedFrameCount(), 0);
    StartFrameNumbering();
    std::vector<std::string> seen;
    for (int f = 0; f < 8; ++f) {
        ProcessMessages();
        // The keys are gathered twice per frame into one string, so a steady frame reads as a
        // doubled text such as "ZRightZRight"; a change between the two calls would show.
        std::string keys;
        for (int code : {KeyZ, KeyRight, KeyEscape})
            if (IsKeyDown(code)) keys += ScanCodeToKeyName(code);
        ProcessMessages(); // a second call in the same frame sees the same keys
        for (int code : {KeyZ, KeyRight, KeyEscape})
            if (IsKeyDown(code)) keys += ScanCodeToKeyName(code);
        seen.push_back(keys);
        FlipScreen();
    }
    // Frames 0 to 7. The last line of the script has no successor, so Escape is still held in
    // frame 7.
    const std::vector<std::string> want = {"",           "", "ZRightZRight", "RightRight",
                                           "RightRight", "", "EscapeEscape", "EscapeEscape"};
    EXPECT_EQ(seen, want);
    // Ends the kit before the record is read, so that the comparison sees the finished file.
    EndKit();
    // The record holds changes only: frames 1, 4 and 7 repeat the keys before them and have no
    // line. The script's comment is not copied.
    EXPECT_EQ(e2e::ReadFile(dir.file("out.keys")), "0 -\n2 Z+Right\n3 Right\n5 -\n6 Escape\n");
}

TEST_F(Headless, BadScriptIsReportedBeforeTheKitStarts) {
    e2e::WriteFile(dir.file("bad.keys"), "0 Z\n1 Jump\n");
    config.input_script_path = dir.file("bad.keys");
    ConfigureMedia(config);
    EXPECT_EQ(MediaConfigError().rfind(dir.file("bad.keys") + ":2:", 0), 0u) << MediaConfigError();
    config.input_script_path = dir.file("none.keys");
    ConfigureMedia(config);
    EXPECT_NE(MediaConfigError(), "");
    // Without a script path the next ConfigureMedia must also clear the error that the last one
    // left.
    config.input_script_path.clear();
    ConfigureMedia(config);
    EXPECT_EQ(MediaConfigError(), "");
}

namespace hooks {
// The hooks are plain functions, so what they see has to go into variables outside the test.
std::vector<long long> frames;
std::vector<std::string> events;
void OnFrame(long long f) {
    frames.push_back(f);
    events.push_back("frame " + std::to_string(f));
}
void OnExit() { events.push_back("exit"); }
} // namespace hooks

TEST_F(Headless, HooksSeeNumberedFramesAndExitHookRunsOnce) {
    Start();
    // The lists outlive a test, so they are emptied before the hooks are set.
    hooks::frames.clear();
    hooks::events.clear();
    SetFramePresentedHook(hooks::OnFrame);
    SetExitHook(hooks::OnExit);
    // Comes before numbering, so the hook must not be called for it.
    FlipScreen();
    StartFrameNumbering();
    for (int i = 0; i < 3; ++i) FlipScreen();
    EXPECT_EQ(hooks::frames, (std::vector<long long>{0, 1, 2}));
    EndKit();
    // The second call must not run the exit hook again; the list below has a single "exit".
    EndKit();
    EXPECT_EQ(hooks::events, (std::vector<std::string>{"frame 0", "frame 1", "frame 2", "exit"}));
    // Takes the hook out again so that it is not left behind for later tests.
    SetFramePresentedHook(nullptr);
}

namespace end_after {
std::string shot_path;
// Runs in the child process and reports through standard error, which the parent can match.
// Testing for the file at this moment shows whether the screenshot is written before the hook is
// called.
void OnFrame(long long f) {
    std::fprintf(stderr, "presented %lld screenshot %s\n", f, e2e::FileExists(shot_path) ? "saved" : "missing");
}
} // namespace end_after

TEST_F(Headless, EndAfterFramesEndsTheProcessAfterTheLastFrame) {
    config.end_after_frames = 3;
    config.screenshots = {{2, dir.file("last.png")}};
    config.no_draw = true;
    // The exit code 0 shows that the third FlipScreen ended the process, since running on through
    // the loop would give 7. The $ at the end of the pattern allows no output after frame 2.
    EXPECT_EXIT(
        {
            end_after::shot_path = dir.file("last.png");
            Start();
            SetFramePresentedHook(end_after::OnFrame);
            StartFrameNumbering();
            for (int i = 0; i < 10; ++i) FlipScreen();
            std::exit(7);
        },
        ::testing::ExitedWithCode(0), "presented 1 screenshot missing\npresented 2 screenshot saved\n$");
}

TEST_F(Headless, VirtualClockMovesOnlyBySleeps) {
    Start();
    int t0 = Milliseconds();
    EXPECT_EQ(t0, 0);
    // Real time passes here, but the virtual clock must not notice.
    SDL_Delay(20);
    EXPECT_EQ(Milliseconds(), 0);
    SleepMilliseconds(16);
    // A negative sleep must not turn the clock back: 16 + 1 = 17.
    SleepMilliseconds(-5);
    SleepMilliseconds(1);
    EXPECT_EQ(Milliseconds(), 17);
}

TEST_F(Headless, BoxesGoToStandardErrorAndQuestionsTakeTheConfiguredAnswer) {
    // -1 means no answer was configured: the question is then printed and counts as no. With 0 or
    // 1 it is answered without any output.
    for (int answer : {-1, 0, 1}) {
        config.fullscreen_answer = answer;
        Start();
        ::testing::internal::CaptureStderr();
        ShowErrorBox("テクスチャの読み込みに失敗しました。");
        int yes = AskQuestion("フルスクリーンモードにしますか？");
        std::string err = ::testing::internal::GetCapturedStderr();
        // Each line starts with the caption that Start set as the window title.
        std::string expected = "ポルンカ!! ver.1.01: テクスチャの読み込みに失敗しました。\n";
        if (answer == -1) expected += "ポルンカ!! ver.1.01: フルスクリーンモードにしますか？\n";
        EXPECT_EQ(err, expected) << "answer " << answer;
        EXPECT_EQ(yes, answer == 1 ? 1 : 0) << "answer " << answer;
        EXPECT_EQ(SetWindowedMode(answer == 1 ? 0 : 1), 0);
        // Ends the kit in each round, so the next Start begins afresh with the new answer.
        EndKit();
    }
}

TEST_F(Headless, OpenDocumentNamesTheAbsolutePath) {
    Start();
    ::testing::internal::CaptureStderr();
    OpenDocument("ポルンカ!!説明書.html");
    std::string err = ::testing::internal::GetCapturedStderr();
    // The expected path is made absolute and given forward slashes, the form in which the message
    // names it.
    std::string base = std::filesystem::absolute(dir.path()).generic_string();
    EXPECT_EQ(err, "open document: " + base + "/ポルンカ!!説明書.html\n");
}

TEST(RandomUpTo, StaysInRangeCoversItAndRepeatsForOneSeed) {
    MediaConfig config;
    config.has_seed = true;
    // A fixed seed makes the spread checked below the same on each run, so the test cannot fail by
    // chance.
    config.seed = 12345;
    ConfigureMedia(config);
    std::vector<int> first;
    std::vector<int> counts(30, 0);
    for (int i = 0; i < 30000; ++i) {
        // Both ends belong to the range: 0 to 29 is 30 values.
        int v = RandomUpTo(29);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 29);
        ++counts[size_t(v)];
        if (i < 50) first.push_back(v);
    }
    // 30000 draws over 30 values should give about 1000 each. The standard deviation is near 31,
    // so 150 allows almost five of them.
    for (int v = 0; v < 30; ++v) EXPECT_NEAR(counts[size_t(v)], 1000, 150) << "value " << v;
    for (int n : {0, -3}) EXPECT_EQ(RandomUpTo(n), 0);
    EXPECT_LE(RandomUpTo(1), 1);

    // Handing over the same config again restarts the sequence from its seed.
    ConfigureMedia(config);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(RandomUpTo(29));
    EXPECT_EQ(first, again) << "the same seed gives the same numbers";

    config.seed = 12346;
    ConfigureMedia(config);
    std::vector<int> other;
    for (int i = 0; i < 50; ++i) other.push_back(RandomUpTo(29));
    EXPECT_NE(first, other);
}

TEST(GamePaths, ResolveAgainstTheBaseDirectoryWithHostSeparators) {
    e2e::TempDir dir;
    MediaConfig config;
    config.base_dir = dir.path();
    ConfigureMedia(config);
    std::string base = std::filesystem::absolute(dir.path()).generic_string() + "/";
    EXPECT_EQ(BaseDirectory(), base);
    // Backslashes become slashes, a leading ".\" is dropped, and an absolute path is left as it
    // is, without the base in front.
    const std::pair<const char*, std::string> cases[] = {
        {"save.dat", base + "save.dat"},
        {"Data\\マップデータ\\ステージ01.fmf", base + "Data/マップデータ/ステージ01.fmf"},
        {"Data/テクスチャ/少女.png", base + "Data/テクスチャ/少女.png"},
        {".\\save.dat", base + "save.dat"},
        {"/tmp/x.pnksd", "/tmp/x.pnksd"},
    };
    for (const auto& [game, host] : cases) EXPECT_EQ(ResolveGamePath(game), host) << game;

    config.base_dir = dir.path() + "/";
    ConfigureMedia(config);
    EXPECT_EQ(BaseDirectory(), base) << "one trailing slash";

    config.base_dir.clear();
    ConfigureMedia(config);
    std::string program_dir = BaseDirectory();
    EXPECT_EQ(program_dir.back(), '/');
    // Compares the folders themselves and not their spelling, so a symbolic link in the path does
    // no harm.
    EXPECT_TRUE(std::filesystem::equivalent(program_dir, std::filesystem::read_symlink("/proc/self/exe").parent_path()))
        << "without --base-dir the program's own folder: " << program_dir;
}

TEST(GameFiles, ReadSeekAndSizeThroughGamePaths) {
    e2e::TempDir dir;
    std::filesystem::create_directories(dir.file("Data/マップデータ"));
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end: 4 letters, 4 bytes and "xyz" make 11.
    e2e::WriteFile(dir.file("Data/マップデータ/ステージ01.fmf"), std::string("FMF_\x01\x02\x03\x00xyz", 11));
    MediaConfig config;
    config.base_dir = dir.path();
    ConfigureMedia(config);

    // 0 reports failure, so no open file may have that handle.
    EXPECT_EQ(FileOpen("Data\\マップデータ\\ステージ99.fmf"), 0);
    int f = FileOpen("Data\\マップデータ\\ステージ01.fmf");
    ASSERT_NE(f, 0);
    EXPECT_EQ(FileSize(f), 11);
    char buf[32] = {};
    EXPECT_EQ(FileRead(buf, 4, f), 4);
    EXPECT_EQ(std::string(buf, 4), "FMF_");
    // 32 bytes are asked for, but after the first 4 only 11 - 4 = 7 are left.
    EXPECT_EQ(FileRead(buf, 32, f), 7) << "a short read returns what was there";
    EXPECT_EQ(std::string(buf, 7), std::string("\x01\x02\x03\x00xyz", 7));
    EXPECT_EQ(FileRead(buf, 32, f), 0);
    // The offset counts from the start of the file, so 8 lands on "xyz". The seek also has to work
    // after the end was reached.
    EXPECT_EQ(FileSeek(f, 8), 0);
    EXPECT_EQ(FileRead(buf, 3, f), 3);
    EXPECT_EQ(std::string(buf, 3), "xyz");
    int g = FileOpen("Data\\マップデータ\\ステージ01.fmf");
    EXPECT_NE(g, f) << "two open files have two handles";
    FileClose(f);
    EXPECT_EQ(FileRead(buf, 4, f), 0) << "a closed handle reads nothing";
    EXPECT_EQ(FileSeek(f, 0), -1);
    // The second handle has its own position and still reads after the first was closed.
    EXPECT_EQ(FileRead(buf, 4, g), 4);
    FileClose(g);
    // Closing a handle a second time must do no harm.
    FileClose(g);
}

TEST(OpenDocumentUrl, PercentEncodesEverythingButPlainPathCharacters) {
    // The encoding goes byte by byte, so the kana becomes its three UTF-8 bytes, %E3%83%9D.
    // Slashes and dots stay, while the space and the exclamation mark are encoded.
    EXPECT_EQ(PercentEncodedFileUrl("/home/a b/ポ!.html"), "file:///home/a%20b/%E3%83%9D%21.html");
    // A drive path gets a third slash in front and forward slashes inside. Its colon stays, but
    // the semicolon becomes %3B.
    EXPECT_EQ(PercentEncodedFileUrl("C:\\Games\\x;y.html"), "file:///C:/Games/x%3By.html");
}

} // namespace

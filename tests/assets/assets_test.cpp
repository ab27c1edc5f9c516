// The generated pictures, sounds and manual, checked as the game will use
// them: every rectangle the game draws from holds a picture, solid tiles fill
// their cell, spikes point the way their code says, overlays leave the stage
// visible, sounds decode at sane lengths without clipping, music loops without
// a click, and the data build gives the same bytes every time.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace fs = std::filesystem;

namespace {

std::string Texture(const std::string& name) { return e2e::GameBinDir() + "/Data/テクスチャ/" + name; }

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    int Opaque(int x, int y, int rw, int rh) const {
        int n = 0;
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) n += Alpha(i, j) != 0;
        return n;
    }
    std::vector<uint8_t> Region(int x, int y, int rw, int rh) const {
        std::vector<uint8_t> out;
        for (int j = y; j < y + rh; ++j) out.insert(out.end(), Pixel(x, j), Pixel(x, j) + 4 * rw);
        return out;
    }
};

Picture Load(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        ADD_FAILURE() << "cannot load " << path << ": " << IMG_GetError();
        return p;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    p.w = s->w;
    p.h = s->h;
    p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * p.w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    p.w * 4);
    SDL_FreeSurface(s);
    return p;
}

struct Rect {
    int x, y, w, h;
};

} // namespace

TEST(Pictures, EachFileHasTheSizeOfItsSheet) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {
        {"少女.png", 128, 32},
        {"マップパーツ.png", 512, 64},
        {"カウントバルーン.png", 640, 96},
        {"タイトル画面オブジェ.png", 256, 64},
        {"ステージ選択オブジェ.png", 540, 440},
        {"ステージ選択オブジェ2.png", 540, 240},
        {"背景01.png", 640, 480},
        {"背景02.png", 640, 480},
        {"背景03.png", 640, 480},
        {"背景04.png", 640, 480},
        {"背景05.png", 640, 480},
        {"タイトル画面.png", 640, 480},
        {"ステージ選択背景.png", 640, 480},
        {"ゲームオーバー.png", 640, 480},
        {"ステージクリア.png", 640, 480},
        {"ステージクリア2.png", 640, 480},
        {"オールステージクリア.png", 640, 480},
        {"一時停止.png", 640, 480},
    };
    for (const Case& c : cases) {
        const Picture p = Load(Texture(c.name));
        EXPECT_EQ(p.w, c.w) << c.name;
        EXPECT_EQ(p.h, c.h) << c.name;
    }
    // A small drop of blood, and an icon of a size window systems take.
    const Picture blood = Load(Texture("血.png"));
    EXPECT_TRUE(blood.w >= 2 && blood.w <= 5 && blood.h >= 2 && blood.h <= 5) << blood.w << "x" << blood.h;
    EXPECT_GT(blood.Opaque(0, 0, blood.w, blood.h), 0);
    const Picture icon = Load(e2e::GameBinDir() + "/Data/アイコン.png");
    EXPECT_TRUE((icon.w == 32 && icon.h == 32) || (icon.w == 64 && icon.h == 64)) << icon.w << "x" << icon.h;
}

// Every rectangle the game cuts from a sheet must hold a picture of its own:
// a frame that is empty or a copy of its neighbour shows up as a vanished or
// frozen sprite in play.
TEST(Pictures, EveryRectangleTheGameDrawsHoldsItsOwnPicture) {
    struct Sheet {
        const char* name;
        std::vector<Rect> rects;
        int min_opaque;
    };
    std::vector<Sheet> sheets;
    sheets.push_back(
        {"少女.png", {{0, 0, 16, 32}, {16, 0, 16, 32}, {32, 0, 16, 32}, {48, 0, 16, 32}, {96, 0, 32, 32}}, 150});
    std::vector<Rect> parts;
    for (int x = 0; x < 512; x += 32) parts.push_back({x, 0, 32, 32});
    for (int x = 0; x < 96; x += 32) parts.push_back({x, 32, 32, 32});
    parts.push_back({96, 32, 12, 12});
    sheets.push_back({"マップパーツ.png", parts, 40});
    std::vector<Rect> balloons;
    for (int k = 0; k < 36; ++k) balloons.push_back(k < 20 ? Rect{32 * k, 0, 32, 48} : Rect{32 * (k - 20), 48, 32, 48});
    for (int x = 512; x < 640; x += 32) balloons.push_back({x, 48, 32, 48});
    sheets.push_back({"カウントバルーン.png", balloons, 20});
    sheets.push_back(
        {"タイトル画面オブジェ.png",
         {{0, 0, 64, 64}, {64, 0, 32, 64}, {96, 0, 32, 64}, {128, 0, 32, 64}, {160, 0, 32, 64}, {192, 0, 64, 64}},
         300});
    std::vector<Rect> buttons, custom;
    for (int k = 0; k < 30; ++k) {
        buttons.push_back({90 * (k % 6), 40 * (k / 6), 90, 40});
        buttons.push_back({90 * (k % 6), 200 + 40 * (k / 6), 90, 40});
        custom.push_back({90 * (k % 6), 40 * (k / 6), 90, 40});
    }
    buttons.push_back({0, 400, 90, 40});
    custom.push_back({0, 200, 90, 40});
    sheets.push_back({"ステージ選択オブジェ.png", buttons, 800});
    sheets.push_back({"ステージ選択オブジェ2.png", custom, 800});

    for (const Sheet& sheet : sheets) {
        const Picture p = Load(Texture(sheet.name));
        if (p.w == 0) continue;
        std::set<std::vector<uint8_t>> seen;
        for (const Rect& r : sheet.rects) {
            EXPECT_GE(p.Opaque(r.x, r.y, r.w, r.h), sheet.min_opaque) << sheet.name << " at " << r.x << "," << r.y;
            EXPECT_TRUE(seen.insert(p.Region(r.x, r.y, r.w, r.h)).second)
                << sheet.name << ": the picture at " << r.x << "," << r.y << " repeats an earlier one";
        }
    }
}

// Solid tiles fill their whole cell, as the collision does; a spike's flat
// base is a full edge on the side opposite its point, and its pointed edge is
// mostly open.
TEST(Pictures, SolidTilesFillTheirCellAndSpikesPointTheirWay) {
    const Picture p = Load(Texture("マップパーツ.png"));
    ASSERT_EQ(p.w, 512);
    const Rect solid[] = {{0, 0, 32, 32},   {192, 0, 32, 32}, {224, 0, 32, 32}, {320, 0, 32, 32}, {352, 0, 32, 32},
                          {384, 0, 32, 32}, {0, 32, 32, 32},  {32, 32, 32, 32}, {64, 32, 32, 32}};
    for (const Rect& r : solid) EXPECT_EQ(p.Opaque(r.x, r.y, 32, 32), 32 * 32) << "tile at " << r.x << "," << r.y;

    struct Spike {
        const char* name;
        int x;
        Rect base;
        Rect point;
    };
    const Spike spikes[] = {
        {"left", 32, {31, 0, 1, 32}, {0, 0, 1, 32}},
        {"right", 64, {0, 0, 1, 32}, {31, 0, 1, 32}},
        {"up", 96, {0, 31, 32, 1}, {0, 0, 32, 1}},
        {"down", 128, {0, 0, 32, 1}, {0, 31, 32, 1}},
    };
    for (const Spike& s : spikes) {
        EXPECT_EQ(p.Opaque(s.x + s.base.x, s.base.y, s.base.w, s.base.h), 32) << s.name << " spike base";
        EXPECT_LE(p.Opaque(s.x + s.point.x, s.point.y, s.point.w, s.point.h), 12) << s.name << " spike point";
    }
    // Key n and lock n share their hue: compare the most common opaque colour's dominant channel.
    auto dominant = [&](int x0) {
        long sum[3] = {0, 0, 0};
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i)
                if (p.Alpha(x0 + i, j))
                    for (int c = 0; c < 3; ++c) sum[c] += p.Pixel(x0 + i, j)[c];
        return static_cast<int>(std::max_element(sum, sum + 3) - sum);
    };
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dominant(320 + 32 * k), dominant(416 + 32 * k)) << "lock and key " << k + 1;
    EXPECT_NE(dominant(320), dominant(352));
    EXPECT_NE(dominant(352), dominant(384));
}

// Overlays are drawn over play: the lower half of the screen, where the girl
// usually stands, stays fully clear; the band is see-through; the lettering
// is solid.
TEST(Pictures, OverlaysLeaveTheMiddleOfTheScreenClear) {
    for (const char* name : {"ゲームオーバー.png", "ステージクリア.png", "ステージクリア2.png",
                             "オールステージクリア.png", "一時停止.png"}) {
        const Picture p = Load(Texture(name));
        if (p.w != 640) continue;
        EXPECT_EQ(p.Opaque(0, 240, 640, 240), 0) << name;
        int translucent = 0, solid = 0;
        for (int j = 0; j < 480; ++j)
            for (int i = 0; i < 640; ++i) {
                translucent += p.Alpha(i, j) > 0 && p.Alpha(i, j) < 200;
                solid += p.Alpha(i, j) == 255;
            }
        EXPECT_GT(translucent, 640 * 40) << name;
        EXPECT_GT(solid, 2000) << name << ": no lettering";
        EXPECT_LT(solid + translucent, 640 * 480 / 2) << name << ": covers too much of the stage";
    }
    for (const char* name : {"背景01.png", "背景02.png", "背景03.png", "背景04.png", "背景05.png", "タイトル画面.png",
                             "ステージ選択背景.png"}) {
        const Picture p = Load(Texture(name));
        if (p.w == 640) {
            EXPECT_EQ(p.Opaque(0, 0, 640, 480), 640 * 480) << name;
        }
    }
    // The select cursors are frames: the stage number under them stays visible.
    const Picture select = Load(Texture("ステージ選択オブジェ.png"));
    const Picture custom = Load(Texture("ステージ選択オブジェ2.png"));
    if (select.w == 540) {
        EXPECT_EQ(select.Opaque(20, 410, 50, 20), 0);
    }
    if (custom.w == 540) {
        EXPECT_EQ(custom.Opaque(20, 210, 50, 20), 0);
    }
}

namespace {

// MPEG audio frames of a file: sample rate, frame count (without the Info
// frame) and whether an Info/Xing frame leads.
struct Mp3Facts {
    bool ok = false;
    int rate = 0;
    int frames = 0;
    bool info_frame = false;
};

constexpr int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kRates[4] = {44100, 48000, 32000, 0};

Mp3Facts ScanMp3(const std::string& bytes) {
    Mp3Facts f;
    size_t at = 0;
    if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() > 10)
        at = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    bool first = true;
    while (at + 4 <= bytes.size()) {
        const auto b = [&](size_t k) { return static_cast<uint8_t>(bytes[at + k]); };
        if (b(0) != 0xff || (b(1) & 0xfe) != 0xfa) return f; // MPEG-1 Layer III only
        const int bitrate = kBitrates[b(2) >> 4], rate = kRates[(b(2) >> 2) & 3];
        if (bitrate == 0 || rate == 0) return f;
        const size_t length = 144000u * bitrate / rate + ((b(2) >> 1) & 1);
        if (first && (bytes.find("Info", at) < at + 64 || bytes.find("Xing", at) < at + 64))
            f.info_frame = true;
        else
            ++f.frames;
        first = false;
        f.rate = rate;
        at += length;
    }
    f.ok = at == bytes.size() && f.frames > 0;
    return f;
}

struct Decoded {
    std::vector<float> left; // first channel, -1..1
};

// Decodes through SDL_mixer, as the game's sound layer will.
Decoded Decode(const std::string& path) {
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        ADD_FAILURE() << "SDL_mixer cannot decode " << path << ": " << Mix_GetError();
        return d;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / 2 / channels;
    d.left.resize(frames);
    for (size_t k = 0; k < frames; ++k) d.left[k] = s[k * channels] / 32768.0f;
    Mix_FreeChunk(chunk);
    return d;
}

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_AUDIO);
        Mix_Init(MIX_INIT_MP3);
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

struct SoundCase {
    const char* path;
    double min_s, max_s;
    bool loops;
};
const SoundCase kSounds[] = {
    {"効果音/カーソル選択音.mp3", 0.03, 0.5, false}, {"効果音/カーソル決定音.mp3", 0.05, 0.8, false},
    {"効果音/ジャンプ.mp3", 0.05, 0.8, false},       {"効果音/ハテナブロック.mp3", 0.1, 1.5, false},
    {"効果音/アイテム入手.mp3", 0.1, 1.5, false},    {"効果音/風船入手.wav", 0.1, 1.5, false},
    {"効果音/ブロック破壊.wav", 0.1, 1.5, false},    {"効果音/ゲームオーバー.mp3", 0.5, 4.0, false},
    {"効果音/ステージクリア.mp3", 0.5, 4.0, false},  {"音楽/タイトルスクリーン.mp3", 20.0, 240.0, true},
    {"音楽/ゲームBGM.mp3", 60.0, 240.0, true},       {"音楽/スタッフクレジット.mp3", 90.0, 300.0, true},
};

} // namespace

TEST_F(Sounds, EveryFileIsItsKindAtASaneLengthWithoutClipping) {
    for (const SoundCase& c : kSounds) {
        const std::string path = e2e::GameBinDir() + "/Data/" + c.path;
        const std::string bytes = e2e::ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        double seconds = 0;
        if (std::string(c.path).ends_with(".wav")) {
            ASSERT_GE(bytes.size(), 44u) << path;
            EXPECT_EQ(bytes.substr(0, 4), "RIFF") << path;
            EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << path;
            EXPECT_EQ(bytes[20], 1) << path << ": not PCM";
            seconds = (bytes.size() - 44) / 2.0 / 44100.0;
        } else {
            const Mp3Facts f = ScanMp3(bytes);
            EXPECT_TRUE(f.ok) << path << ": not a clean run of MPEG-1 Layer III frames";
            EXPECT_TRUE(f.info_frame) << path << ": no Info frame for gapless playback";
            EXPECT_EQ(f.rate, 44100) << path;
            seconds = f.frames * 1152.0 / 44100.0;
        }
        EXPECT_GE(seconds, c.min_s) << path;
        EXPECT_LE(seconds, c.max_s) << path;

        const Decoded d = Decode(path);
        if (d.left.empty()) continue;
        float peak = 0;
        double energy = 0;
        for (float s : d.left) {
            peak = std::max(peak, std::fabs(s));
            energy += s * s;
        }
        const double rms = std::sqrt(energy / d.left.size());
        EXPECT_LT(peak, 0.99f) << path << ": clips";
        EXPECT_GT(peak, 0.3f) << path << ": too quiet";
        EXPECT_GT(rms, 0.03) << path << ": too quiet";
    }
}

// A looping track must join its end to its start smoothly: the step between
// the last and first samples is no bigger than the steps inside the music.
TEST_F(Sounds, MusicLoopsWithoutAClick) {
    for (const SoundCase& c : kSounds) {
        if (!c.loops) continue;
        const Decoded d = Decode(e2e::GameBinDir() + "/Data/" + c.path);
        if (d.left.size() < 44100) continue;
        std::vector<float> steps;
        for (size_t k = 1; k < d.left.size(); ++k) steps.push_back(std::fabs(d.left[k] - d.left[k - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float loud_step = steps[steps.size() * 999 / 1000];
        const float join = std::fabs(d.left.front() - d.left.back());
        EXPECT_LE(join, loud_step) << c.path << ": the loop point jumps by " << join;
    }
}

// The data build is reproducible: building again gives the very same files.
TEST(DataBuild, BuildingAgainGivesTheSameBytes) {
    e2e::TempDir out;
    const auto run = e2e::Run(std::string(PORUNKA_TOOLS_DIR) + "/databuild",
                              {"--out", out.path(), "--data", e2e::SourceDir() + "/data"}, 120);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), out.path()).string();
        const std::string built = e2e::GameBinDir() + "/" + relative;
        ASSERT_TRUE(e2e::FileExists(built)) << relative << " is made but not in the build";
        EXPECT_TRUE(e2e::ReadFile(entry.path().string()) == e2e::ReadFile(built)) << relative << " differs";
        ++compared;
    }
    EXPECT_GE(compared, 19 + 1 + 12 + 1);
}

// The manual beside the program: its pictures exist, and it tells of the
// custom stage sets and of every key.
TEST(Manual, ShowsItsPicturesAndTellsTheKeys) {
    const std::string html = e2e::ReadFile(e2e::GameBinDir() + "/ポルンカ!!説明書.html");
    ASSERT_FALSE(html.empty());
    const std::regex link(R"re((?:src|href)="([^"#:]+)")re");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        EXPECT_TRUE(e2e::FileExists(e2e::GameBinDir() + "/" + target)) << target;
        pictures += target.ends_with(".png");
    }
    EXPECT_GE(pictures, 15);
    for (const char* text :
         {"自作ステージを読み込む", ".pnksd", "<kbd>Z</kbd>", "<kbd>Tab</kbd>", "<kbd>D</kbd>", "<kbd>R</kbd>",
          "<kbd>S</kbd>", "<kbd>X</kbd>", "<kbd>Enter</kbd>", "<kbd>Esc</kbd>", "<kbd>←</kbd>", "<kbd>→</kbd>"})
        EXPECT_NE(html.find(text), std::string::npos) << text;
}

// The game itself takes every generated file: start-up gets past the loading
// screen without a texture or sound failure and shows the title.
TEST(DataBuild, TheGameLoadsEveryFile) {
    e2e::GameDir dir;
    const std::string shot = dir.file("title.png");
    const auto run =
        e2e::RunGame({"--headless", "--base-dir", dir.path(), "--frames", "3", "--screenshot", "2:" + shot}, 120);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("読み込みに失敗"), std::string::npos) << run.err;
    const Picture title = Load(shot);
    EXPECT_EQ(title.w, 640);
}

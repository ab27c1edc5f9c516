// The kit with a real window: failing to start without a display, and a
// window run (under a virtual X server) showing what a headless run shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "media/media.h"
#include "support/e2e.h"

#include <cstdlib>
#include <optional>

namespace {

// Sets or removes an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KitStart, FailsWithoutADisplayAndBoxesThenGoToStandardError) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    MediaConfig config;
    config.fullscreen_answer = 0;
    ConfigureMedia(config);
    SetWindowCaption("ポルンカ!! ver.1.01");
    SetWindowVisible(0);
    EXPECT_EQ(InitKit(), -1) << "a window nobody can see is not a started kit";
    ::testing::internal::CaptureStderr();
    ShowErrorBox("Direct3Dの初期化に失敗しました。");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ポルンカ!! ver.1.01: Direct3Dの初期化に失敗しました。\n"), std::string::npos) << err;
    EndKit();
}

// The share of pixels where some channel differs by more than `tolerance`.
double DifferingShare(const std::string& a_path, const std::string& b_path, int tolerance) {
    SDL_Surface* a0 = IMG_Load(a_path.c_str());
    SDL_Surface* b0 = IMG_Load(b_path.c_str());
    if (!a0 || !b0) return 1.0;
    SDL_Surface* a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(a0);
    SDL_FreeSurface(b0);
    double share = 1.0;
    if (a->w == b->w && a->h == b->h) {
        long differing = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch)[x];
                Uint32 q = reinterpret_cast<Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch)[x];
                for (int shift : {0, 8, 16})
                    if (std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > tolerance) {
                        ++differing;
                        break;
                    }
            }
        share = double(differing) / (a->w * a->h);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return share;
}

// A window run's screenshots are read back from the back buffer, so they
// match the headless picture of the same frame: up to blending round-off on
// OpenGL, exactly with SDL's software renderer (which blits as a headless run
// does). Without OpenGL the game falls back to the software renderer.
TEST(WindowRun, ScreenshotMatchesTheHeadlessRun) {
    const std::string xvfb = "/usr/bin/xvfb-run";
    if (!e2e::FileExists(xvfb)) GTEST_SKIP() << "no virtual X server";
    e2e::GameDir dir;
    auto headless = e2e::RunGame({"--headless", "--frames", "20", "--base-dir", dir.path(), "--seed", "1",
                                  "--screenshot", "19:" + dir.file("h.png")});
    ASSERT_EQ(headless.exit_code, 0) << headless.err;
    struct Case {
        const char* renderer; // SDL_RENDER_DRIVER; null: the game's own choice
        bool exact;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"opengl", false}, Case{"software", true}}) {
        SCOPED_TRACE(c.renderer ? c.renderer : "the game's choice");
        ScopedEnv driver("SDL_RENDER_DRIVER", c.renderer);
        std::string shot = dir.file(std::string("w-") + (c.renderer ? c.renderer : "chosen") + ".png");
        std::string game = e2e::GameBinDir() + "/porunka";
        auto window = e2e::Run(xvfb,
                               {"-a", "-s", "-screen 0 1024x768x24", game, "--windowed", "--frames", "20", "--base-dir",
                                dir.path(), "--seed", "1", "--screenshot", "19:" + shot},
                               120);
        ASSERT_EQ(window.exit_code, 0) << window.err;
        ASSERT_TRUE(e2e::FileExists(shot));
        if (c.exact) {
            EXPECT_EQ(DifferingShare(shot, dir.file("h.png"), 0), 0.0);
        } else {
            EXPECT_LT(DifferingShare(shot, dir.file("h.png"), 8), 0.005);
        }
    }
}

// A key script played into the game comes back out of --record line for line:
// the record names the keys the game saw, frame by frame (in the key table's order).
TEST(KeyRecord, RecordOfAScriptedRunIsTheScript) {
    e2e::GameDir dir;
    const std::string script = "0 -\n10 Left\n12 Up+Down\n15 -\n20 X+Right\n21 -\n";
    e2e::WriteFile(dir.file("in.keys"), "# title screen keys that change nothing\n" + script);
    auto run = e2e::RunGame({"--headless", "--no-draw", "--frames", "40", "--base-dir", dir.path(), "--input",
                             dir.file("in.keys"), "--record", dir.file("out.keys")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(dir.file("out.keys")), script);
}

} // namespace

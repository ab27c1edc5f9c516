// Drives a screen or overlay routine frame by frame with keys from a key
// script, as the game's main loop would (sample keys, step, present), without
// opening a window. Saves go to a temporary base folder.
#pragma once

#include <functional>
#include <string>

#include "core/game_state.h"
#include "media/media.h"
#include "support/e2e.h"

class KeyFeed {
public:
    // `script` is a key script ("0 -\n3 Enter\n"); frames count from 0.
    explicit KeyFeed(const std::string& script = "0 -\n") {
        e2e::WriteFile(dir_.file("keys.txt"), script);
        MediaConfig config;
        config.headless = true;
        config.no_draw = true;
        config.input_script_path = dir_.file("keys.txt");
        config.base_dir = dir_.path();
        ConfigureMedia(config);
        StartFrameNumbering();
    }
    ~KeyFeed() { ConfigureMedia(MediaConfig{}); }

    // Runs one frame of `step` and returns the frame number it ran as.
    long long Frame(const std::function<void()>& step) {
        const long long frame = PresentedFrameCount();
        ProcessMessages();
        step();
        FlipScreen();
        return frame;
    }
    void Frames(int count, const std::function<void()>& step) {
        for (int i = 0; i < count; ++i) Frame(step);
    }
    const e2e::TempDir& dir() const { return dir_; }

private:
    e2e::TempDir dir_;
};

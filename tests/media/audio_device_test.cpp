// A sound device that goes away while the game runs: the mixer is closed, the
// game plays on, and the next device that can be opened brings the sound back,
// with the music that was playing starting over.
#include <gtest/gtest.h>

#include <SDL.h>

#include "media/asset_files.h"
#include "media/media.h"
#include "support/e2e.h"

#include <string>

namespace {

void PushDeviceEvent(Uint32 type, int capture) {
    SDL_Event event = {};
    event.adevice.type = type;
    event.adevice.which = 2;
    event.adevice.iscapture = Uint8(capture);
    SDL_PushEvent(&event);
}

std::string DataFile(const char* folder, const char* file) {
    return std::string(AssetDataFolder) + "\\" + folder + "\\" + file;
}

TEST(AudioDevice, ALostDeviceIsReplacedAndTheMusicStartsOver) {
    e2e::GameDir dir;
    // A window on SDL's offscreen display, which reports device events as a desktop does.
    e2e::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    e2e::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    MediaConfig config;
    config.fullscreen_answer = 0;
    config.base_dir = dir.path();
    ConfigureMedia(config);
    ASSERT_EQ(InitKit(), 0);
    const int music = LoadSound(DataFile(MusicFolder, MusicFiles[1]).c_str(), 3, SoundKind::Music);
    const int other_music = LoadSound(DataFile(MusicFolder, MusicFiles[0]).c_str(), 3, SoundKind::Music);
    const int effect = LoadSound(DataFile(EffectFolder, JumpEffectFile).c_str(), 3, SoundKind::Effect);
    const long long openings = AudioDeviceOpenings();
    PlaySound(other_music, 3, 1);
    PlaySound(music, 3, 1);
    ASSERT_TRUE(SoundIsPlaying(music));

    PushDeviceEvent(SDL_AUDIODEVICEREMOVED, 1); // a microphone: not the game's business
    EXPECT_EQ(ProcessMessages(), 0);
    EXPECT_EQ(AudioDeviceOpenings(), openings);

    PushDeviceEvent(SDL_AUDIODEVICEREMOVED, 0);
    EXPECT_EQ(ProcessMessages(), 0) << "the game goes on";
    EXPECT_EQ(AudioDeviceOpenings(), openings + 1) << "the mixer was opened again";
    EXPECT_TRUE(SoundIsPlaying(music)) << "the music that was playing starts over";
    EXPECT_FALSE(SoundIsPlaying(other_music));
    PlaySound(effect, 1, 1);
    EXPECT_TRUE(SoundIsPlaying(effect)) << "effects sound on the new device";
    EXPECT_TRUE(SoundIsPlaying(music));
    EndKit();
}

} // namespace

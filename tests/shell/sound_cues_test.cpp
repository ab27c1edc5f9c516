// The game's sounds play by what each cue is, not by the size of its file:
// with the jump effect as large as a music track, the real loader still makes
// it an effect that sounds over the running music.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "core/core.h"
#include "core/game_state.h"
#include "media/asset_files.h"
#include "media/media.h"
#include "shell/shell.h"
#include "support/e2e.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundCues, EffectsSoundOverTheMusicWhateverTheirSizeAndMusicReplacesMusic) {
    e2e::GameDir dir;
    const fs::path effects = fs::path(dir.path()) / AssetDataFolder / EffectFolder;
    const fs::path music = fs::path(dir.path()) / AssetDataFolder / MusicFolder;
    fs::copy_file(music / MusicFiles[0], effects / JumpEffectFile, fs::copy_options::overwrite_existing);
    ASSERT_GT(fs::file_size(effects / JumpEffectFile), 192u * 1024) << "as large as music";

    MediaConfig config;
    config.headless = true;
    config.base_dir = dir.path();
    ConfigureMedia(config);
    ASSERT_EQ(InitKit(), 0);
    LoadSounds();
    Options[OptionMusic] = 1;
    Options[OptionSoundEffects] = 1;

    const int tracks = int(std::size(AssetCatalogue.Music));
    for (int track = 0; track < tracks; ++track) {
        PlayMusic(track);
        for (int other = 0; other < tracks; ++other)
            EXPECT_EQ(SoundIsPlaying(AssetCatalogue.Music[other]), other == track) << "one track at a time";
        for (int effect = 0; effect < int(std::size(AssetCatalogue.Effects)); ++effect) {
            PlaySoundEffect(static_cast<SoundCue>(effect));
            PlaySoundEffect(static_cast<SoundCue>(effect));
            EXPECT_EQ(SoundVoicesPlaying(AssetCatalogue.Effects[effect]), 2) << "effect " << effect;
            EXPECT_TRUE(SoundIsPlaying(AssetCatalogue.Music[track])) << "effect " << effect << " stopped the music";
            StopSound(AssetCatalogue.Effects[effect]);
        }
    }
    EndKit();
}

} // namespace

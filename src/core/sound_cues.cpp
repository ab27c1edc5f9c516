// The two routines through which every sound effect and music start is played.
#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"

namespace {

constexpr int PlayOnceInBackground = 1;
constexpr int PlayLooped = 3;

} // namespace

void PlaySoundEffect(SoundCue cue) {
    const int effect = static_cast<int>(cue);
    if (effect < 0 || effect >= SoundEffectCount) return;
    if (Options[OptionSoundEffects] == 1) PlaySound(AssetCatalogue.Effects[effect], PlayOnceInBackground, 1);
}

void PlayMusic(int track) {
    if (track < 0 || track >= MusicTrackCount) return;
    if (Options[OptionMusic] == 1) PlaySound(AssetCatalogue.Music[track], PlayLooped, 1);
}

// Playing sounds: short sounds on mixer channels (as many at once as the
// sound has buffers), long tracks streamed as the one music track.
#include "media/media_internal.h"

namespace {

int MixerVolume(int volume) {
    if (volume < 0) volume = 0;
    if (volume > 255) volume = 255;
    return (volume * MIX_MAX_VOLUME + 127) / 255;
}

SoundSlot* FindSound(int sound, Mix_Chunk** chunk, Mix_Music** music) {
    int index = sound - SoundHandleBase;
    if (index < 0 || index >= int(Media.sounds.size())) return nullptr;
    std::lock_guard<std::mutex> lock(Media.load_mutex);
    SoundSlot& slot = Media.sounds[index];
    if (slot.phase != LoadPhase::Ready) return nullptr;
    *chunk = slot.chunk;
    *music = slot.music;
    return &slot;
}

// Drops the channels that no longer play this sound.
void PruneChannels(SoundSlot& slot, Mix_Chunk* chunk) {
    std::vector<int> alive;
    for (int channel : slot.channels)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) alive.push_back(channel);
    slot.channels.swap(alive);
}

} // namespace

void PlaySound(int sound, int mode, int /*from_start: every play starts from the beginning*/) {
    if (!Media.audio_open) return;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    SoundSlot* slot = FindSound(sound, &chunk, &music);
    if (!slot) return;
    int loops = mode == 3 ? -1 : 0;
    if (music) {
        if (Mix_PlayMusic(music, loops) == 0) {
            Media.current_music = sound;
            Mix_VolumeMusic(MixerVolume(slot->volume));
        }
        return;
    }
    PruneChannels(*slot, chunk);
    if (int(slot->channels.size()) >= slot->buffers) {
        // Every buffer is sounding: the oldest one starts over.
        Mix_HaltChannel(slot->channels.front());
        slot->channels.erase(slot->channels.begin());
    }
    Mix_VolumeChunk(chunk, MixerVolume(slot->volume));
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + 16);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    if (channel >= 0) slot->channels.push_back(channel);
}

void StopSound(int sound) {
    if (!Media.audio_open) return;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    SoundSlot* slot = FindSound(sound, &chunk, &music);
    if (!slot) return;
    if (music) {
        if (Media.current_music == sound) {
            Mix_HaltMusic();
            Media.current_music = 0;
        }
        return;
    }
    PruneChannels(*slot, chunk);
    for (int channel : slot->channels) Mix_HaltChannel(channel);
    slot->channels.clear();
}

void SetSoundVolume(int volume, int sound) {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    SoundSlot* slot = FindSound(sound, &chunk, &music);
    if (!slot) return;
    slot->volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    if (!Media.audio_open) return;
    if (music) {
        if (Media.current_music == sound) Mix_VolumeMusic(MixerVolume(slot->volume));
    } else {
        Mix_VolumeChunk(chunk, MixerVolume(slot->volume));
    }
}

void ResetSoundTracking() {
    if (Media.audio_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    Media.current_music = 0;
    for (SoundSlot& slot : Media.sounds) slot.channels.clear();
}

bool SoundIsPlaying(int sound) {
    if (!Media.audio_open) return false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    SoundSlot* slot = FindSound(sound, &chunk, &music);
    if (!slot) return false;
    if (music) return Media.current_music == sound && Mix_PlayingMusic();
    PruneChannels(*slot, chunk);
    return !slot->channels.empty();
}

int SoundVoicesPlaying(int sound) {
    if (!Media.audio_open) return 0;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    SoundSlot* slot = FindSound(sound, &chunk, &music);
    if (!slot) return 0;
    if (music) return (Media.current_music == sound && Mix_PlayingMusic()) ? 1 : 0;
    PruneChannels(*slot, chunk);
    return int(slot->channels.size());
}

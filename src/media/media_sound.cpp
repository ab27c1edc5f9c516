// Playing sounds: effects on mixer channels (as many at once as the sound
// has buffers), music streamed as the one track playing; and a sound device
// that goes away and comes back.
#include "media/media_internal.h"

namespace {

// How often to look for a sound device again while there is none.
constexpr Uint64 AudioRetryEveryMs = 2000;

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
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    SoundSlot* slot = FindSound(sound, &chunk, &music);
    if (!slot) return;
    // Without a device the track the game wants is remembered for when one comes back.
    if (Media.audio_lost && slot->kind == SoundKind::Music && mode == 3) Media.music_to_resume = sound;
    if (!Media.audio_open || (!chunk && !music)) return;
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
    if (Media.audio_lost && Media.music_to_resume == sound) Media.music_to_resume = 0;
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

long long AudioDeviceOpenings() { return Media.audio_openings; }

namespace {

// Every loaded sound decoded anew for the mixer just opened (its format may
// differ from the last device's, and a stream belongs to the mixer it was
// opened on).
void ReloadSounds() {
    for (size_t index = 0;; ++index) {
        std::string path;
        SoundKind kind = SoundKind::Effect;
        {
            std::lock_guard<std::mutex> lock(Media.load_mutex);
            if (index >= Media.sounds.size()) return;
            const SoundSlot& slot = Media.sounds[index];
            if (slot.phase != LoadPhase::Ready) continue;
            path = slot.path;
            kind = slot.kind;
        }
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        if (kind == SoundKind::Music) {
            music = Mix_LoadMUS(path.c_str());
        } else {
            chunk = Mix_LoadWAV(path.c_str());
        }
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        SoundSlot& slot = Media.sounds[index];
        if (slot.chunk) Mix_FreeChunk(slot.chunk);
        if (slot.music) Mix_FreeMusic(slot.music);
        slot.chunk = chunk;
        slot.music = music;
        slot.channels.clear();
    }
}

} // namespace

namespace {

// The mixer is closed and opened only while the loader decodes no sound:
// SDL_mixer's decoders belong to the mixer that is open.
bool SoundsLoading() {
    std::lock_guard<std::mutex> lock(Media.load_mutex);
    for (const SoundSlot& slot : Media.sounds)
        if (slot.phase == LoadPhase::Queued) return true;
    return false;
}

void CloseLostDevice() {
    Media.audio_device_gone = false;
    Media.music_to_resume = Media.current_music;
    ResetSoundTracking();
    Mix_CloseAudio();
    Media.audio_open = false;
    Media.audio_lost = true;
    Media.audio_retry_at = 0; // the system may have another device to move to
    std::fprintf(stderr, "porunka: the sound device went away; the game plays on without sound\n");
}

} // namespace

// The game never waits for a sound device: SDL stops playing a device that
// went away, the mixer is then closed and the game plays on in silence until
// a device can be opened again.
void HandleAudioDeviceEvent(const SDL_AudioDeviceEvent& event) {
    if (event.iscapture) return;
    if (event.type == SDL_AUDIODEVICEADDED) {
        Media.audio_retry_at = 0; // a device came: try at once
        return;
    }
    // SDL tells of removed devices only when they are open, and the mixer's is the only one.
    if (Media.audio_open) Media.audio_device_gone = true;
}

void RetryLostAudioDevice() {
    if (!Media.audio_device_gone && !Media.audio_lost) return;
    if (SoundsLoading()) return;
    if (Media.audio_device_gone) CloseLostDevice();
    if (!Media.audio_lost || SDL_GetTicks64() < Media.audio_retry_at) return;
    Media.audio_retry_at = SDL_GetTicks64() + AudioRetryEveryMs;
    if (StartAudio() != 0) return;
    Mix_AllocateChannels(32);
    Media.audio_open = true;
    Media.audio_lost = false;
    ++Media.audio_openings;
    std::fprintf(stderr, "porunka: sound is back\n");
    ReloadSounds();
    if (Media.music_to_resume != 0) PlaySound(Media.music_to_resume, 3, 1);
    Media.music_to_resume = 0;
}

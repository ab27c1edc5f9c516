// Loading pictures and sounds, at once or on the background loader thread.
// The loader only decodes; textures are made on the game thread.
#include "media/media_internal.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "media/asset_files.h"

// Turns picture and sound files into slots that the game addresses by integer handles, either at
// once or through a queue served by one background thread. LoadImage and LoadSound append a slot,
// then decode on the spot or pass its index to Enqueue. LoaderMain decodes outside load_mutex and
// stores the outcome under it. Sounds are then ready, while pictures wait as Decoded until
// FinishImage makes their texture on the game thread, reached through FinishDecodedLoads.
// StopLoader has to end the thread before ReleaseAssets frees the slots, as the latter takes no
// lock.
SDL_Surface* DecodePicture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    // One fixed 32-bit format lets later code read alpha as the top byte of each pixel. A failed
    // conversion gives nullptr, which counts as a failed load.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

namespace {

struct DecodedSound {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

// Sets at most one of the two pointers. Both stay null when the file cannot be opened or decoded,
// and callers store that as Failed.
DecodedSound DecodeSound(const std::string& path, SoundKind kind) {
    DecodedSound out;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return out;
    // Music streams from its file, which keeps start-up fast.
    if (kind == SoundKind::Music) {
        // The 1 hands the open file to SDL_mixer, which closes it, so nothing here does.
        out.music = Mix_LoadMUS_RW(rw, 1);
    } else {
        out.chunk = Mix_LoadWAV_RW(rw, 1);
    }
    return out;
}

// Finds the box around the pixels that show at all, and whether any pixel is less than solid.
void MeasureVisiblePart(SDL_Surface* s, SDL_Rect& visible, bool& see_through) {
    // Starts with an inside-out box, so the first showing pixel sets every side. If none is found,
    // right is still -1, which the test after the loop uses.
    int left = s->w, top = s->h, right = -1, bottom = -1;
    see_through = false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 alpha = row[x] >> 24;
            if (alpha != 0xFF) see_through = true;
            if (alpha == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            // Rows are visited downwards, so the latest row with a showing pixel is the lowest and
            // no max is needed.
            bottom = y;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // A wholly see-through picture keeps one of its pixels, which draws as nothing.
    if (right < 0) {
        visible = {0, 0, std::min(s->w, 1), std::min(s->h, 1)};
    } else {
        // The bounds are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
        visible = {left, top, right - left + 1, bottom - top + 1};
    }
}

struct DecodedPicture {
    SDL_Surface* surface = nullptr;
    SDL_Rect visible = {0, 0, 0, 0};
    bool see_through = false;
};

// Decodes and measures a picture (on the loader thread when loading in the background).
DecodedPicture DecodeAndMeasure(const std::string& path) {
    DecodedPicture out;
    out.surface = DecodePicture(path);
    if (out.surface) MeasureVisiblePart(out.surface, out.visible, out.see_through);
    return out;
}

// Records a decode's outcome in its slot (under the load lock).
void StoreDecoded(ImageSlot& slot, const DecodedPicture& picture) {
    // The slot now owns the surface, until FinishImage or ReleaseAssets frees it.
    slot.surface = picture.surface;
    slot.visible = picture.visible;
    slot.see_through = picture.see_through;
    slot.phase = picture.surface ? LoadPhase::Decoded : LoadPhase::Failed;
}

// Makes the texture of a decoded picture's visible part (game thread only):
// a mostly see-through overlay costs memory and drawing only where it shows.
void FinishImage(ImageSlot& slot) {
    // Makes repeat calls harmless: a slot leaves Decoded the first time through, so its surface is
    // used and freed once.
    if (slot.phase != LoadPhase::Decoded) return;
    SDL_Surface* surface = slot.surface;
    slot.surface = nullptr;
    // Keeps the size of the whole picture, though the texture covers only the visible box. Drawing
    // needs both to put the box in its right place.
    slot.width = surface->w;
    slot.height = surface->h;
    if (Media.renderer) {
        slot.texture = SDL_CreateTexture(Media.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         slot.visible.w, slot.visible.h);
        // Points at the top-left pixel of the visible box. In a picture 64 wide with a pitch of
        // 256 bytes, a box at (10, 4) starts at 4 * 256 + 10 * 4 = 1064. The upload still steps by
        // the full pitch, which skips the pixels beside the box.
        const Uint8* first = static_cast<const Uint8*>(surface->pixels) + slot.visible.y * surface->pitch +
                             slot.visible.x * int(sizeof(Uint32));
        if (slot.texture && SDL_UpdateTexture(slot.texture, nullptr, first, surface->pitch) != 0) {
            SDL_DestroyTexture(slot.texture);
            slot.texture = nullptr;
        }
    }
    SDL_FreeSurface(surface);
    // Without a renderer there is no texture to make, and the picture counts as Ready.
    slot.phase = (Media.renderer && !slot.texture) ? LoadPhase::Failed : LoadPhase::Ready;
}

void LoaderMain() {
    while (true) {
        LoadJob job;
        {
            std::unique_lock<std::mutex> lock(Media.load_mutex);
            // The condition is tested under the lock before sleeping, so a job queued before the
            // wait begins is not missed.
            Media.load_wake.wait(lock, [] { return Media.loader_stop || !Media.load_queue.empty(); });
            if (Media.loader_stop) return;
            // The job is copied out so that the lock can be dropped during the slow decode,
            // leaving the game thread free to queue more.
            job = Media.load_queue.front();
            Media.load_queue.pop_front();
        }
        if (job.is_image) {
            DecodedPicture picture = DecodeAndMeasure(job.path);
            std::lock_guard<std::mutex> lock(Media.load_mutex);
            // The slot is looked up by index only once the lock is held again, since the game
            // thread may have appended slots during the decode.
            StoreDecoded(Media.images[job.index], picture);
            ++Media.loads_finished;
        } else {
            DecodedSound sound = DecodeSound(job.path, job.kind);
            std::lock_guard<std::mutex> lock(Media.load_mutex);
            SoundSlot& slot = Media.sounds[job.index];
            slot.chunk = sound.chunk;
            slot.music = sound.music;
            slot.phase = (sound.chunk || sound.music) ? LoadPhase::Ready : LoadPhase::Failed;
            ++Media.loads_finished;
        }
        Media.load_done.notify_all();
    }
}

// Starts the thread with the first job, and again for the first job after StopLoader, whose join
// leaves it no longer joinable.
void Enqueue(bool is_image, int index, const std::string& path, SoundKind kind = SoundKind::Effect) {
    {
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        Media.load_queue.push_back(LoadJob{is_image, index, path, kind});
        if (!Media.loader.joinable()) {
            Media.loader_stop = false;
            Media.loader = std::thread(LoaderMain);
            // A process that ends by exit() without EndKit still stops the loader
            // before the state holding it is torn down.
            if (!Media.loader_exit_registered) {
                // Stays set across restarts of the loader, so the exit handler is registered once.
                Media.loader_exit_registered = true;
                std::atexit(StopLoader);
            }
        }
    }
    Media.load_wake.notify_one();
}

} // namespace

// Game thread only, as it creates textures. It takes load_mutex itself, so a caller must not
// already hold it.
void FinishDecodedLoads() {
    if (Media.images.empty()) return;
    std::lock_guard<std::mutex> lock(Media.load_mutex);
    for (ImageSlot& slot : Media.images) FinishImage(slot);
}

void StopLoader() {
    {
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        Media.loader_stop = true;
        // Jobs not yet begun are dropped, while one being decoded runs to its end.
        Media.load_queue.clear();
    }
    Media.load_wake.notify_all();
    // The lock is released by now. Joining with it held would deadlock, because the loader needs
    // it to store its last result.
    if (Media.loader.joinable()) Media.loader.join();
    Media.loader_stop = false;
}

void ReleaseAssets() {
    ResetSoundTracking();
    for (ImageSlot& slot : Media.images) {
        if (slot.surface) SDL_FreeSurface(slot.surface);
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        if (slot.opaque) SDL_DestroyTexture(slot.opaque);
    }
    Media.images.clear();
    for (SoundSlot& slot : Media.sounds) {
        if (slot.chunk) Mix_FreeChunk(slot.chunk);
        if (slot.music) Mix_FreeMusic(slot.music);
    }
    Media.sounds.clear();
}

// Returns the surface in whatever format the file decodes to, without the conversion DecodePicture
// makes. No reference is kept here, so the caller has to free it.
SDL_Surface* LoadIconPicture() {
    std::string path = ResolveGamePath(std::string(AssetDataFolder) + "\\" + IconFile);
    SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
    if (!probe) return nullptr;
    SDL_RWclose(probe);
    return IMG_Load(path.c_str());
}

// Always returns a handle, even for a file that cannot be loaded; the failure shows later as -1
// from AsyncLoadState. Handles are the index plus one, so 0 is never a picture.
int LoadImage(const char* game_path) {
    int index;
    {
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        index = int(Media.images.size());
        Media.images.emplace_back();
        Media.images[index].path = ResolveGamePath(game_path ? game_path : "");
    }
    if (Media.async) {
        Enqueue(true, index, Media.images[index].path);
    } else {
        DecodedPicture picture = DecodeAndMeasure(Media.images[index].path);
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        StoreDecoded(Media.images[index], picture);
        FinishImage(Media.images[index]);
    }
    return index + 1;
}

int LoadSound(const char* game_path, int buffers, SoundKind kind) {
    int index;
    {
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        index = int(Media.sounds.size());
        Media.sounds.emplace_back();
        Media.sounds[index].path = ResolveGamePath(game_path ? game_path : "");
        // A request for 0 or fewer buffers is raised to 1.
        Media.sounds[index].buffers = buffers < 1 ? 1 : buffers;
        Media.sounds[index].kind = kind;
    }
    if (Media.async) {
        Enqueue(false, index, Media.sounds[index].path, kind);
    } else {
        DecodedSound sound = DecodeSound(Media.sounds[index].path, kind);
        std::lock_guard<std::mutex> lock(Media.load_mutex);
        SoundSlot& slot = Media.sounds[index];
        slot.chunk = sound.chunk;
        slot.music = sound.music;
        slot.phase = (sound.chunk || sound.music) ? LoadPhase::Ready : LoadPhase::Failed;
    }
    // Sounds are numbered from SoundHandleBase, which lets AsyncLoadState tell them from pictures
    // by the number alone.
    return SoundHandleBase + index;
}

// Affects later loads only. Jobs already queued stay with the loader.
void SetAsyncLoading(int on) { Media.async = on != 0; }

namespace {
int CountPending() {
    // Has to run before the lock is taken, since it locks the same non-recursive mutex.
    FinishDecodedLoads();
    std::lock_guard<std::mutex> lock(Media.load_mutex);
    int pending = 0;
    // Decoded still counts as pending: the loader may finish a picture between the call above and
    // this lock, and that one has no texture yet.
    for (const ImageSlot& slot : Media.images)
        if (slot.phase == LoadPhase::Queued || slot.phase == LoadPhase::Decoded) ++pending;
    for (const SoundSlot& slot : Media.sounds)
        if (slot.phase == LoadPhase::Queued) ++pending;
    return pending;
}
} // namespace

int PendingAsyncLoads() {
    if (CountPending() == 0) return 0;
    {
        // A screen that waits for the loader asks every frame: give the loader
        // a moment instead of spinning against it.
        std::unique_lock<std::mutex> lock(Media.load_mutex);
        // Read under the lock, so a load that finishes from here on changes the counter and ends
        // the wait early. Otherwise the wait lasts about 2 ms.
        long long finished = Media.loads_finished;
        Media.load_done.wait_for(lock, std::chrono::milliseconds(2),
                                 [finished] { return Media.loads_finished != finished; });
    }
    // Counts again, so a load that finished during the wait is already reflected in the answer.
    return CountPending();
}

int AsyncLoadState(int handle) {
    FinishDecodedLoads();
    std::lock_guard<std::mutex> lock(Media.load_mutex);
    LoadPhase phase;
    int sound = handle - SoundHandleBase;
    if (handle >= 1 && handle <= int(Media.images.size())) {
        phase = Media.images[handle - 1].phase;
    } else if (sound >= 0 && sound < int(Media.sounds.size())) {
        phase = Media.sounds[sound].phase;
    } else {
        // A handle that belongs to no slot gets the same answer as a failed load.
        return -1;
    }
    switch (phase) {
    case LoadPhase::Failed:
        return -1;
    case LoadPhase::Ready:
        return 0;
    // Queued and Decoded both read as still loading.
    default:
        return 1;
    }
}

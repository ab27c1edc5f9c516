// The media layer's own state, shared by its source files and by nothing else.
// Everything SDL-related the layer holds lives in the one record `Media`.
#pragma once

#include "media/media.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// Handles: pictures count from 1, sounds and fonts from their own bases so a
// handle of one kind never names another.
constexpr int SoundHandleBase = 0x100000;
constexpr int FontHandleBase = 0x200000;

// Load progress of an image or sound slot.
enum class LoadPhase : int { Queued, Decoded, Ready, Failed };

struct ImageSlot {
    LoadPhase phase = LoadPhase::Queued;
    std::string path;                // host path
    SDL_Surface* surface = nullptr;  // decoded pixels, kept until the texture exists
    SDL_Rect visible = {0, 0, 0, 0}; // the box around every pixel that is not wholly see-through
    bool see_through = false;        // some pixel is not fully solid
    SDL_Texture* texture = nullptr;  // the pixels of the visible box only
    SDL_Texture* opaque = nullptr;   // the whole picture with alpha forced to 255 (made when first needed)
    int width = 0;
    int height = 0;
};

struct SoundSlot {
    LoadPhase phase = LoadPhase::Queued;
    std::string path;
    int buffers = 1;
    SoundKind kind = SoundKind::Effect;
    Mix_Chunk* chunk = nullptr; // effects, decoded fully
    Mix_Music* music = nullptr; // music, streamed
    int volume = 255;           // 0..255
    std::vector<int> channels;  // mixer channels started for this sound, oldest first
};

// One background decode job.
struct LoadJob {
    bool is_image = true;
    int index = 0; // slot index
    std::string path;
    SoundKind kind = SoundKind::Effect; // of a sound
};

struct TextCacheKey {
    int font = 0;
    unsigned colour = 0;
    unsigned edge_colour = 0;
    std::string text;
    bool operator==(const TextCacheKey& o) const {
        return font == o.font && colour == o.colour && edge_colour == o.edge_colour && text == o.text;
    }
};
struct TextCacheKeyHash {
    size_t operator()(const TextCacheKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        h ^= (size_t(k.font) * 0x9E3779B97F4A7C15ull) + (size_t(k.colour) << 7) + (size_t(k.edge_colour) << 29);
        return h;
    }
};
struct TextCacheEntry {
    TextCacheKey key;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int edge = 0; // the picture's top-left is (x - edge, y - edge)
};

struct FontSlot {
    TTF_Font* glyphs = nullptr;
    TTF_Font* outline = nullptr; // same face with the outline set; null without an edge
    int size = 0;
    int edge = 0;
    bool smooth = false;
};

struct FileSlot {
    SDL_RWops* rw = nullptr;
};

struct MediaState {
    MediaConfig config;
    std::string config_error;

    // Window and kit
    int screen_width = 640;
    int screen_height = 480;
    std::string caption;
    int icon_resource = 0;
    bool visible = true;
    bool windowed = true;
    bool kit_running = false;
    bool sdl_started = false;
    bool audio_open = false;
    bool audio_device_gone = false; // SDL told that the mixer's device went away
    bool audio_lost = false;        // the mixer is closed since its device went away
    Uint64 audio_retry_at = 0;      // when to try opening a device again (SDL ticks)
    int music_to_resume = 0;        // the track that was playing when the device went away
    long long audio_openings = 0;
    bool ended = false;
    bool window_closed = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;    // the 640x480 back buffer (window mode)
    SDL_Surface* offscreen = nullptr; // the 640x480 back buffer (headless)

    // Drawing
    BlendMode blend_mode = BlendMode::Opaque;
    int blend_opacity = 255;

    // Time and randomness
    long long virtual_ms = 0;
    Uint64 start_ticks = 0;
    long long configurations = 0; // ConfigureMedia calls so far

    // Frames and hooks
    bool numbering = false;
    long long presented = 0;
    FramePresentedHook frame_hook = nullptr;
    ExitHook exit_hook = nullptr;
    FullScreenHook fullscreen_hook = nullptr;
    ScreenshotHook screenshot_hook = nullptr;

    // Keys: held state by scan code, sampled once per frame
    unsigned char keys[256] = {};
    bool keys_sampled_this_frame = false;
    bool screenshot_key_held = false;      // F12 in the last sample
    bool player_screenshot_wanted = false; // F12 went down: the next frame presented is saved
    std::vector<KeyScriptLine> script;
    bool has_script = false;
    std::FILE* record = nullptr;
    bool record_written = false;
    std::vector<int> record_last;

    // Gamepads: the pads plugged in, and the virtual pad a key script presses
    bool pads_started = false;
    std::vector<SDL_GameController*> pads;
    SDL_GameController* virtual_pad = nullptr;

    // Assets
    std::vector<ImageSlot> images; // handle = index + 1
    std::vector<SoundSlot> sounds; // handle = SoundHandleBase + index
    bool async = false;
    std::mutex load_mutex;
    std::condition_variable load_wake;
    std::deque<LoadJob> load_queue;
    std::thread loader;
    bool loader_stop = false;
    std::condition_variable load_done;
    long long loads_finished = 0;
    bool loader_exit_registered = false;
    int current_music = 0; // sound handle of the streaming track playing, 0 none

    // Fonts and text
    std::vector<FontSlot> fonts; // handle = FontHandleBase + index
    std::string gothic_path;     // resolved once
    bool gothic_looked_up = false;
    int default_font = -1;
    std::list<TextCacheEntry> text_lru; // most recent first
    std::unordered_map<TextCacheKey, std::list<TextCacheEntry>::iterator, TextCacheKeyHash> text_index;
    long long text_renders = 0;

    // Message boxes the game draws in its own window
    int box_font = -1;       // the message and the buttons
    int box_small_font = -1; // the caption and the key hints

    // Files
    std::vector<FileSlot> files;          // handle = index + 1
    std::vector<std::FILE*> output_files; // handle = index + 1
    std::string base_dir;                 // cached, with trailing '/'
    std::string save_dir;                 // cached, with trailing '/'

    // The stage editor's window (media/editor/)
    bool editor_window_open = false;
    std::vector<SDL_Texture*> canvases;     // handle = index + 1; null once destroyed
    std::string composition;                // the input method's text being composed
    std::vector<SDL_Event> deferred_events; // for the next frame
};

extern MediaState Media;

// Helpers shared between the media source files.
SDL_Renderer* CreateWindowRenderer();                // the graphics card's renderer, else SDL's software one
bool DrawingOff();                                   // headless with no_draw
void UpdateScaling();                                // fit the back buffer to the window's size
void PresentBackBuffer();                            // show the back buffer without counting a frame
bool SaveScreenshot(const std::string& path);        // the back buffer as a 640x480 PNG
void SavePlayerScreenshot();                         // F12: a picture in the player's pictures folder
bool CanDraw();                                      // a renderer exists and drawing is on
void FinishDecodedLoads();                           // make textures of decoded images (game thread)
SDL_Surface* DecodePicture(const std::string& path); // ARGB8888 pixels, or null
void StopLoader();
void ReleaseAssets();
void ReleaseFonts();
void ReleaseFiles();
void ResetSoundTracking();
int StartAudio(); // opens the mixer on the current audio driver; 0 on success
void HandleAudioDeviceEvent(const SDL_AudioDeviceEvent& event);
void RetryLostAudioDevice(); // from ProcessMessages
void SampleKeys();           // once per frame, from ProcessMessages
void RecordFrameKeys(long long frame);
void OpenRecord();
void CloseRecord();
void LoadScriptFromConfig();
SDL_Surface* LoadIconPicture();
bool PadNameToButton(const std::string& name, int& button);
std::string PadNameList();
bool AltHeld();                                  // Alt+Enter belongs to the full-screen switch
void HandleHotKey(const SDL_KeyboardEvent& key); // from ProcessMessages
void StartPads();                                // from InitKit, after the key script is read
void StopPads();
void HandlePadEvent(const SDL_Event& event);
void AddRealPadKeys(std::vector<int>& held);
void AddScriptedPadKeys(const std::vector<int>& pad_buttons, std::vector<int>& held);

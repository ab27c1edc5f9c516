// The kit: start-up and shut-down, the window and its scaling,
// time, randomness, frame numbering with screenshots and hooks.
#include "media/media_internal.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

MediaState Media;

int StartAudio() {
    // The silent device of a headless run takes a short buffer: closing it
    // waits a few buffer lengths, and tests start the game very often.
    int samples = Media.config.headless ? 256 : 1024;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, samples) == 0) return 0;
    return -1;
}

void UpdateScaling() {
    if (!Media.window || !Media.renderer) return;
    // The scaling belongs to the window, not to the back buffer being drawn into
    // (whose size is what the renderer reports while it is the target).
    SDL_Texture* drawing_into = SDL_GetRenderTarget(Media.renderer);
    if (drawing_into) SDL_SetRenderTarget(Media.renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Media.renderer, &w, &h);
    // Whole-number scale when the window holds at least one full screen, letterbox below that.
    bool fits = w >= Media.screen_width && h >= Media.screen_height;
    SDL_RenderSetIntegerScale(Media.renderer, fits ? SDL_TRUE : SDL_FALSE);
    SDL_RenderSetLogicalSize(Media.renderer, Media.screen_width, Media.screen_height);
    if (drawing_into) SDL_SetRenderTarget(Media.renderer, drawing_into);
}

namespace {

// OpenGL drawn by the CPU (Mesa's llvmpipe and its kin, on machines without a
// graphics card) spends far more per frame than SDL's own software renderer,
// which blits with the same code as a headless run.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetStringFunction = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned GlRendererName = 0x1F01;
    const char* name = reinterpret_cast<const char*>(get_string(GlRendererName));
    if (!name) return false;
    for (const char* rasterizer : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"})
        if (SDL_strstr(name, rasterizer)) return true;
    return false;
}

SDL_Renderer* CreateSoftwareRenderer() {
    // The window's pixels go straight to the display, not through another OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(Media.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// Without a kernel graphics device OpenGL can only draw on the CPU, so there is
// no card to look for (and starting OpenGL only to drop it costs the first frame).
bool WithoutGraphicsDevice() {
#ifdef __linux__
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) && !std::filesystem::exists("/dev/nvidiactl", ignored);
#else
    return false;
#endif
}

// With the window the size of the back buffer there is no border to paint black.
bool BackBufferCoversWindow() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Media.renderer, &w, &h);
    return w == Media.screen_width && h == Media.screen_height;
}

void ApplyWindowIcon() {
    if (!Media.window || Media.icon_resource == 0) return;
    if (SDL_Surface* icon = LoadIconPicture()) {
        SDL_SetWindowIcon(Media.window, icon);
        SDL_FreeSurface(icon);
    }
}

void OpenAudioOrDummy() {
    // Sounds must load (and fail) the same with or without a sound card, so
    // fall back to the silent driver when no device can be opened.
    if (!Media.config.headless && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && StartAudio() == 0) {
        Media.audio_open = true;
    } else {
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && StartAudio() == 0) Media.audio_open = true;
    }
    if (Media.audio_open) {
        Mix_AllocateChannels(32);
        ++Media.audio_openings;
    }
}

// SDL falls back to a display that shows nothing when there is no screen;
// a game that nobody can see has failed to start, unless that was asked for.
bool HasRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && SDL_strcasecmp(asked, driver) == 0) return true;
    return SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0;
}

// The one line a player who started the game without a desktop needs.
void ReportNoDisplay(const char* reason) {
    std::fprintf(stderr,
                 "porunka: no display could be opened (%s); start the game on a desktop (DISPLAY or "
                 "WAYLAND_DISPLAY set), or use --headless to run it without a window\n",
                 reason && *reason ? reason : "no video device");
}

} // namespace

// The graphics card's renderer when there is one, else SDL's software renderer.
// A renderer named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* CreateWindowRenderer() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool chosen = asked && *asked;
    if (!chosen && WithoutGraphicsDevice()) return CreateSoftwareRenderer();
    SDL_Renderer* renderer =
        SDL_CreateRenderer(Media.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer && !chosen && DrawsOnTheCpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) renderer = CreateSoftwareRenderer();
    return renderer;
}

bool DrawingOff() { return Media.config.headless && Media.config.no_draw; }

void ConfigureMedia(const MediaConfig& config) {
    Media.config = config;
    Media.config_error.clear();
    Media.base_dir.clear();
    Media.configurations += 1;
    Media.save_dir.clear();
    LoadScriptFromConfig();
}

const MediaConfig& CurrentMediaConfig() { return Media.config; }

const std::string& MediaConfigError() { return Media.config_error; }

void SetScreenMode(int width, int height, int, int) {
    if (width > 0 && height > 0) {
        Media.screen_width = width;
        Media.screen_height = height;
    }
}

void SetWindowCaption(const char* caption_utf8) {
    Media.caption = caption_utf8 ? caption_utf8 : "";
    if (Media.window) SDL_SetWindowTitle(Media.window, Media.caption.c_str());
}

void SetWindowIconResource(int resource_id) {
    Media.icon_resource = resource_id;
    ApplyWindowIcon();
}

void SetWindowVisible(int visible) {
    Media.visible = visible != 0;
    if (!Media.window) return;
    if (Media.visible) {
        SDL_ShowWindow(Media.window);
        SDL_RaiseWindow(Media.window);
    } else {
        SDL_HideWindow(Media.window);
    }
}

int SetWindowedMode(int windowed) {
    Media.windowed = windowed != 0;
    if (!Media.window) return 0;
    Uint32 flags = Media.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(Media.window, flags) != 0) {
        Media.windowed = true;
        return -1;
    }
    UpdateScaling();
    return 0;
}

void SetLogFileOff() {}

int InitKit() {
    if (Media.kit_running) return 0;
    Media.ended = false;
    Media.window_closed = false;
    Media.numbering = false;
    Media.presented = 0;
    Media.virtual_ms = 0;
    Media.keys_sampled_this_frame = false;
    Media.blend_mode = BlendMode::Opaque;
    Media.blend_opacity = 255;
    std::memset(Media.keys, 0, sizeof Media.keys);

    if (Media.config.headless) {
        if (SDL_Init(SDL_INIT_TIMER) != 0) return -1;
        Media.sdl_started = true;
        Media.offscreen =
            SDL_CreateRGBSurfaceWithFormat(0, Media.screen_width, Media.screen_height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!Media.offscreen) return -1;
        Media.renderer = SDL_CreateSoftwareRenderer(Media.offscreen);
        if (!Media.renderer) return -1;
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            ReportNoDisplay(SDL_GetError());
            return -1;
        }
        Media.sdl_started = true;
        if (!HasRealDisplay()) {
            // SDL's last error here is stale, not the reason.
            ReportNoDisplay("no X11 or Wayland display");
            SDL_Quit();
            Media.sdl_started = false;
            return -1;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= Media.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (!Media.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        Media.window = SDL_CreateWindow(Media.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        Media.screen_width, Media.screen_height, flags);
        if (!Media.window) {
            SDL_Quit();
            Media.sdl_started = false;
            return -1;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        Media.renderer = CreateWindowRenderer();
        if (!Media.renderer) {
            SDL_DestroyWindow(Media.window);
            Media.window = nullptr;
            SDL_Quit();
            Media.sdl_started = false;
            return -1;
        }
        Media.target = SDL_CreateTexture(Media.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         Media.screen_width, Media.screen_height);
        if (!Media.target) {
            SDL_DestroyRenderer(Media.renderer);
            SDL_DestroyWindow(Media.window);
            Media.renderer = nullptr;
            Media.window = nullptr;
            SDL_Quit();
            Media.sdl_started = false;
            return -1;
        }
        // The back buffer is opaque: it replaces the window's pixels instead of blending over them.
        SDL_SetTextureBlendMode(Media.target, SDL_BLENDMODE_NONE);
        UpdateScaling();
        SDL_SetRenderTarget(Media.renderer, Media.target);
        ApplyWindowIcon();
    }
    SDL_SetRenderDrawColor(Media.renderer, 0, 0, 0, 255);
    SDL_RenderClear(Media.renderer);

    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    Mix_Init(MIX_INIT_MP3);
    OpenAudioOrDummy();
    Media.start_ticks = SDL_GetTicks64();
    OpenRecord();
    StartPads();
    Media.kit_running = true;
    return 0;
}

void EndKit() {
    if (Media.ended) return;
    Media.ended = true;
    if (Media.exit_hook) {
        ExitHook hook = Media.exit_hook;
        Media.exit_hook = nullptr;
        hook();
    }
    CloseRecord();
    StopLoader();
    ReleaseFiles();
    ReleaseAssets();
    ReleaseFonts();
    StopPads();
    if (Media.audio_open) {
        Mix_CloseAudio();
        Media.audio_open = false;
    }
    Media.audio_device_gone = false;
    Media.audio_lost = false;
    Media.music_to_resume = 0;
    Mix_Quit();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    if (Media.target) SDL_DestroyTexture(Media.target);
    if (Media.renderer) SDL_DestroyRenderer(Media.renderer);
    if (Media.window) SDL_DestroyWindow(Media.window);
    if (Media.offscreen) SDL_FreeSurface(Media.offscreen);
    Media.target = nullptr;
    Media.renderer = nullptr;
    Media.window = nullptr;
    Media.offscreen = nullptr;
    if (Media.sdl_started) SDL_Quit();
    Media.sdl_started = false;
    Media.kit_running = false;
}

int ProcessMessages() {
    FinishDecodedLoads();
    if (Media.window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                Media.window_closed = true;
            } else if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) Media.window_closed = true;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScaling();
            } else if (event.type == SDL_KEYDOWN) {
                HandleHotKey(event.key);
            } else if (event.type == SDL_AUDIODEVICEREMOVED || event.type == SDL_AUDIODEVICEADDED) {
                HandleAudioDeviceEvent(event.adevice);
            } else {
                HandlePadEvent(event);
            }
        }
    }
    RetryLostAudioDevice();
    SampleKeys();
    return Media.window_closed ? -1 : 0;
}

int MainWindow() { return Media.window ? int(SDL_GetWindowID(Media.window)) : 0; }

int Milliseconds() {
    if (Media.config.headless) return int(Media.virtual_ms & 0x7FFFFFFF);
    return int((SDL_GetTicks64() - Media.start_ticks) & 0x7FFFFFFF);
}

void SleepMilliseconds(int ms) {
    if (ms <= 0) return;
    if (Media.config.headless) {
        Media.virtual_ms += ms;
        return;
    }
    SDL_Delay(Uint32(ms));
}

uint64_t RunSeed() {
    if (Media.config.has_seed) return Media.config.seed;
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device() ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

long long MediaConfigurations() { return Media.configurations; }

void SetDrawTargetBackBuffer() {}

void StartFrameNumbering() {
    Media.numbering = true;
    Media.presented = 0;
}

long long PresentedFrameCount() { return Media.presented; }

void SetFramePresentedHook(FramePresentedHook hook) { Media.frame_hook = hook; }
void SetExitHook(ExitHook hook) { Media.exit_hook = hook; }

bool SaveScreenshot(const std::string& path) {
    SDL_Surface* shot = nullptr;
    bool owned = false;
    if (Media.offscreen) {
        shot = Media.offscreen;
    } else if (Media.renderer && Media.target) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, Media.screen_width, Media.screen_height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot) {
            owned = true;
            SDL_Texture* previous = SDL_GetRenderTarget(Media.renderer);
            SDL_SetRenderTarget(Media.renderer, Media.target);
            SDL_RenderReadPixels(Media.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
            SDL_SetRenderTarget(Media.renderer, previous);
        }
    }
    const bool saved = shot && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    if (owned) SDL_FreeSurface(shot);
    return saved;
}

void PresentBackBuffer() {
    if (!Media.renderer || !Media.window || !Media.target) return;
    SDL_SetRenderTarget(Media.renderer, nullptr);
    if (!BackBufferCoversWindow()) {
        SDL_SetRenderDrawColor(Media.renderer, 0, 0, 0, 255);
        SDL_RenderClear(Media.renderer);
    }
    SDL_RenderCopy(Media.renderer, Media.target, nullptr, nullptr);
    SDL_RenderPresent(Media.renderer);
    SDL_SetRenderTarget(Media.renderer, Media.target);
}

void FlipScreen() {
    if (Media.player_screenshot_wanted) SavePlayerScreenshot();
    PresentBackBuffer();
    Media.keys_sampled_this_frame = false;
    if (!Media.numbering) return;

    long long frame = Media.presented;
    for (const ScreenshotRequest& shot : Media.config.screenshots)
        if (shot.frame == frame) SaveScreenshot(shot.path);
    if (Media.frame_hook) Media.frame_hook(frame);
    Media.presented = frame + 1;
    if (Media.config.end_after_frames >= 0 && Media.presented >= Media.config.end_after_frames) {
        EndKit();
        std::exit(0);
    }
}

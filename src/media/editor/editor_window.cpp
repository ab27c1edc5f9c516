// The stage editor's window: the kit started on a resizable window (or an
// offscreen picture), ImGui's backends fed with SDL's events, text input with
// the input method's composition, and canvases for the game's drawing.
#include "media/editor/editor_window.h"

#include "media/media_internal.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

// Japanese text as the editor shows it: the usual kana and kanji, the full-width
// forms, and the stars and arrows of the panels.
std::vector<ImWchar> EditorGlyphRanges() {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesJapanese());
    builder.AddText("★☆←→↑↓↗▲▼◀▶△●○◆■□×…・「」『』（）");
    ImVector<ImWchar> built;
    // BuildRanges ends its list with a zero, and the copy keeps it; ImGui finds the end of the
    // ranges by that zero.
    builder.BuildRanges(&built);
    return std::vector<ImWchar>(built.begin(), built.end());
}

// Needs a current ImGui context and must run before the first frame, which draws from this atlas.
// On false the error names what failed and the caller does the cleaning up.
bool LoadEditorFont(float size, std::string& error) {
    const std::string face = FindGothicFontFile();
    if (face.empty()) {
        error = "no Japanese gothic font (IPAGothic) was found";
        return false;
    }
    ImGuiIO& io = ImGui::GetIO();
    const std::vector<ImWchar> ranges = EditorGlyphRanges();
    ImFontConfig font;
    // Without horizontal oversampling each glyph takes less room in the atlas, which matters with
    // thousands of kanji.
    font.OversampleH = 1;
    font.PixelSnapH = true;
    if (!io.Fonts->AddFontFromFileTTF(face.c_str(), size, &font, ranges.data())) {
        error = "cannot read the font " + face;
        return false;
    }
    // Built now, while the ranges are alive.
    if (!io.Fonts->Build()) {
        error = "cannot build the font atlas from " + face;
        return false;
    }
    return true;
}

// ImGui calls this with the place of the text cursor. The rectangle tells SDL where text is being
// typed, so the input method can put its candidate list beside it.
void MoveInputMethodWindow(int x, int y) {
    SDL_Rect area = {x, y, 1, 20};
    SDL_SetTextInputRect(&area);
}

bool StartWindow(const EditorWindowConfig& config, std::string& error) {
    // The hints come before SDL_Init and the renderer so that they already hold for whatever is
    // created later.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("no display could be opened: ") + SDL_GetError();
        return false;
    }
    // Recorded as soon as SDL runs, because a later step can still fail and OpenEditorWindow then
    // calls EndKit.
    Media.sdl_started = true;
    // As large as asked, but within the desktop.
    int width = config.width, height = config.height;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // At most nine tenths of the desktop each way: 1280 by 800 on a 1366 by 768 desktop
        // becomes 1229 by 691. If the desktop's size cannot be read, the size asked for stands.
        width = std::min(width, desktop.w * 9 / 10);
        height = std::min(height, desktop.h * 9 / 10);
    }
    Media.window = SDL_CreateWindow(config.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!Media.window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    Media.renderer = CreateWindowRenderer();
    if (!Media.renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool StartOffscreen(const EditorWindowConfig& config, std::string& error) {
    // Video and events are left out, so this works on a machine without a display. The software
    // renderer draws straight into the surface's memory.
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return false;
    }
    Media.sdl_started = true;
    Media.offscreen = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (Media.offscreen) Media.renderer = SDL_CreateSoftwareRenderer(Media.offscreen);
    if (!Media.renderer) {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Handles are the slot number plus 1, which leaves 0 free to mean no canvas. Zero, a number past
// the end and a destroyed canvas all give null, and the callers rely on that instead of checking
// handles themselves.
SDL_Texture* CanvasOf(int canvas) {
    if (canvas < 1 || canvas > int(Media.canvases.size())) return nullptr;
    return Media.canvases[canvas - 1];
}

bool SavePixels(const std::string& png_path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Media.renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The steps stop at the first failure, so a missing surface is never read into. The error text
    // is taken before the surface is freed, while SDL still holds the reason.
    bool saved =
        shot &&
        SDL_RenderReadPixels(Media.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, png_path.c_str()) == 0;
    if (!saved) error = "cannot write " + png_path + ": " + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    return saved;
}

} // namespace

// Builds up in a fixed order: SDL with its renderer, the image and font libraries, the ImGui
// context, the font, then the backends. A failure before the context exists needs only EndKit; a
// later one goes through CloseEditorWindow.
bool OpenEditorWindow(const EditorWindowConfig& config, std::string& error) {
    if (Media.kit_running) {
        error = "the kit is already running";
        return false;
    }
    // Starts from the current settings, so whatever was configured earlier is kept apart from the
    // two fields changed here.
    MediaConfig media = CurrentMediaConfig();
    media.headless = config.headless;
    media.fullscreen_answer = 0;
    ConfigureMedia(media);
    Media.caption = config.caption;
    Media.ended = false;
    Media.window_closed = false;
    Media.windowed = true;
    if (!(config.headless ? StartOffscreen(config, error) : StartWindow(config, error))) {
        EndKit();
        return false;
    }
    Media.kit_running = true;
    Media.start_ticks = SDL_GetTicks64();
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // With no file name ImGui neither reads nor writes its layout file.
    io.IniFilename = nullptr;
    io.ImeSetInputScreenPosFn = MoveInputMethodWindow;
    ImGui::StyleColorsDark();
    if (!LoadEditorFont(config.font_size, error)) {
        CloseEditorWindow();
        return false;
    }
    // The platform backend needs a real window. Headless runs do without it, and BeginEditorFrame
    // fills in the size, time and mouse itself.
    if (Media.window) ImGui_ImplSDL2_InitForSDLRenderer(Media.window);
    ImGui_ImplSDLRenderer_Init(Media.renderer);
    Media.editor_window_open = true;
    return true;
}

// Also serves a start that broke off halfway: the user data pointers show which backends were
// started, so only those are shut down. The backends go before their context, and the canvases
// before EndKit because textures belong to the renderer.
void CloseEditorWindow() {
    if (ImGui::GetCurrentContext()) {
        if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplSDLRenderer_Shutdown();
        if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    for (SDL_Texture* canvas : Media.canvases)
        if (canvas) SDL_DestroyTexture(canvas);
    Media.canvases.clear();
    Media.editor_window_open = false;
    Media.composition.clear();
    EndKit();
}

bool EditorWindowOpen() { return Media.editor_window_open; }

namespace {
void HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        // The modifiers as they were at this key, not as they are now: a Ctrl
        // released after the key, among the same frame's events, still counts.
        ImGuiIO& io = ImGui::GetIO();
        // This comes after ImGui's own handling of the event, so the values written here are the
        // ones that stay.
        const Uint16 mod = event.key.keysym.mod;
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        io.KeySuper = (mod & KMOD_GUI) != 0;
    }
    if (event.type == SDL_QUIT) Media.window_closed = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) Media.window_closed = true;
    // Each editing event carries the whole composition, so it replaces the old text. Committed
    // text arrives as SDL_TEXTINPUT and ends the composition.
    if (event.type == SDL_TEXTEDITING) Media.composition = event.edit.text;
    if (event.type == SDL_TEXTINPUT) Media.composition.clear();
}
} // namespace

// Handles the input for one frame and is meant to be called once before each. Events held back
// last time come first, then the newly arrived ones, so their order is kept.
bool WaitForEditorEvents(int timeout_ms) {
    if (!Media.window) return false;
    std::vector<SDL_Event> events;
    events.swap(Media.deferred_events);
    SDL_Event event;
    // Blocks only when nothing was held back; otherwise the deferred input would sit until the
    // user touched something.
    if (events.empty()) {
        const int got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
        if (!got) return false;
        events.push_back(event);
    }
    while (SDL_PollEvent(&event)) events.push_back(event);
    // ImGui sees only which keys are down when its frame starts: a key pressed
    // and released between two frames would never be seen pressed, so once a
    // key went down every release waits for the next frame (Ctrl+S may come
    // as Ctrl down, S down, Ctrl up, S up).
    bool pressed = false;
    for (size_t k = 0; k < events.size(); ++k) {
        const SDL_Event& e = events[k];
        if (e.type == SDL_KEYUP && pressed) {
            // Everything from the release onwards is kept, not just the release, so later events
            // cannot overtake it. For Ctrl down, S down, Ctrl up, S up the first two are handled
            // now; the next call starts with both releases, and with no press before them they go
            // through.
            Media.deferred_events.assign(events.begin() + long(k), events.end());
            break;
        }
        if (e.type == SDL_KEYDOWN) pressed = true;
        HandleEvent(e);
    }
    return true;
}

// While this is true the next WaitForEditorEvents call returns without waiting, so another frame
// should follow.
bool EditorEventsWaiting() { return !Media.deferred_events.empty(); }

bool EditorWindowCloseRequested() { return Media.window_closed; }
void ClearEditorCloseRequest() { Media.window_closed = false; }

void BeginEditorFrame() {
    // Runs before the panels are built, so pictures whose loading is completed here can be used in
    // this same frame.
    FinishDecodedLoads();
    ImGui_ImplSDLRenderer_NewFrame();
    if (Media.window) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(float(Media.offscreen->w), float(Media.offscreen->h));
        // A fixed step makes headless frames independent of the real clock. The mouse position
        // below is ImGui's value for no mouse.
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    ImGui::NewFrame();
}

namespace {
void RenderEditorFrame() {
    ImGui::Render();
    // Drawing into a canvas may have left the renderer aimed at it, so the target and scale are
    // reset before ImGui draws.
    SDL_SetRenderTarget(Media.renderer, nullptr);
    SDL_RenderSetScale(Media.renderer, 1.0f, 1.0f);
    SDL_SetRenderDrawBlendMode(Media.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Media.renderer, 36, 36, 40, 255);
    SDL_RenderClear(Media.renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// Does nothing when headless: the picture is already complete in the offscreen surface.
void PresentEditorFrame() {
    if (Media.window) {
        SDL_RenderPresent(Media.renderer);
        // Text input runs only while a text field has the focus, so plain keys stay keys.
        const bool wanted = ImGui::GetIO().WantTextInput;
        if (wanted && !SDL_IsTextInputActive()) SDL_StartTextInput();
        if (!wanted && SDL_IsTextInputActive()) {
            SDL_StopTextInput();
            // Stopping text input abandons an unfinished composition, which would otherwise still
            // be shown in the next field.
            Media.composition.clear();
        }
    }
}
} // namespace

void EndEditorFrame() {
    RenderEditorFrame();
    PresentEditorFrame();
}

// Draws the frame itself and reads the pixels before presenting, because the contents of the back
// buffer are undefined after a present. It presents even when saving failed, so the window stays
// up to date.
bool SaveEditorFrame(const std::string& png_path, std::string& error) {
    RenderEditorFrame();
    const bool saved = SavePixels(png_path, error);
    PresentEditorFrame();
    return saved;
}

const std::string& EditorComposition() { return Media.composition; }

// The values are SDL scancodes, since the SDL backend files key states under them.
int EditorKeyIndex(EditorKey key) {
    switch (key) {
    case EditorKey::F5:
        return SDL_SCANCODE_F5;
    case EditorKey::Escape:
        return SDL_SCANCODE_ESCAPE;
    case EditorKey::Delete:
        return SDL_SCANCODE_DELETE;
    case EditorKey::Z:
        return SDL_SCANCODE_Z;
    case EditorKey::Y:
        return SDL_SCANCODE_Y;
    case EditorKey::C:
        return SDL_SCANCODE_C;
    case EditorKey::X:
        return SDL_SCANCODE_X;
    case EditorKey::V:
        return SDL_SCANCODE_V;
    case EditorKey::S:
        return SDL_SCANCODE_S;
    case EditorKey::N:
        return SDL_SCANCODE_N;
    case EditorKey::O:
        return SDL_SCANCODE_O;
    case EditorKey::Q:
        return SDL_SCANCODE_Q;
    }
    return SDL_SCANCODE_UNKNOWN;
}

std::vector<int> HeldGameKeys() {
    std::vector<int> held;
    if (!Media.window) return held;
    // This is SDL's own key state, not the events passed to ImGui, so a release that
    // WaitForEditorEvents holds back already counts as released here.
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    // Escape belongs to the editor: it ends the test play.
    for (int key : {KeyTab, KeyR, KeyEnter, KeyS, KeyD, KeyZ, KeyX, KeyUp, KeyLeft, KeyRight, KeyDown})
        if (state[ScanCodeToSdlScancode(key)]) held.push_back(key);
    return held;
}

// The new texture's contents are undefined until it is cleared or fully drawn over. Failure gives
// 0, which the other canvas functions ignore.
int CreateCanvas(int width, int height) {
    if (!Media.renderer) return 0;
    SDL_Texture* texture =
        SDL_CreateTexture(Media.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return 0;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // An emptied slot is used again before the list grows: with canvases 1 to 3 and 2 destroyed,
    // the next one is 2.
    for (size_t k = 0; k < Media.canvases.size(); ++k)
        if (!Media.canvases[k]) {
            Media.canvases[k] = texture;
            return int(k) + 1;
        }
    Media.canvases.push_back(texture);
    return int(Media.canvases.size());
}

void DestroyCanvas(int canvas) {
    if (SDL_Texture* texture = CanvasOf(canvas)) {
        SDL_DestroyTexture(texture);
        // The slot is emptied, not erased, because erasing would shift the handles of all later
        // canvases.
        Media.canvases[canvas - 1] = nullptr;
    }
}

void DrawIntoCanvas(int canvas) {
    // An invalid handle leaves the target as it was, so the drawing that follows goes wherever it
    // went before.
    if (SDL_Texture* texture = CanvasOf(canvas)) SDL_SetRenderTarget(Media.renderer, texture);
}

void DrawIntoWindow() {
    if (Media.renderer) SDL_SetRenderTarget(Media.renderer, nullptr);
}

void ClearCanvas(int canvas, unsigned colour) {
    SDL_Texture* texture = CanvasOf(canvas);
    if (!texture) return;
    // The target is put back at the end, so a canvas can be cleared in the middle of drawing into
    // another.
    SDL_Texture* previous = SDL_GetRenderTarget(Media.renderer);
    SDL_SetRenderTarget(Media.renderer, texture);
    SDL_SetRenderDrawBlendMode(Media.renderer, SDL_BLENDMODE_NONE);
    // Each cast keeps the low byte of the shifted value: 0xFF202428 gives red 32, green 36, blue
    // 40 and alpha 255.
    SDL_SetRenderDrawColor(Media.renderer, Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), Uint8(colour >> 24));
    SDL_RenderClear(Media.renderer);
    SDL_SetRenderTarget(Media.renderer, previous);
}

void* CanvasTexture(int canvas) { return CanvasOf(canvas); }

void CopyCanvas(int from, int to) {
    SDL_Texture* source = CanvasOf(from);
    SDL_Texture* target = CanvasOf(to);
    if (!source || !target) return;
    SDL_Texture* previous = SDL_GetRenderTarget(Media.renderer);
    SDL_SetRenderTarget(Media.renderer, target);
    // Without blending the copy replaces the target's pixels, alpha included, instead of mixing
    // with what was there. Both modes belong to the source texture, so they are set back
    // afterwards to what CreateCanvas chose.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    // Shrinking many pixels into one: the mean, not one pixel of them.
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    SDL_RenderCopy(Media.renderer, source, nullptr, nullptr);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(Media.renderer, previous);
}

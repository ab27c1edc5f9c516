// Message boxes: an error box and the yes/no question. The desktop's own
// dialog (zenity or kdialog, run directly) shows them where there is one;
// otherwise the game draws the box in its own window with its own Japanese
// face. SDL's box, whose X11 form has no Japanese glyphs, is the last resort
// when there is no window to draw in.
#include "media/media_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* YesLabel = "はい";
constexpr const char* NoLabel = "いいえ";
constexpr const char* OkLabel = "OK";
// PORUNKA_MESSAGE_BOXES=window skips the dialog programs (for tests, and for
// players whose dialog program misbehaves).
constexpr const char* BoxChoiceVariable = "PORUNKA_MESSAGE_BOXES";

struct BoxRequest {
    std::string caption;
    std::string text;
    bool question = false;
};

// What showing a box came to: shown (and answered) or not shown at all.
struct BoxOutcome {
    bool shown = false;
    int answer = 0; // 1 yes, 0 no (an error box answers 0)
};

// An unset variable, or a value other than exactly "window", leaves the dialog programs in use.
bool DialogProgramsSkipped() {
    const char* choice = std::getenv(BoxChoiceVariable);
    return choice && std::strcmp(choice, "window") == 0;
}

// ------------------------------------------------------ dialog programs ----

std::vector<std::string> ZenityArguments(const BoxRequest& box) {
    // --no-markup: the text is shown as it is, never read as Pango markup.
    std::vector<std::string> args = {"zenity", box.question ? "--question" : "--error", "--title=" + box.caption,
                                     "--text=" + box.text, "--no-markup"};
    // Only the question gets labels of its own; an error box keeps zenity's own button.
    if (box.question) {
        args.push_back(std::string("--ok-label=") + YesLabel);
        args.push_back(std::string("--cancel-label=") + NoLabel);
    }
    return args;
}

// Caption and text are separate arguments that reach the program without a shell, so spaces and
// quotes in them need no escaping.
std::vector<std::string> KdialogArguments(const BoxRequest& box) {
    if (!box.question) return {"kdialog", "--title", box.caption, "--error", box.text};
    return {"kdialog", "--title", box.caption, "--yesno", box.text, "--yes-label", YesLabel, "--no-label", NoLabel};
}

// Both programs leave with 0 for yes (or OK) and 1 for no or a closed box;
// anything else means the box was not shown.
BoxOutcome RunDialogProgram(const std::vector<std::string>& args) {
    const ProgramRun run = RunProgram(args);
    BoxOutcome outcome;
    // ran has to be tested as well as the code: RunProgram gives exit code 0 for a program killed
    // by a signal, which would otherwise read as yes. An exit code such as 5 leaves shown false,
    // so the caller goes on to the next way of showing the box.
    outcome.shown = run.ran && (run.exit_code == 0 || run.exit_code == 1);
    outcome.answer = outcome.shown && run.exit_code == 0 ? 1 : 0;
    return outcome;
}

// Tries zenity first and kdialog only if zenity did not show the box. An outcome with shown still
// false sends ShowBox on to the in-window box. RunProgram waits for the dialog to end, so the game
// handles no events in the meantime.
BoxOutcome ShowWithDialogProgram(const BoxRequest& box) {
    BoxOutcome outcome;
    if (DialogProgramsSkipped() || !DesktopSessionPresent()) return outcome;
    // Tested before the window is touched, so that a desktop with neither program does not see the
    // game drop out of full screen for nothing.
    if (!ProgramOnPath("zenity") && !ProgramOnPath("kdialog")) return outcome;
    // A box of another program would open behind a full-screen game.
    const bool leave_full_screen = Media.window && !Media.windowed;
    if (leave_full_screen) SDL_SetWindowFullscreen(Media.window, 0);
    if (ProgramOnPath("zenity")) outcome = RunDialogProgram(ZenityArguments(box));
    if (!outcome.shown && ProgramOnPath("kdialog")) outcome = RunDialogProgram(KdialogArguments(box));
    // Done whether or not a program showed the box, because ShowInWindow may have to draw in this
    // window next.
    if (leave_full_screen) SDL_SetWindowFullscreen(Media.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // OK leaves with exit code 0, which RunDialogProgram turns into answer 1; an error box has to
    // answer 0.
    if (!box.question) outcome.answer = 0;
    return outcome;
}

// ----------------------------------------------------- the in-window box ----

constexpr int LargeTextSize = 20;
constexpr int SmallTextSize = 16;
constexpr int SmoothWithEdge = 3; // font type bits: 1 edged, 2 smoothed
constexpr int PanelMinWidth = 320;
// The text wraps at this width less the padding on both sides: 600 - 2 * 24 = 552 pixels.
constexpr int PanelMaxWidth = 600;
constexpr int PanelPadding = 24;
constexpr int CaptionHeight = 28;
constexpr int LineHeight = 28;
constexpr int ButtonWidth = 112;
constexpr int ButtonHeight = 36;
constexpr int ButtonGap = 24;
constexpr int HintHeight = 24;
// Upper limit on the wait for the answering keys to be let go, so a stuck key cannot keep the box
// open for good.
constexpr int ReleaseWaitMs = 3000;

// labels and buttons run in parallel: index 0 is yes (or OK) and index 1 is no. BoxInput::choice
// and ButtonAt use the same index.
struct BoxLayout {
    SDL_Rect panel = {0, 0, 0, 0};
    std::vector<std::string> lines;
    std::vector<const char*> labels;
    std::vector<SDL_Rect> buttons;
    const char* hint = "";
};

// The fonts are made for the first box and their handles kept in Media for later ones. A handle
// that is still negative is tried again at the next box.
bool BoxFontsReady() {
    if (Media.box_font < 0) Media.box_font = CreateFont("", LargeTextSize, 6, SmoothWithEdge, 0, 1, 0);
    if (Media.box_small_font < 0) Media.box_small_font = CreateFont("", SmallTextSize, 6, SmoothWithEdge, 0, 1, 0);
    return Media.box_font >= 0 && Media.box_small_font >= 0;
}

int WidthOf(const std::string& text, int font) { return TextWidth(text.c_str(), int(text.size()), font); }

// The text broken into lines that fit the width: at its own line breaks, and
// between characters where a line would be too long (Japanese has no spaces).
std::vector<std::string> WrapText(const std::string& text, int width, int font) {
    // Starting with one empty line keeps lines.back() valid from the first character on; an empty
    // text comes out as one blank line.
    std::vector<std::string> lines(1);
    for (size_t at = 0; at < text.size();) {
        // Steps over UTF-8 continuation bytes (10xxxxxx), so a character is never cut in two: は is
        // E3 81 AF, and next moves from at + 1 to at + 3.
        size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const std::string character = text.substr(at, next - at);
        at = next;
        // The break itself is not kept. Two in a row leave an empty line between them, which shows
        // as a blank row.
        if (character == "\n") {
            lines.emplace_back();
            continue;
        }
        // A line takes at least one character even if that alone is too wide; without the empty()
        // test such a character would leave a blank line before it.
        if (!lines.back().empty() && WidthOf(lines.back() + character, font) > width) lines.emplace_back();
        lines.back() += character;
    }
    return lines;
}

// Needs BoxFontsReady() to have succeeded, since it measures with both fonts. Positions are in the
// game's screen coordinates, and ButtonAt compares the mouse position with them directly.
BoxLayout LayOutBox(const BoxRequest& box) {
    BoxLayout layout;
    const int screen_w = Media.screen_width, screen_h = Media.screen_height;
    layout.lines = WrapText(box.text, PanelMaxWidth - 2 * PanelPadding, Media.box_font);
    layout.labels = box.question ? std::vector<const char*>{YesLabel, NoLabel} : std::vector<const char*>{OkLabel};
    layout.hint = box.question ? "←→: 選ぶ　Enter・Z: 決定　Esc・X: いいえ" : "Enter・Z・Esc・X: 閉じる";

    int width = std::max(WidthOf(box.caption, Media.box_small_font), WidthOf(layout.hint, Media.box_small_font));
    for (const std::string& line : layout.lines) width = std::max(width, WidthOf(line, Media.box_font));
    // A widest line of 200 pixels gives 248, raised to 320; a full line of 552 gives exactly 600.
    width = std::clamp(width + 2 * PanelPadding, PanelMinWidth, PanelMaxWidth);
    // The terms follow the panel from top to bottom: caption, padding, text, padding, buttons, 8,
    // hint, 8. Two lines of text give 28 + 24 + 56 + 24 + 36 + 8 + 24 + 8 = 208.
    const int height = CaptionHeight + PanelPadding + int(layout.lines.size()) * LineHeight + PanelPadding +
                       ButtonHeight + 8 + HintHeight + 8;
    layout.panel = {(screen_w - width) / 2, (screen_h - height) / 2, width, height};

    const int count = int(layout.labels.size());
    // Two buttons take 2 * 112 + 24 = 248 pixels. On a screen 640 wide they start at x = 196 and x
    // = 332.
    const int row_width = count * ButtonWidth + (count - 1) * ButtonGap;
    // Counts back up from the bottom edge, so it has to change together with the sum for height.
    // With two lines of text it is 208 - 76 = 132 below the panel's top, right after the second
    // padding.
    const int row_y = layout.panel.y + height - 8 - HintHeight - 8 - ButtonHeight;
    for (int k = 0; k < count; ++k)
        layout.buttons.push_back(
            {(screen_w - row_width) / 2 + k * (ButtonWidth + ButtonGap), row_y, ButtonWidth, ButtonHeight});
    return layout;
}

void DrawCentred(const std::string& text, int centre_x, int y, unsigned colour, int font, unsigned edge) {
    DrawText(centre_x - WidthOf(text, font) / 2, y, text.c_str(), colour, font, edge);
}

// Paints from back to front: the saved picture, a dark veil, the panel, then text and buttons. The
// whole scene is built anew on each call, so nothing of the previous choice remains.
void DrawBox(const BoxRequest& box, const BoxLayout& layout, SDL_Texture* under, int choice) {
    const unsigned white = ColorOf(255, 255, 255);
    const unsigned highlight = ColorOf(0, 255, 192);
    const unsigned dim = ColorOf(160, 160, 160);
    const unsigned edge = ColorOf(0, 0, 0);
    const SDL_Rect& p = layout.panel;
    const int centre = p.x + p.w / 2;

    SDL_SetRenderTarget(Media.renderer, Media.target);
    SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
    // Starting from the saved picture each time matters because the veil is translucent: drawn
    // over the last frame instead, it would grow darker with every pass.
    SDL_RenderCopy(Media.renderer, under, nullptr, nullptr);
    SetBlendMode(BlendMode::Alpha, 160);
    DrawRectangle(0, 0, Media.screen_width, Media.screen_height, ColorOf(0, 0, 0), 1);
    SetBlendMode(BlendMode::Alpha, 232);
    DrawRectangle(p.x, p.y, p.x + p.w, p.y + p.h, ColorOf(16, 24, 48), 1);
    // The veil and the panel were blended; the caption bar, frame, buttons and text that follow
    // are to be solid.
    SetBlendMode(BlendMode::Opaque, 255);
    DrawRectangle(p.x, p.y, p.x + p.w, p.y + CaptionHeight, ColorOf(0, 96, 80), 1);
    DrawRectangle(p.x, p.y, p.x + p.w, p.y + p.h, highlight, 0);
    DrawText(p.x + 10, p.y + (CaptionHeight - SmallTextSize) / 2 - 1, box.caption.c_str(), white, Media.box_small_font,
             edge);

    int y = p.y + CaptionHeight + PanelPadding;
    for (const std::string& line : layout.lines) {
        DrawCentred(line, centre, y, white, Media.box_font, edge);
        y += LineHeight;
    }
    for (size_t k = 0; k < layout.buttons.size(); ++k) {
        const SDL_Rect& b = layout.buttons[k];
        const bool chosen = int(k) == choice;
        DrawRectangle(b.x, b.y, b.x + b.w, b.y + b.h, chosen ? highlight : ColorOf(40, 56, 96), 1);
        DrawRectangle(b.x, b.y, b.x + b.w, b.y + b.h, chosen ? white : dim, 0);
        // The chosen button swaps its colours: a dark label on the bright fill, where the other
        // has a white label on dark blue.
        DrawCentred(layout.labels[k], b.x + b.w / 2, b.y + (b.h - LargeTextSize) / 2 - 1, chosen ? edge : white,
                    Media.box_font, chosen ? highlight : edge);
    }
    DrawCentred(layout.hint, centre, p.y + p.h - 8 - HintHeight + 2, dim, Media.box_small_font, edge);
}

// Gives the index into layout.buttons, or -1 outside them, which includes the gap between two
// buttons. The right and bottom edges do not count: a button at x = 196 is hit from 196 to 307.
int ButtonAt(const BoxLayout& layout, int x, int y) {
    const SDL_Point point = {x, y};
    for (size_t k = 0; k < layout.buttons.size(); ++k)
        if (SDL_PointInRect(&point, &layout.buttons[k])) return int(k);
    return -1;
}

// The keys and buttons that answer the box are let go before the game sees
// them again: an Escape that said no must not also end the game.
bool AnsweringKeysHeld() {
    // SDL owns this array and brings it up to date as events are pumped, so the caller has to keep
    // polling while it waits for a release.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE,
                             SDL_SCANCODE_X, SDL_SCANCODE_SPACE})
        if (keys[key]) return true;
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

// What the player has done so far, carried from event to event. choice starts at 0, so a question
// opens with yes highlighted; answer means something only once decided is set.
struct BoxInput {
    int choice = 0;
    int pressed_button = -1; // where the mouse button went down
    bool decided = false;
    int answer = 0;
};

void Decide(BoxInput& input, bool yes) {
    input.decided = true;
    input.answer = yes ? 1 : 0;
}

// Applies one event to input. The game's own event handling does not run while the box is up, so
// closing, resizing, hot keys and pads coming and going have to be dealt with here too.
void HandleBoxEvent(const SDL_Event& event, const BoxRequest& box, const BoxLayout& layout, BoxInput& input) {
    // 0 for an error box, which keeps the arrow keys on its single button; 1 for a question.
    const int last = int(layout.buttons.size()) - 1;
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window answers no, and the flag stays set after the box is gone.
        Media.window_closed = true;
        Decide(input, false);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            Media.window_closed = true;
            Decide(input, false);
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScaling();
        break;
    case SDL_KEYDOWN: {
        HandleHotKey(event.key);
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_LEFT) input.choice = std::max(0, input.choice - 1);
        if (key == SDLK_RIGHT) input.choice = std::min(last, input.choice + 1);
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0; // Alt+Enter switches full screen
        // Repeats are ignored so that a key still held down from play cannot answer a box that has
        // just opened. Enter on button 0 of a question gives 1, on button 1 it gives 0, and an
        // error box gives 0.
        if (event.key.repeat == 0 && !alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_z))
            Decide(input, box.question && input.choice == 0);
        if (event.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_x)) Decide(input, false);
        break;
    }
    case SDL_MOUSEMOTION:
        // Moving off the buttons keeps the last choice, so the keyboard still has one to confirm.
        if (ButtonAt(layout, event.motion.x, event.motion.y) >= 0)
            input.choice = ButtonAt(layout, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            input.pressed_button = ButtonAt(layout, event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // A click counts only when pressed and released on the same button, so sliding off before
        // letting go cancels it. A release whose press came before the box opened finds
        // pressed_button at -1 and does nothing.
        if (event.button.button == SDL_BUTTON_LEFT && input.pressed_button >= 0 &&
            ButtonAt(layout, event.button.x, event.button.y) == input.pressed_button) {
            input.choice = input.pressed_button;
            Decide(input, box.question && input.choice == 0);
        }
        input.pressed_button = -1;
        break;
    default:
        // Pads plugged in or pulled out while the box is up still have to be opened and closed.
        HandlePadEvent(event);
        break;
    }
}

BoxOutcome ShowInWindow(const BoxRequest& box) {
    BoxOutcome outcome;
    // Leaving here, or where the texture cannot be made, returns shown = false, and ShowBox falls
    // back to SDL's box.
    if (!Media.window || !Media.renderer || !Media.target || !BoxFontsReady()) return outcome;
    // What the window showed stays beneath the box, and is put back after it.
    SDL_Texture* under = SDL_CreateTexture(Media.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           Media.screen_width, Media.screen_height);
    if (!under) return outcome;
    SDL_SetRenderTarget(Media.renderer, under);
    // Without blending the copy takes the pixels over exactly, alpha included.
    SDL_SetTextureBlendMode(Media.target, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(Media.renderer, Media.target, nullptr, nullptr);
    // DrawBox changes the blend mode and opacity; the game's own settings are put back at the end.
    const BlendMode blend_mode = Media.blend_mode;
    const int blend_opacity = Media.blend_opacity;

    // A box can come before the game has shown its window. The window then stays visible after the
    // box is closed.
    if (!Media.visible) {
        Media.visible = true;
        SDL_ShowWindow(Media.window);
    }
    SDL_RaiseWindow(Media.window);
    const BoxLayout layout = LayOutBox(box);
    BoxInput input;
    Uint64 decided_at = 0;
    // Runs on after the answer while an answering key is held, for about 3000 ms at most: an
    // Escape pressed at 10000 and never let go ends the loop at about 13000.
    while (!input.decided || (AnsweringKeysHeld() && SDL_GetTicks64() - decided_at < ReleaseWaitMs)) {
        SDL_Event event;
        // The queue is emptied even after the answer. Those late events are dropped, so the game
        // does not get them, and the polling is what lets AnsweringKeysHeld see the release.
        while (SDL_PollEvent(&event))
            if (!input.decided) {
                HandleBoxEvent(event, box, layout, input);
                if (input.decided) decided_at = SDL_GetTicks64();
            }
        DrawBox(box, layout, under, input.choice);
        PresentBackBuffer();
        SDL_Delay(16);
    }

    // The saved picture goes back into the game's target before its texture is destroyed, so the
    // box leaves no trace in what the game draws on next.
    SDL_SetRenderTarget(Media.renderer, Media.target);
    SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(Media.renderer, under, nullptr, nullptr);
    SDL_DestroyTexture(under);
    SetBlendMode(blend_mode, blend_opacity);
    outcome.shown = true;
    outcome.answer = input.answer;
    return outcome;
}

// ------------------------------------------------------------ SDL's box ----

BoxOutcome ShowWithSdl(const BoxRequest& box) {
    // The button ids 1 and 0 are the answers themselves, so a result other than 1 counts as no.
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, YesLabel},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, NoLabel},
    };
    // The single button takes both Return and Escape, so either key closes an error box.
    SDL_MessageBoxButtonData ok = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
                                   OkLabel};
    SDL_MessageBoxData data = {};
    data.flags = box.question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
    // A hidden window is not used as the parent.
    data.window = (Media.window && Media.visible) ? Media.window : nullptr;
    data.title = box.caption.c_str();
    data.message = box.text.c_str();
    data.numbuttons = box.question ? 2 : 1;
    data.buttons = box.question ? buttons : &ok;
    int pressed = 0;
    BoxOutcome outcome;
    outcome.shown = SDL_ShowMessageBox(&data, &pressed) == 0;
    outcome.answer = outcome.shown && pressed == 1 ? 1 : 0;
    return outcome;
}

int ShowBox(const char* text_utf8, bool question) {
    const BoxRequest box{Media.caption, text_utf8 ? text_utf8 : "", question};
    // Error boxes are also written to standard error: a box that cannot be
    // seen (no display, or a dialog program that fails to open one while it
    // reports success) must not swallow the reason the game stopped.
    if (Media.config.headless || !question) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
        std::fflush(stderr);
    }
    // Nobody can answer in a headless run, so a question counts as no.
    if (Media.config.headless) return 0;
    // Each way is tried only if the one before it did not show the box; a box answered no is still
    // shown and is not asked again.
    BoxOutcome outcome = ShowWithDialogProgram(box);
    if (!outcome.shown) outcome = ShowInWindow(box);
    if (!outcome.shown) outcome = ShowWithSdl(box);
    // An error box has already been written out above, so only an unshown question is left to
    // report. Its answer is then 0.
    if (!outcome.shown && question) std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return outcome.answer;
}

} // namespace

void ShowErrorBox(const char* text_utf8) { ShowBox(text_utf8, false); }

int AskQuestion(const char* text_utf8) {
    // A configured 0 or 1 answers without showing a box; other values mean the player is asked.
    if (Media.config.fullscreen_answer == 0 || Media.config.fullscreen_answer == 1)
        return Media.config.fullscreen_answer;
    return ShowBox(text_utf8, true);
}

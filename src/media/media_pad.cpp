// Gamepads: SDL's game-controller layer (its mapping database, plus
// SDL_GAMECONTROLLERCONFIG and an optional gamecontrollerdb.txt beside the
// data), any number of pads plugged in and out at any time, and the one table
// that turns pad buttons into the game's keys. Key scripts press pad buttons
// on a virtual pad that goes through the same controller mapping.
#include "media/media_internal.h"

#include <algorithm>

namespace {

struct PadMapping {
    PadButton button;
    const char* name; // the key-script name
    SDL_GameControllerButton sdl;
    int keys[2]; // the game keys it holds; 0 = none
};

// A is the bottom face button. Every screen can be played with these alone:
// A jumps and decides, B goes back, X retries, Y returns to the stage select,
// Start pauses and Back gives up while paused.
const PadMapping PadTable[] = {
    {PadA, "PadA", SDL_CONTROLLER_BUTTON_A, {KeyZ, KeyEnter}},
    {PadB, "PadB", SDL_CONTROLLER_BUTTON_B, {KeyX, 0}},
    {PadX, "PadX", SDL_CONTROLLER_BUTTON_X, {KeyR, 0}},
    {PadY, "PadY", SDL_CONTROLLER_BUTTON_Y, {KeyS, 0}},
    {PadStart, "PadStart", SDL_CONTROLLER_BUTTON_START, {KeyTab, 0}},
    {PadBack, "PadBack", SDL_CONTROLLER_BUTTON_BACK, {KeyD, 0}},
    {PadUp, "PadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, {KeyUp, 0}},
    {PadDown, "PadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KeyDown, 0}},
    {PadLeft, "PadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KeyLeft, 0}},
    {PadRight, "PadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KeyRight, 0}},
};

// The left stick counts as an arrow key once pushed past half way.
constexpr int StickThreshold = 16384;

bool PadScriptUsed() {
    for (const KeyScriptLine& line : Media.script)
        if (!line.pad_buttons.empty()) return true;
    return false;
}

bool IsOpenPad(SDL_GameController* pad) {
    return std::find(Media.pads.begin(), Media.pads.end(), pad) != Media.pads.end();
}

void OpenPad(int device_index) {
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    // Opening a pad that is already open hands back the same one, counted twice.
    if (IsOpenPad(pad) || pad == Media.virtual_pad) {
        SDL_GameControllerClose(pad);
        return;
    }
    Media.pads.push_back(pad);
}

void ClosePad(SDL_JoystickID instance) {
    for (size_t i = 0; i < Media.pads.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Media.pads[i])) != instance) continue;
        SDL_GameControllerClose(Media.pads[i]);
        Media.pads.erase(Media.pads.begin() + long(i));
        return;
    }
}

// A virtual pad laid out as SDL's own button and axis order, given a mapping
// that says so, so its buttons reach the game exactly as a real pad's would.
void AttachVirtualPad() {
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        std::fprintf(stderr, "gamepad: cannot make the virtual pad for the key script: %s\n", SDL_GetError());
        return;
    }
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    std::string mapping = std::string(guid) + ",Key script pad,";
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        mapping += std::string(SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b))) + ":b" +
                   std::to_string(b) + ",";
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        mapping +=
            std::string(SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a))) + ":a" + std::to_string(a) + ",";
    SDL_GameControllerAddMapping(mapping.c_str());
    Media.virtual_pad = SDL_GameControllerOpen(device);
    if (!Media.virtual_pad)
        std::fprintf(stderr, "gamepad: cannot open the virtual pad for the key script: %s\n", SDL_GetError());
}

void AddPadKeys(SDL_GameController* pad, std::vector<int>& held) {
    for (const PadMapping& m : PadTable) {
        if (!SDL_GameControllerGetButton(pad, m.sdl)) continue;
        for (int key : m.keys)
            if (key != 0) held.push_back(key);
    }
    int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (x <= -StickThreshold) held.push_back(KeyLeft);
    if (x >= StickThreshold) held.push_back(KeyRight);
    if (y <= -StickThreshold) held.push_back(KeyUp);
    if (y >= StickThreshold) held.push_back(KeyDown);
}

} // namespace

bool PadNameToButton(const std::string& name, int& button) {
    for (const PadMapping& m : PadTable) {
        if (name == m.name) {
            button = m.button;
            return true;
        }
    }
    return false;
}

std::string PadNameList() {
    std::string list;
    for (const PadMapping& m : PadTable) {
        if (!list.empty()) list += ' ';
        list += m.name;
    }
    return list;
}

void StartPads() {
    // A headless run reads no real pads; it starts the layer only for a key
    // script that presses pad buttons.
    bool scripted = Media.has_script && PadScriptUsed();
    if (Media.config.headless && !scripted) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "gamepad: %s\n", SDL_GetError());
        return;
    }
    Media.pads_started = true;
    std::string extra_mappings = ResolveGamePath("gamecontrollerdb.txt");
    if (SDL_RWops* file = SDL_RWFromFile(extra_mappings.c_str(), "rb")) SDL_GameControllerAddMappingsFromRW(file, 1);
    if (Media.config.headless) {
        // Nobody reads the event queue of a headless run: keep pad events out of it.
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
    }
    if (scripted) AttachVirtualPad();
    // Pads plugged in before the start arrive as "device added" events.
}

void StopPads() {
    for (SDL_GameController* pad : Media.pads) SDL_GameControllerClose(pad);
    Media.pads.clear();
    if (Media.virtual_pad) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Media.virtual_pad));
        SDL_GameControllerClose(Media.virtual_pad);
        Media.virtual_pad = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    if (Media.pads_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Media.pads_started = false;
}

void HandlePadEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) OpenPad(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) ClosePad(event.cdevice.which);
}

void AddRealPadKeys(std::vector<int>& held) {
    for (SDL_GameController* pad : Media.pads) AddPadKeys(pad, held);
}

void AddScriptedPadKeys(const std::vector<int>& pad_buttons, std::vector<int>& held) {
    if (!Media.virtual_pad) return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(Media.virtual_pad);
    for (const PadMapping& m : PadTable) {
        bool down = std::find(pad_buttons.begin(), pad_buttons.end(), m.button) != pad_buttons.end();
        SDL_JoystickSetVirtualButton(joystick, m.sdl, down ? SDL_PRESSED : SDL_RELEASED);
    }
    SDL_GameControllerUpdate();
    AddPadKeys(Media.virtual_pad, held);
}

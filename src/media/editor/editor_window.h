// The stage editor's window: a resizable SDL window, or an offscreen picture
// when headless, with Dear ImGui on it through ImGui's SDL2 and SDL_Renderer
// backends, and the editor's Japanese face. The game's pictures load and draw
// through the usual media functions into canvases, offscreen pictures that
// ImGui shows. The editor's panels call only ImGui and these functions.
#pragma once

#include <string>
#include <vector>

struct EditorWindowConfig {
    bool headless = false; // an offscreen picture of the given size, no events
    int width = 1280;      // a window is made smaller when the desktop is
    int height = 800;
    std::string caption;
    float font_size = 18.0f;
};

// Starts the kit with the window and ImGui. False with the reason when it could not.
bool OpenEditorWindow(const EditorWindowConfig& config, std::string& error);
// Ends ImGui, the canvases and the kit.
void CloseEditorWindow();
bool EditorWindowOpen();

// Waits up to timeout_ms (or for ever when negative) for input, hands every
// waiting event to ImGui and returns whether any came. Headless: returns false at once.
bool WaitForEditorEvents(int timeout_ms);
// Input already received that the next frame is to see.
bool EditorEventsWaiting();
// Once the window has been asked to close (its close button, the desktop).
bool EditorWindowCloseRequested();
void ClearEditorCloseRequest();

// One frame of the window: ImGui's new frame, then (after the panels) its
// drawing and the present.
void BeginEditorFrame();
void EndEditorFrame();
// Saves the last frame ended as a PNG.
bool SaveEditorFrame(const std::string& png_path, std::string& error);

// The text the input method is composing (SDL text input with IME), shown by
// the text field until it is committed; empty when nothing is being composed.
const std::string& EditorComposition();

// Keys the panels ask about beyond ImGui's own (ImGui::IsKeyPressed takes these values).
enum class EditorKey : int { F5, Escape, Delete, Z, Y, C, X, V, S, N, O, Q };
int EditorKeyIndex(EditorKey key);
// The game's keys (media.h's KeyCode values) held now, for test play in the window.
std::vector<int> HeldGameKeys();

// ---- Canvases: offscreen pictures the game's drawing functions draw into ----
int CreateCanvas(int width, int height); // a handle from 1, 0 on failure
void DestroyCanvas(int canvas);
// Until DrawIntoWindow, DrawImage, DrawImageRegion, DrawRectangle and DrawText go into the canvas.
void DrawIntoCanvas(int canvas);
void DrawIntoWindow();
void ClearCanvas(int canvas, unsigned argb); // 0xAARRGGBB
void* CanvasTexture(int canvas);             // the ImTextureID that shows the canvas
// The whole of one canvas shrunk or stretched onto the whole of another.
void CopyCanvas(int from, int to);

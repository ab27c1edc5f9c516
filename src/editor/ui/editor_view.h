// The stage editor's window: panels, map view, palette and test play drawn
// over the document model. The model and the script runner never need it.
#pragma once

#include <string>

#include "editor/model/editor_document.h"

// Opens the editor's window on the document and runs until it is closed.
// Returns the program's exit code.
int RunEditorWindow(EditorDocument& document);

// Draws the editor's window for the document once, offscreen, and saves it as
// a PNG. False with the reason in error when it could not.
bool SaveEditorScreenshot(const EditorDocument& document, const std::string& png_path, std::string& error);

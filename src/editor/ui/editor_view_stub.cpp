// Stand-in for the editor's window until it is built.
#include <cstdio>

#include "editor/ui/editor_view.h"

int RunEditorWindow(EditorDocument& document) {
    (void)document;
    std::fprintf(stderr, "porunka-editor: the editor's window is not built yet; use --headless --script FILE\n");
    return 2;
}

bool SaveEditorScreenshot(const EditorDocument& document, const std::string& png_path, std::string& error) {
    (void)document;
    (void)png_path;
    error = "not built yet";
    return false;
}

// porunka-editor: the stage editor. With a file it opens it; with none it
// starts a new stage set; --headless --script runs a script with no window.
#include <cstdio>
#include <string>
#include <vector>

#include "build_info.h"
#include "editor/model/editor_document.h"
#include "editor/script/editor_script.h"
#include "editor/ui/editor_view.h"

namespace {

const char* Usage = "Usage:\n"
                    "  porunka-editor [FILE]                             edit a .pnksd set, a .fmf stage or a .stage\n"
                    "                                                    source (a new set when none is given)\n"
                    "  porunka-editor --headless --script SCRIPT [TARGET]  run an editor script with no window\n"
                    "                                                    (TARGET is opened first; see README.md)\n";

// Shares its exit status with a file that fails to open in main, so a caller must read stderr to
// tell the two apart.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "porunka-editor: %s\n%s", message.c_str(), Usage);
    return ScriptCannotRun;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool headless = false;
    std::string script;
    std::vector<std::string> files;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        // Acts as soon as the loop reaches it, so an unknown option further left is reported
        // instead, and later arguments are never looked at.
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("porunka-editor %s\n", PORUNKA_VERSION);
            return 0;
        }
        if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            if (k + 1 >= args.size()) return UsageError("--script needs a file");
            // Takes the next argument whatever it looks like, even one starting with a dash, and
            // steps past it so that it isn't parsed again. If the option is repeated, the last
            // script wins.
            script = args[++k];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" fails the size test and is kept as a file name.
            return UsageError("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1) return UsageError("more than one file given");
    const std::string file = files.empty() ? "" : files[0];
    // Either option alone is an error, and both together return from here, so a script run never
    // reaches the window code below.
    if (!script.empty() || headless) {
        if (script.empty()) return UsageError("--headless needs --script SCRIPT");
        if (!headless) return UsageError("--script runs only with --headless");
        return RunEditorScript(script, file);
    }
    EditorDocument document;
    // Runs even when a file is named; OpenDocument then works on this same document, and its
    // failure ends the program before a window opens.
    NewSet(document);
    if (!file.empty()) {
        std::string error;
        if (!OpenDocument(document, file, error)) {
            std::fprintf(stderr, "porunka-editor: %s\n", error.c_str());
            return ScriptCannotRun;
        }
    }
    return RunEditorWindow(document);
}

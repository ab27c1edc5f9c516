// The editor's headless script: one command of the document model a line.
#pragma once

#include <string>

enum EditorScriptExit : int {
    ScriptDone = 0,        // every command succeeded
    ScriptCheckFailed = 1, // a check (prove, testplay with an expected end, expect-cell, check) failed
    ScriptCannotRun = 2,   // a line the editor cannot run; the file and line are on standard error
};

// Runs the script. TARGET, when not empty, is opened before the first line
// (or, when it does not exist yet, is where a new set will be saved): `save`
// with no path saves to it.
int RunEditorScript(const std::string& script_path, const std::string& target);

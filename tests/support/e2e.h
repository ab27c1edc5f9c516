// Helpers for tests that drive the real programs (porunka, stagetool) from outside.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exit_code = -1; // as the shell sees it (0..255), or -1 when killed/timed out
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell), capturing its output.
RunResult Run(const std::string& program, const std::vector<std::string>& args, int timeout_seconds = 300);
// Runs build/bin/porunka.
RunResult RunGame(const std::vector<std::string>& args, int timeout_seconds = 300);
// Runs build/bin/stagetool.
RunResult RunStageTool(const std::vector<std::string>& args, int timeout_seconds = 300);

std::string GameBinDir(); // build/bin
std::string SourceDir();  // the repository

// A fresh temporary folder, removed when the returned object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A temporary base folder for --base-dir holding a copy of build/bin/Data.
class GameDir : public TempDir {
public:
    GameDir();
};

// Sets (or with nullptr removes) an environment variable for one scope; the
// programs started meanwhile inherit it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A tiny JSON reader for --trace lines.
struct Json {
    enum Kind { Null, Number, String, Array, Object, Bool } kind = Null;
    double number = 0;
    bool boolean = false;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    const Json& operator[](const std::string& key) const;
    const Json& operator[](size_t index) const;
    double num() const { return number; }
    int i() const { return static_cast<int>(number); }
    float f() const { return static_cast<float>(number); }
};
Json ParseJson(const std::string& text);
// Every line of a JSON Lines file.
std::vector<Json> ReadTrace(const std::string& path);

} // namespace e2e

/*
 * Starts the built programs as child processes and gives tests the surroundings and readers they
 * need to judge a run. The launchers for the game and the stage tool both go through Run, which
 * collects the two output streams and the exit code. Temporary folders and environment overrides
 * undo themselves in their destructors, so they must outlive the run that depends on them. Trace
 * files are parsed line by line by a small recursive parser, and lookups in the result yield a
 * shared null value when something is absent.
 */
#include "support/e2e.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace e2e {

std::string GameBinDir() { return PORUNKA_BIN_DIR; }
std::string SourceDir() { return PORUNKA_SOURCE_DIR; }

RunResult Run(const std::string& program, const std::vector<std::string>& args, int timeout_seconds) {
    RunResult result;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv failed. _exit leaves the child without running the exit handlers
        // and stream flushes it inherited from the test process; the caller sees exit code 127.
        _exit(127);
    }
    // The parent must drop its copies of the write ends, or read would never report end of file
    // after the child exits.
    close(out_pipe[1]);
    close(err_pipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    // Both pipes are watched together, because a child that fills one pipe blocks while the parent
    // waits on the other.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_count = 2;
    char buffer[65536];
    bool timed_out = false;
    while (open_count > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remainder is cut to whole milliseconds, so less than 1 ms left already counts as a
        // timeout.
        if (left.count() <= 0) {
            timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        // The cap of one second keeps the wait within int. A poll that times out or is interrupted
        // returns to the deadline check.
        if (poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000))) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            // poll ignores a slot whose fd is -1. A hang-up still goes to read, which hands over
            // the remaining bytes before it returns 0.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open_count;
            } else {
                (k == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // After a timeout or death by a signal, exit_code keeps its initial -1.
    if (!timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

RunResult RunGame(const std::vector<std::string>& args, int timeout_seconds) {
    return Run(GameBinDir() + "/porunka", args, timeout_seconds);
}

RunResult RunStageTool(const std::vector<std::string>& args, int timeout_seconds) {
    return Run(GameBinDir() + "/stagetool", args, timeout_seconds);
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "porunka-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // Each folder gets its permissions before the iterator steps into it, so folders a test made
    // unreadable can still be walked.
    std::error_code ec;
    // Make read-only folders made by a test removable again.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

// The TempDir base is built first, so path() already exists here; if the copy throws, the base
// destructor removes the folder.
GameDir::GameDir() { fs::copy(GameBinDir() + "/Data", path() + "/Data", fs::copy_options::recursive); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv can invalidate the pointer. An unset variable leaves
    // old_ empty, which differs from one set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        setenv(name_, old_->c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

// ---- JSON ----

namespace {
// Lookups return references to this one object, so a chain such as line["a"][2]["b"] works when
// any part is missing, and its number reads 0.
const Json kNull;

struct Parser {
    // The text is held by reference and p is the shared cursor; value() and str() each leave it
    // just after what they consumed.
    const std::string& s;
    size_t p = 0;
    void ws() {
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    }
    Json value() {
        ws();
        Json j;
        if (p >= s.size()) return j;
        char c = s[p];
        if (c == '{') {
            j.kind = Json::Object;
            ++p;
            ws();
            if (s[p] == '}') {
                ++p;
                return j;
            }
            while (true) {
                ws();
                std::string key = str();
                ws();
                ++p; // ':'
                // A repeated key overwrites the earlier value.
                j.fields[key] = value();
                ws();
                if (s[p] == ',') {
                    ++p;
                    continue;
                }
                ++p; // '}'
                break;
            }
        } else if (c == '[') {
            j.kind = Json::Array;
            ++p;
            ws();
            if (s[p] == ']') {
                ++p;
                return j;
            }
            while (true) {
                j.items.push_back(value());
                ws();
                if (s[p] == ',') {
                    ++p;
                    continue;
                }
                ++p;
                break;
            }
        } else if (c == '"') {
            j.kind = Json::String;
            j.text = str();
        } else if (s.compare(p, 4, "true") == 0) {
            j.kind = Json::Bool;
            j.boolean = true;
            // Lets num() and i() read true as 1; false keeps the default 0.
            j.number = 1;
            p += 4;
        } else if (s.compare(p, 5, "false") == 0) {
            j.kind = Json::Bool;
            p += 5;
        } else if (s.compare(p, 4, "null") == 0) {
            p += 4;
        } else {
            j.kind = Json::Number;
            char* end = nullptr;
            // strtod finds the end of the number itself: on "12.5," it moves p by 4, to the comma.
            j.number = std::strtod(s.c_str() + p, &end);
            p = static_cast<size_t>(end - s.c_str());
        }
        return j;
    }
    std::string str() {
        std::string out;
        ++p; // opening quote
        while (p < s.size() && s[p] != '"') {
            if (s[p] == '\\' && p + 1 < s.size()) {
                ++p;
                char e = s[p];
                // Other escapes yield the character after the backslash, which covers quotes,
                // slashes and the backslash itself.
                out += (e == 'n') ? '\n' : (e == 't') ? '\t' : e;
            } else {
                out += s[p];
            }
            ++p;
        }
        ++p;
        return out;
    }
};
} // namespace

const Json& Json::operator[](const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? kNull : it->second;
}

const Json& Json::operator[](size_t index) const { return index < items.size() ? items[index] : kNull; }

Json ParseJson(const std::string& text) {
    Parser parser{text};
    return parser.value();
}

std::vector<Json> ReadTrace(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream f(path);
    std::string line;
    // A file that can't be opened gives an empty list, the same as an empty file.
    while (std::getline(f, line))
        if (!line.empty()) lines.push_back(ParseJson(line));
    return lines;
}

} // namespace e2e

// Other programs: looking them up on PATH and running them directly, never
// through a shell.
#include "media/media_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#if !defined(_WIN32)

bool ProgramOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        // The last folder has no colon after it, so find gives npos and min turns that into the
        // end of the string. For "/usr/bin:/bin" end is 8, then 13, and start = 14 ends the loop.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool DesktopSessionPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

ProgramRun RunProgram(const std::vector<std::string>& args) {
    ProgramRun run;
    if (args.empty()) return run;
    int out[2];
    if (pipe(out) != 0) return run;
    // argv only points into args, which outlives the call, and is built before the fork so that
    // the child has little left to do.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers the child copied from the game, which
        // would otherwise run or be written twice.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(out[1]);
    char chunk[1024];
    ssize_t got;
    // Reading to the end before waitpid keeps a child with much output from blocking on a full
    // pipe.
    while ((got = read(out[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) run.output.append(chunk, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // 127 is the child's own exit when the program could not be started.
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) != 127;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return run;
}

#else

bool ProgramOnPath(const char*) { return false; }
bool DesktopSessionPresent() { return false; }
ProgramRun RunProgram(const std::vector<std::string>&) { return ProgramRun{}; }

#endif

// Files at outside paths (not game paths): whole reads, safe replaces and
// output files written as they go.
#include "media/media_internal.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The order matters: fflush hands the C library's buffer to the system, and only then can the sync
// put those bytes on the disk.
bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Handles count from 1, so handle 3 is slot 2 and 0 can stand for failure. A closed slot gives
// nullptr, just like a handle out of range.
std::FILE* FindOutputFile(int handle) {
    if (handle < 1 || handle > static_cast<int>(Media.output_files.size())) return nullptr;
    return Media.output_files[handle - 1];
}

} // namespace

// With for_update a file that exists but may not be written is reported as Unreadable; "r+b"
// neither creates nor empties it. At most max_bytes are read, and a longer file is cut there.
FileReadStatus ReadOutsideFile(const std::string& path, size_t max_bytes, bool for_update, std::vector<uint8_t>& out) {
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), for_update ? "r+b" : "rb");
    if (!file) return errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    uint8_t chunk[16384];
    while (out.size() < max_bytes) {
        const size_t want = std::min(sizeof chunk, max_bytes - out.size());
        const size_t got = std::fread(chunk, 1, want, file);
        out.insert(out.end(), chunk, chunk + got);
        if (got < want) break;
    }
    std::fclose(file);
    return FileReadStatus::Read;
}

bool ReplaceOutsideFile(const std::string& path, const uint8_t* bytes, size_t size) {
    // Kept beside the target so that the rename stays within one file system.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size && FlushToDisk(file);
    // Closing can report a write error too, so it is checked before the old file is replaced.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return false;
    }
#ifdef _WIN32
    // rename() does not replace an existing file on Windows.
    std::remove(path.c_str());
#endif
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int OpenOutputFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    // Slots of closed files are used again before the list grows.
    for (size_t k = 0; k < Media.output_files.size(); ++k) {
        if (!Media.output_files[k]) {
            Media.output_files[k] = file;
            return static_cast<int>(k) + 1;
        }
    }
    Media.output_files.push_back(file);
    return static_cast<int>(Media.output_files.size());
}

void WriteOutputFile(int handle, const std::string& text) {
    std::FILE* file = FindOutputFile(handle);
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed at each write, so the text has left the program even if it later crashes.
    std::fflush(file);
}

void CloseOutputFile(int handle) {
    std::FILE* file = FindOutputFile(handle);
    if (!file) return;
    std::fclose(file);
    // The slot is emptied, not erased: erasing would shift the handles of the files after it.
    Media.output_files[handle - 1] = nullptr;
}

// Game paths and plain file reading.
#include "media/media_internal.h"

#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "build_info.h"

namespace {

// Turns the game's own paths into host paths and reads files through integer handles.
// BaseDirectory and SaveDirectory each work out a folder once and keep it in Media with a trailing
// slash, so a file name can be appended directly; ConfigureMedia clears both so they are worked
// out again. ResolveGamePath builds on BaseDirectory, and FileOpen and OpenDocument go through it.
// The calls that take a handle look it up with FindFile.
std::string WithTrailingSlash(std::string dir) {
    if (dir.empty()) return "./";
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

// Falls back to the path as given when it cannot be made absolute. The result uses forward slashes
// on every platform.
std::string AbsoluteUtf8(const std::string& path_utf8) {
    std::error_code ec;
    std::u8string u8(path_utf8.begin(), path_utf8.end());
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(u8), ec);
    if (ec) return path_utf8;
    std::u8string out = absolute.generic_u8string();
    return std::string(out.begin(), out.end());
}

bool IsAbsolutePath(const std::string& p) {
    if (!p.empty() && (p[0] == '/' || p[0] == '\\')) return true;
    return p.size() >= 2 && p[1] == ':'; // a drive letter
}

std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The error_code overload makes a missing or unreadable folder answer false instead of throwing.
bool HoldsData(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(Utf8Path(dir) / "Data", ec);
}

bool IsWritableFolder(const std::string& dir) {
#ifdef _WIN32
    return _access(dir.c_str(), 2) == 0;
#else
    // Creating a file in a folder takes search permission (X_OK) as well as write permission.
    return access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

bool FileExistsAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(Utf8Path(path), ec);
}

// The folder of an installed program's data, from the program's own folder
// (the relative path is fixed when the game is configured).
std::string InstalledDataFolder(const std::string& program_dir) {
    // Folds ".." by text alone, without asking the disk: "/opt/game/bin" joined with "../share"
    // becomes "/opt/game/share".
    const std::filesystem::path data = (Utf8Path(program_dir) / PORUNKA_DATA_FROM_PROGRAM).lexically_normal();
    const std::u8string out = data.generic_u8string();
    return std::string(out.begin(), out.end());
}

// Handle 1 is files[0]; zero, negative, too large and closed handles give null. The pointer goes
// into the vector, so don't keep it across a FileOpen, which may move the slots.
FileSlot* FindFile(int handle) {
    if (handle < 1 || handle > int(Media.files.size())) return nullptr;
    FileSlot& slot = Media.files[handle - 1];
    return slot.rw ? &slot : nullptr;
}

} // namespace

std::string BaseDirectory() {
    if (!Media.base_dir.empty()) return Media.base_dir;
    std::string dir;
    if (!Media.config.base_dir.empty()) {
        dir = Media.config.base_dir;
    } else if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    } else {
        dir = ".";
    }
    // A configured folder is taken as it is, even without Data. Otherwise the installed folder
    // replaces the program's own only if it really holds Data.
    if (Media.config.base_dir.empty() && !HoldsData(dir)) {
        const std::string installed = InstalledDataFolder(dir);
        if (HoldsData(installed)) dir = installed;
    }
    Media.base_dir = WithTrailingSlash(AbsoluteUtf8(dir));
    return Media.base_dir;
}

std::string SaveDirectory() {
    if (!Media.save_dir.empty()) return Media.save_dir;
    const std::string base = BaseDirectory();
    // A save beside a writable program is always the one used, so no progress
    // made from the build folder or a portable copy is ever left behind.
    const bool keep_beside = !Media.config.base_dir.empty() ||
                             (IsWritableFolder(base) && (HoldsData(base) || FileExistsAt(base + "save.dat")));
    // Null means either that the save stays beside the game or that SDL found no user folder; both
    // end in the base folder.
    char* user_dir = keep_beside ? nullptr : SDL_GetPrefPath("", "porunka");
    if (!user_dir) {
        Media.save_dir = base;
        return Media.save_dir;
    }
    Media.save_dir = WithTrailingSlash(user_dir);
    SDL_free(user_dir);
    // A save left in a folder the game can no longer write is the start of the
    // player's own copy; it is never changed itself.
    const std::string own_save = Media.save_dir + "save.dat";
    // Copies only while the player has no save of their own, so later progress is not overwritten.
    if (!FileExistsAt(own_save) && FileExistsAt(base + "save.dat")) {
        std::error_code ec;
        std::filesystem::copy_file(Utf8Path(base + "save.dat"), Utf8Path(own_save), ec);
    }
    return Media.save_dir;
}

// Slashes are converted first so that ".\Data\a.png" also loses its "./" and becomes the base
// folder plus "Data/a.png". Absolute paths skip the base folder.
std::string ResolveGamePath(const std::string& game_path) {
    std::string path = game_path;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (IsAbsolutePath(path)) return path;
    while (path.rfind("./", 0) == 0) path.erase(0, 2);
    return BaseDirectory() + path;
}

void SetArchiveExtension(const char*) {}
void SetArchiveKey(const char*) {}

int FileOpen(const char* game_path) {
    if (!game_path) return 0;
    SDL_RWops* rw = SDL_RWFromFile(ResolveGamePath(game_path).c_str(), "rb");
    if (!rw) return 0;
    // Takes the first closed slot before growing the list: with 1, 2 and 3 open, closing 2 makes
    // the next open return 2. A handle kept after FileClose may therefore name another file.
    for (size_t i = 0; i < Media.files.size(); ++i) {
        if (!Media.files[i].rw) {
            Media.files[i].rw = rw;
            return int(i) + 1;
        }
    }
    Media.files.push_back(FileSlot{rw});
    return int(Media.files.size());
}

void FileClose(int handle) {
    if (FileSlot* f = FindFile(handle)) {
        SDL_RWclose(f->rw);
        // The emptied slot stays in the list, because removing it would shift the handles after
        // it.
        f->rw = nullptr;
    }
}

int FileSeek(int handle, long long offset) {
    FileSlot* f = FindFile(handle);
    if (!f || offset < 0) return -1;
    return SDL_RWseek(f->rw, offset, RW_SEEK_SET) < 0 ? -1 : 0;
}

long long FileRead(void* buffer, long long size, int handle) {
    FileSlot* f = FindFile(handle);
    if (!f || !buffer || size <= 0) return 0;
    long long total = 0;
    char* out = static_cast<char*>(buffer);
    // One read may deliver less than asked, so it repeats until the buffer is full or nothing more
    // comes. Asking for 100 bytes with 30 left returns 30.
    while (total < size) {
        size_t got = SDL_RWread(f->rw, out + total, 1, size_t(size - total));
        if (got == 0) break;
        total += (long long)got;
    }
    return total;
}

long long FileSize(int handle) {
    FileSlot* f = FindFile(handle);
    if (!f) return 0;
    Sint64 size = SDL_RWsize(f->rw);
    // An unknown size is reported as 0, the same as an empty file or a bad handle.
    return size < 0 ? 0 : size;
}

void ReleaseFiles() {
    for (FileSlot& f : Media.files)
        if (f.rw) SDL_RWclose(f.rw);
    Media.files.clear();
}

std::string PercentEncodedFileUrl(const std::string& absolute_path) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    if (!absolute_path.empty() && absolute_path[0] != '/') url += '/'; // "C:/..." -> "file:///C:/..."
    // Works byte by byte, so a space becomes "%20" and a two-byte UTF-8 letter becomes two
    // escapes.
    for (unsigned char c : absolute_path) {
        char ch = char(c == '\\' ? '/' : c);
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~' || ch == '/' || ch == ':') {
            url += ch;
        } else {
            url += '%';
            // The cast matters where char is signed: a byte above 127 would otherwise give a
            // negative index.
            url += Hex[(unsigned char)ch >> 4];
            url += Hex[(unsigned char)ch & 15];
        }
    }
    return url;
}

void OpenDocument(const char* game_path) {
    if (!game_path) return;
    std::string path = ResolveGamePath(game_path);
    if (Media.config.headless) {
        std::fprintf(stderr, "open document: %s\n", path.c_str());
        return;
    }
    if (SDL_OpenURL(PercentEncodedFileUrl(path).c_str()) != 0)
        std::fprintf(stderr, "open document: %s: %s\n", path.c_str(), SDL_GetError());
}

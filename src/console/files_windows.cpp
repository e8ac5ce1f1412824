#include "console/files.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

const NameStyle native_names = NameStyle::windows;

namespace {

// A file's identity: its volume and its index on that volume (the C
// library's stat has no inode numbers here). False when it cannot be
// opened.
bool identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
{
    HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool got = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return got;
}

// A descriptor with no handle behind it: never opened (-1), or the
// program started without one (-2).
bool closed_descriptor(int fd)
{
    std::intptr_t h = ::_get_osfhandle(fd);
    return h == -1 || h == -2 || h == 0;
}

std::string last_error() { return std::system_category().message(static_cast<int>(::GetLastError())); }

// A failed call's reason in the C library's words.
Error failed(int error, const std::string& path) { return data_error(std::strerror(error), path); }

// The longest path the C library's calls take, with its terminator.
constexpr std::size_t longest_path = MAX_PATH;

std::string temporary_name(const std::string& folder, const std::string& base)
{
    static std::minstd_rand pick(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (::_getpid() * 2654435761u)));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string random;
    for (int i = 0; i < 8; ++i)
        random += letters[pick() % (sizeof letters - 1)];
    std::string tail = temporary_tail(random);
    // No longer than the name itself where it can be, so that a name
    // that fits the path limit has a temporary that fits it too.
    const std::size_t added = 1 + tail.size();
    std::size_t keep = base.size() > added ? base.size() - added : 1;
    return folder + "." + base.substr(0, keep) + tail;
}

// ---- the hidden temporaries that Ctrl+C or a closed console removes ----
//
// The handler runs on a thread of its own while the program may be in the
// middle of a write: the table is of fixed size, and a slot's name is
// complete before its flag says so.

constexpr int slots = 16;
char pending_paths[slots][longest_path];
volatile LONG pending_used[slots];

BOOL WINAPI remove_pending(DWORD)
{
    remove_pending_files();
    // Then as without us: the program ends.
    return FALSE;
}

void remember(const std::string& path)
{
    static bool watching = false;
    if (!watching)
        watching = ::SetConsoleCtrlHandler(remove_pending, TRUE) != 0;
    if (path.size() >= longest_path)
        return;
    for (int i = 0; i < slots; ++i)
        if (!pending_used[i]) {
            std::memcpy(pending_paths[i], path.c_str(), path.size() + 1);
            ::InterlockedExchange(&pending_used[i], 1);
            return;
        }
}

void forget(const std::string& path)
{
    for (int i = 0; i < slots; ++i)
        if (pending_used[i] && path == pending_paths[i])
            ::InterlockedExchange(&pending_used[i], 0);
}

// A new file that another thread may delete while we write it.
int create_new(const std::string& path)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // In the C library's words, as the other calls give them.
        switch (::GetLastError()) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            errno = ENOENT;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            errno = ENAMETOOLONG;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        default:
            errno = EACCES;
        }
        return -1;
    }
    int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        ::CloseHandle(h);
    return fd;
}

}  // namespace

void remove_pending_files()
{
    for (int i = 0; i < slots; ++i)
        if (pending_used[i])
            ::DeleteFileA(pending_paths[i]);
}

bool same_file(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return identity(a, ia) && identity(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber
           && ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool is_directory(const std::string& path)
{
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool writable(const std::string& path) { return ::_access(path.c_str(), 2) == 0; }

// The C library's descriptors stand for the handles the program was
// started with, and NUL is the empty device.
void open_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (!closed_descriptor(fd))
            continue;
        int got = ::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (got >= 0 && got != fd) {
            ::_dup2(got, fd);
            ::_close(got);
        }
    }
    // A stream that started without a descriptor has none to write through
    // until it is opened again.
    for (FILE* f : {stdout, stderr})
        if (::_fileno(f) < 0)
            std::freopen("NUL", "w", f);
}

// A closed pipe is a write error here already.
void report_broken_pipes() {}

Status standing(const std::string& name, bool, Standing& kind)
{
    kind = Standing::missing;
    // The C library finds no file under a Windows device name.
    if (is_device_name(name)) {
        kind = Standing::device;
        return std::nullopt;
    }
    struct _stat64 st {};
    if (::_stat64(name.c_str(), &st) == 0) {
        if ((st.st_mode & _S_IFMT) == _S_IFREG)
            kind = Standing::regular;
        else
            kind = (st.st_mode & _S_IFMT) == _S_IFDIR ? Standing::folder : Standing::device;
    } else if (errno != ENOENT) {
        return failed(errno, name);
    }
    return std::nullopt;
}

bool link_end(const std::string& name, std::string& end)
{
    end = name;
    return true;
}

bool may_write(const std::string& path) { return ::_access(path.c_str(), 2) == 0; }

std::size_t longest_entry() { return 255; }

// A name whose whole path is longer than the C library takes would be
// created and then not found again.
Status path_fits(const std::string& path)
{
    char full[longest_path];
    DWORD n = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? Status() : failed(ENAMETOOLONG, path);
}

Status create_pending(const std::string& folder, const std::string& base, PendingFile& file)
{
    file = PendingFile();
    file.folder = folder;
    file.base = base;
    clear_stale_temporaries(folder);
    for (int tries = 0; tries < 100; ++tries) {
        std::string temporary = temporary_name(folder, base);
        if (Status too_long = path_fits(temporary))
            return too_long;
        remember(temporary);
        file.fd = create_new(temporary);
        if (file.fd >= 0) {
            file.temporary = temporary;
            return std::nullopt;
        }
        int error = errno;
        forget(temporary);
        if (error != EEXIST)
            return failed(error, temporary);
    }
    return failed(EEXIST, folder + base);
}

void keep_permissions(const PendingFile&, const std::string&) {}

long write_some(int fd, const char* bytes, std::size_t n, int& error)
{
    int w = ::_write(fd, bytes, static_cast<unsigned>(n > 1u << 30 ? 1u << 30 : n));
    error = errno;
    return w;
}

std::string error_text(int error) { return std::strerror(error); }

Status close_pending(PendingFile& file)
{
    Status status;
    if (file.fd >= 0 && ::_close(file.fd) != 0 && errno != EINTR)
        status = failed(errno, file.temporary);
    file.fd = -1;
    return status;
}

// The C library's rename will not replace an existing file here; a file
// that a viewer holds open cannot be replaced, and stays as it is.
Status place_pending(PendingFile& file, const std::string& to)
{
    if (::MoveFileExA(file.temporary.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return data_error(last_error(), to);
    forget(file.temporary);
    file.temporary.clear();
    return std::nullopt;
}

void drop_pending(PendingFile& file)
{
    if (file.fd >= 0)
        ::_close(file.fd);
    file.fd = -1;
    if (!file.temporary.empty()) {
        ::_unlink(file.temporary.c_str());
        forget(file.temporary);
    }
    file.temporary.clear();
}

Status open_in_place(const std::string& name, int& fd)
{
    fd = ::_open(name.c_str(), _O_WRONLY | _O_BINARY);
    return fd >= 0 ? Status() : failed(errno, name);
}

Status close_descriptor(int fd) { return ::_close(fd) != 0 && errno != EINTR ? failed(errno, "") : Status(); }

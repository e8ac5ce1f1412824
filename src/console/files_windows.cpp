#include "console/files.h"

#include <io.h>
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

}  // namespace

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

// The C library's rename will not replace an existing file here.
bool replace_file(const std::string& from, const std::string& to)
{
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool writable(const std::string& path) { return ::_access(path.c_str(), 2) == 0; }
